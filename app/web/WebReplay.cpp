/*
 * Plays a recorded replay through a ScenarioRunner and logs how it goes. Start stores the text as
 * a file, builds the runner from it and reads the frame count. Play then advances the runner in
 * slices, and Done and Result can be asked between them.
 */
#include "app/web/WebReplay.h"

#include <filesystem>
#include <fstream>

#include "engine/platform/Log.h"
#include "tools/ScenarioRunner.h"

namespace {

// The replay is handed to the runner as a file, as the command line does: the page's memory
// file system holds it.
constexpr const char* kReplayPath = "/replays/playing.json";

}  // namespace

std::unique_ptr<WebReplay> WebReplay::Start(const std::string& text, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(kReplayPath).parent_path(), ec);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // FromJson gets its path.
  std::ofstream(kReplayPath, std::ios::binary) << text;
  std::unique_ptr<WebReplay> replay(new WebReplay());
  replay->runner_ =
      stackrunner::tools::ScenarioRunner::FromJson({{"replay", kReplayPath}}, "replay", error);
  if (replay->runner_ == nullptr) return nullptr;
  const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  replay->frames_ = file.is_object() ? file.value("frames", 0L) : 0L;
  engine::Log::Info("replay: playing " + std::to_string(replay->frames_) + " frames");
  return replay;
}

// Defined here, where ScenarioRunner is a complete type, which the unique_ptr needs to delete it.
WebReplay::~WebReplay() = default;

void WebReplay::Play(int frames) {
  for (int i = 0; i < frames && !runner_->Done(); ++i) runner_->Advance();
  const nlohmann::json& problems = runner_->Problems();
  // The index survives between calls: with 2 problems logged and 5 now listed, only entries 2 to 4
  // are written.
  for (; problemsLogged_ < problems.size(); ++problemsLogged_)
    engine::Log::Warning(problems[problemsLogged_].value("problem", std::string()));
  if (!runner_->Done() || endLogged_) return;
  endLogged_ = true;
  engine::Log::Info("replay: ended after " + std::to_string(runner_->Game().Frame()) + " frames" +
                    (problems.empty() ? ", the same as its recording throughout" : ""));
}

bool WebReplay::Done() const {
  return runner_->Done();
}

nlohmann::json WebReplay::Result() const {
  nlohmann::json result = runner_->Trace();
  result["done"] = runner_->Done();
  // The count read from the replay file, not the frames played so far.
  result["frames"] = frames_;
  return result;
}
