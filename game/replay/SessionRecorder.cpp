/*
 * Collects a session in two places: the input tape grows in the writer, while the content version,
 * the launch and the hashes go straight into a ReplayFile that Recorded() completes with the tape.
 * BeforeStep runs ahead of a frame, AfterStep and AfterVideo behind it, so a hash or an end mark
 * describes the frame just stepped. One flag, set when the tape outgrows its limit, stops tape,
 * hashes and marks together. The free functions pack a video's end into a mark's value and gather
 * a windowed session's launch.
 */
#include "game/replay/SessionRecorder.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PrefStore.h"

namespace stackrunner {

SessionRecorder::SessionRecorder(nlohmann::json launch, const std::string& contentRoot) {
  file_.content = ContentVersion(contentRoot);
  file_.launch = std::move(launch);
}

void SessionRecorder::BeforeStep(const engine::InputSystem& input, float dt) {
  if (full_) return;
  tape_.BeforeStep(input, dt);
  // The size is tested after the write, so the frame that crosses the limit stays on the tape, but
  // gets no hash.
  if (tape_.Bytes().size() > kMaxTapeBytes) {
    full_ = true;
    engine::Log::Warning("replay: the session's recording is full after " +
                         std::to_string(tape_.Frames()) + " frames; it keeps what it has");
  }
}

void SessionRecorder::AfterStep(engine::Engine& engine) {
  if (full_ || tape_.Frames() % kReplayHashInterval != 0) return;
  file_.hashes.emplace_back(tape_.Frames(), HashGameState(engine));
}

void SessionRecorder::Mark(ReplayMark kind, int32_t value) {
  if (!full_) tape_.Mark({static_cast<uint8_t>(kind), value});
}

void SessionRecorder::AfterVideo(const SponsorVideo& sponsor) {
  if (sponsor.Ended()) Mark(ReplayMark::VideoEnded, VideoEndMark(*sponsor.Ended()));
}

int32_t VideoEndMark(const SponsorVideo::End& end) {
  return end.frames * 2 + (end.closedEarly ? 1 : 0);
}

SponsorVideo::End VideoEndFromMark(int32_t value) {
  // Filled by position, the flag first and then the frames. A video closed early after 77 frames
  // is stored as 155, and 155 gives back 1 and 77.
  return {(value & 1) != 0, value >> 1};
}

ReplayFile SessionRecorder::Recorded() {
  // A copy, so recording can go on afterwards.
  ReplayFile out = file_;
  out.tape = tape_.Bytes();
  out.frames = tape_.Frames();
  return out;
}

nlohmann::json WindowedLaunch(const std::string& scene, float screenWidth, float screenHeight,
                              const std::string& platform) {
  nlohmann::json saves = nlohmann::json::object();
  if (const engine::PrefStore* prefs = engine::PrefStore::Current()) {
    for (const auto& entry : prefs->Values()) {
      nlohmann::json& saved = saves[entry.first];
      // Assigns the type the variant holds, so each save keeps its own JSON type.
      std::visit([&saved](const auto& v) { saved = v; }, entry.second);
    }
  }
  const engine::DeviceInfo device = engine::Platform::Device();
  return {{"saves", saves},
          {"device",
           {{"processorFrequencyMHz", device.processorFrequencyMHz},
            {"graphicsMemoryMB", device.graphicsMemoryMB},
            {"systemMemoryMB", device.systemMemoryMB}}},
          {"network", engine::Platform::IsNetworkReachable()},
          {"seed", engine::Random::kDefaultSeed},
          {"rewardedVideo", kSponsorOverlayLaunch},
          {"scene", scene},
          {"screen", {screenWidth, screenHeight}},
          {"platform", platform}};
}

}  // namespace stackrunner
