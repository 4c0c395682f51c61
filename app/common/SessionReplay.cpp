/*
 * Feeds a stackrunner::SessionRecorder with every frame's input and outcome, and turns what it
 * holds into files on request. The recorder is made by the first BeforeStep; until then AfterStep
 * does nothing, Text is empty and both saves fail. A log sink installed for the object's lifetime
 * keeps the latest lines and raises a flag on an error. AfterStep acts on that flag only once the
 * frame has been recorded, so the replay in the report includes that frame.
 */
#include "app/common/SessionReplay.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/Engine.h"
#include "engine/content/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr size_t kReportLines = 60;

// "20270104-181502", local time: a name that sorts by when it was written.
std::string Stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// The error code keeps create_directories from throwing, for instance on a bare file name, whose
// parent path is empty. Its value is not looked at: if the folder is really missing, the file does
// not open and the stream tests false.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

SessionReplay::SessionReplay(std::filesystem::path folder, std::string scene, std::string platform)
    : folder_(std::move(folder)), scene_(std::move(scene)), platform_(std::move(platform)) {
  // The sink captures this, so the destructor has to remove it and the object must not move.
  logSink_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
    lastLines_.push_back(std::string(engine::ToString(e.level)) + " " + e.message);
    if (lastLines_.size() > kReportLines) lastLines_.pop_front();
    // Only a flag is set here, because writing the report logs lines of its own and would enter
    // this sink again.
    if (e.level == engine::LogLevel::Error) errorLogged_ = true;
  });
}

SessionReplay::~SessionReplay() {
  engine::Log::RemoveSink(logSink_);
}

void SessionReplay::BeforeStep(float dt) {
  const engine::UiSystem* ui = engine::UiSystem::Current();
  const glm::vec2 screen = ui != nullptr ? ui->ScreenSize() : glm::vec2(0.f);
  const bool network = engine::Platform::IsNetworkReachable();
  if (!recorder_) {
    recorder_.emplace(stackrunner::WindowedLaunch(scene_, screen.x, screen.y, platform_),
                      engine::Resources::ContentRoot());
    // The first frame's size and network become the baseline, so the comparisons below add no
    // marks for it.
    screenW_ = screen.x, screenH_ = screen.y;
    network_ = network;
  }
  if (screen.x != screenW_ || screen.y != screenH_) {
    screenW_ = screen.x, screenH_ = screen.y;
    // Width goes in the high 16 bits and height in the low 16, fractions dropped: 540 x 960 gives
    // 540 * 65536 + 960 = 35390400. ReplayPlayback::BeforeStep unpacks it the same way.
    recorder_->Mark(stackrunner::ReplayMark::ScreenSize,
                    static_cast<int32_t>(screen.x) << 16 | static_cast<int32_t>(screen.y));
  }
  if (network != network_) {
    network_ = network;
    recorder_->Mark(stackrunner::ReplayMark::Network, network);
  }
  if (const engine::InputSystem* input = engine::InputSystem::Current())
    recorder_->BeforeStep(*input, dt);
}

void SessionReplay::AfterStep(const stackrunner::SponsorVideo& sponsor) {
  if (!recorder_) return;
  recorder_->AfterStep(engine::Engine::Get());
  recorder_->AfterVideo(sponsor);
  if (errorLogged_ && !reported_) {
    reported_ = true;
    WriteErrorReport();
  }
}

std::string SessionReplay::Text() {
  return recorder_ ? stackrunner::WriteReplay(recorder_->Recorded()) : std::string();
}

std::optional<std::filesystem::path> SessionReplay::Save(const std::string& tag) {
  if (!recorder_) return std::nullopt;
  const std::filesystem::path path =
      folder_ / ("replay-" + Stamp() + (tag.empty() ? "" : "-" + tag) + ".json");
  if (!SaveTo(path)) return std::nullopt;
  return path;
}

bool SessionReplay::SaveTo(const std::filesystem::path& path) {
  if (!recorder_) return false;
  if (!WriteFile(path, Text())) {
    engine::Log::Warning("replay: cannot write " + path.string());
    return false;
  }
  engine::Log::Info("replay: " + std::to_string(recorder_->Frames()) + " frames saved to " +
                    path.string());
  return true;
}

void SessionReplay::WriteErrorReport() {
  // Saved first so the report can name the file, whose time stamp may be a second earlier than the
  // report's own. Save's log line also reaches lastLines_ and so appears below. If the save fails,
  // the report is still written, without the name.
  const std::optional<std::filesystem::path> replay = Save("error");
  std::string report = "Stack Runner error report, " + Stamp() + "\n";
  if (replay) report += "replay: " + replay->filename().string() + "\n";
  report += "last log lines:\n";
  // Nothing may log inside this loop: the sink would push to lastLines_ and invalidate the
  // iteration.
  for (const std::string& line : lastLines_) report += line + "\n";
  const std::filesystem::path path = folder_ / ("error-" + Stamp() + ".txt");
  if (!WriteFile(path, report)) engine::Log::Warning("replay: cannot write " + path.string());
}
