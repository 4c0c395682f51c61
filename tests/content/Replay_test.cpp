// Replays: a run recorded headless plays back to the same state hashes, every shipped level
// played by the bot included; the app's own overlay canvas is not part of the hash; one input
// changed shows at the first hash after it; a replay of other content, of another format or with a
// damaged tape is refused or stops with a clear message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/replay/InputTape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/replay/GameStateHash.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/SessionRecorder.h"
#include "tests/content/ContentTools.h"
#include "tools/PlaytestBot.h"
#include "tools/ScenarioRunner.h"

namespace content_test {
namespace {

using Json = nlohmann::json;
using stackrunner::ReplayFile;
using stackrunner::tools::ScenarioRunner;

// Plays `replay` back through a scenario script; the trace.
Json PlayBack(const std::string& replayText, Json script = Json::object()) {
  ScratchDir dir("replay");
  WriteText(dir / "run.replay", replayText);
  script["replay"] = dir / "run.replay";
  std::string error;
  std::unique_ptr<ScenarioRunner> runner = ScenarioRunner::FromJson(script, "replay", error);
  if (runner == nullptr) return {{"error", error}};
  runner->Run();
  return runner->Trace();
}

// A short run with presses, drags, steering, a video and the network going: recorded.
Json RecordedScript() {
  return Json::parse(R"({
    "saves": {"FirstPlay": 1, "CurrentLevel": 2, "CurrentLevelUI": 2, "MaxCubeBonus": 3,
              "MaxBallNum": 1, "IsTutAddCube": 1},
    "rewardedVideo": "earned", "seed": 77,
    "steps": [
      {"until": "UpdateInfoMap", "maxFrames": 600}, {"frames": 10},
      {"drag": {"from": [540, 500], "to": [700, 500], "frames": 20}},
      {"axis": -0.4}, {"frames": 90}, {"axis": 0.25}, {"frames": 60},
      {"network": false}, {"frames": 30}, {"network": true}, {"video": "closedEarly"},
      {"until": "ShowRevival", "maxFrames": 3000}, {"frames": 20},
      {"press": "Canvas/PanelReturnCheckPoint/Card/BtnRevival"}, {"frames": 120}
    ]})");
}

std::pair<ReplayFile, Json> Record(const Json& script) {
  std::string error;
  std::unique_ptr<ScenarioRunner> runner = ScenarioRunner::FromJson(script, "recorded", error);
  EXPECT_NE(runner, nullptr) << error;
  if (runner == nullptr) return {};
  runner->StartRecording();
  runner->Run();
  return {runner->Game().Recorded(), runner->Trace()};
}

// Plays `replay` back and expects the run it was recorded from: no problem, the same frames,
// events, saves and analytics.
void ExpectPlaysBackAsRecorded(const ReplayFile& replay, const Json& original) {
  const Json played = PlayBack(stackrunner::WriteReplay(replay));
  ASSERT_FALSE(played.contains("error")) << played["error"];
  EXPECT_TRUE(played["problems"].empty()) << played["problems"].dump(1);
  EXPECT_EQ(played["frame"], original["frame"]);
  EXPECT_EQ(played["events"], original["events"]);
  EXPECT_EQ(played["saves"], original["saves"]);
  EXPECT_EQ(played["analytics"], original["analytics"]);
}

TEST(Replay, ARecordedRunPlaysBackToTheSameHashesEventsAndSaves) {
  const auto [replay, original] = Record(RecordedScript());
  ASSERT_GT(replay.frames, 600);
  ASSERT_GE(replay.hashes.size(), static_cast<size_t>(replay.frames / 60));
  ExpectPlaysBackAsRecorded(replay, original);
}

TEST(Replay, OneInputChangedIsFoundAtTheFirstHashAfterIt) {
  Json script = RecordedScript();
  script["steps"][5] = {{"snapshot", "before the change"}};  // in place of the 0.25 axis
  script["steps"].insert(script["steps"].begin() + 6, Json{{"axis", 0.25}});
  const auto [replay, original] = Record(script);
  script["steps"][6] = {{"axis", 0.9}};
  const auto [changed, changedTrace] = Record(script);

  ReplayFile mixed = changed;
  mixed.hashes = replay.hashes;  // the changed run, checked against the original's hashes
  const Json played = PlayBack(stackrunner::WriteReplay(mixed));
  ASSERT_EQ(played["problems"].size(), 1u) << played["problems"].dump(1);
  const std::string problem = played["problems"][0]["problem"];
  EXPECT_NE(problem.find("differs from the recording in bodies"), std::string::npos) << problem;
  // The change takes effect in the frame after the snapshot: the first hash from there on.
  const long changedFrame = original["snapshots"][0]["frame"].get<long>() + 1;
  const long interval = stackrunner::kReplayHashInterval;
  const long expected = (changedFrame + interval - 1) / interval * interval;
  EXPECT_EQ(played["problems"][0]["frame"].get<long>(), expected) << problem;
  EXPECT_EQ(played["frame"].get<long>(), expected);  // and the playback stopped there
}

TEST(Replay, AReplayOfOtherContentOrFormatOrADamagedOneIsRefusedWithWhy) {
  const auto [replay, original] = Record(RecordedScript());
  ReplayFile other = replay;
  other.content = "0123456789abcdef";
  Json refused = PlayBack(stackrunner::WriteReplay(other));
  EXPECT_NE(refused.value("error", "").find("recorded on content version 0123456789abcdef"),
            std::string::npos)
      << refused.dump();

  Json text = Json::parse(stackrunner::WriteReplay(replay));
  text["replay"] = 99;
  refused = PlayBack(text.dump());
  EXPECT_NE(refused.value("error", "").find("replay format 99"), std::string::npos)
      << refused.dump();

  refused = PlayBack(stackrunner::WriteReplay(replay), {{"seed", 3u}});
  EXPECT_NE(refused.value("error", "").find("launched as the replay was"), std::string::npos)
      << refused.dump();

  ReplayFile cut = replay;
  cut.tape.resize(cut.tape.size() / 2);
  cut.tape.push_back(0xff);
  const Json damaged = PlayBack(stackrunner::WriteReplay(cut));
  ASSERT_FALSE(damaged["problems"].empty());
  EXPECT_NE(damaged["problems"][0]["problem"].get<std::string>().find("damaged replay stream"),
            std::string::npos)
      << damaged["problems"].dump();
}

// A window player adds its sponsor overlay as a canvas kept across scenes; a session recorded
// there must hash as one played headless, which has none, while the game's own panels count.
TEST(Replay, TheScreenHashLeavesOutTheAppsPersistentCanvases) {
  stackrunner::tools::HeadlessGame game({});
  game.Engine().Scenes().LoadScene("Loading");
  for (int i = 0; i < 30; ++i) game.Step(1.f / 60.f);
  const stackrunner::GameStateHash before = stackrunner::HashGameState(game.Engine());

  const auto addCanvas = [](const char* name, bool persistent) {
    engine::GameObject* root = engine::GameObject::Create(name);
    if (persistent) engine::Object::DontDestroyOnLoad(root);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    engine::GameObject::Create("Card", root->GetTransform())->AddComponent<engine::RectTransform>();
  };
  addCanvas("SponsorOverlay", true);
  game.Step(1.f / 60.f);
  const stackrunner::GameStateHash withOverlay = stackrunner::HashGameState(game.Engine());
  EXPECT_EQ(withOverlay.screen, before.screen) << "the app's overlay";

  addCanvas("GamePanel", false);
  game.Step(1.f / 60.f);
  EXPECT_NE(stackrunner::HashGameState(game.Engine()).screen, before.screen) << "a game panel";
}

// A session with the players' own sponsor video (the overlay, the game in the background
// while it shows): the player watches the revival's video to its end or closes it early with
// the overlay's close button. Played back headless, the same overlay takes the same press,
// so the whole session plays back, every hash equal, the video's outcome included. The
// scripted stand-in that window sessions were once played back with (a video watched to its
// end, 300 frames) only fits the first.
struct OverlayCase {
  const char* name;
  Json whileShowing;  // the steps while the video shows
  bool revived;
  stackrunner::SponsorVideo::End end;  // as the tape says it
};

// The VideoEnded marks on a replay's tape.
std::vector<stackrunner::SponsorVideo::End> VideoEnds(const ReplayFile& replay) {
  engine::Engine engine;
  engine::InputSystem& input = *engine.GetSystem<engine::InputSystem>();
  engine::TapeReader tape(replay.tape);
  std::vector<stackrunner::SponsorVideo::End> ends;
  while (tape.FeedNext(input, [&ends](const engine::TapeMark& mark) {
    if (mark.kind == static_cast<uint8_t>(stackrunner::ReplayMark::VideoEnded))
      ends.push_back(stackrunner::VideoEndFromMark(mark.value));
  })) {
  }
  EXPECT_EQ(tape.Error(), "");
  return ends;
}

// A frame's one mark as the tape holds it: the count, the kind, the value zigzagged as LEB128.
std::vector<uint8_t> MarkBytes(stackrunner::ReplayMark kind, int32_t value) {
  std::vector<uint8_t> out = {1, static_cast<uint8_t>(kind)};
  for (uint64_t v = static_cast<uint64_t>(value) << 1;; v >>= 7) {
    out.push_back(static_cast<uint8_t>(v >= 0x80 ? (v | 0x80) : v));
    if (v < 0x80) break;
  }
  return out;
}

Json OverlayScript(const OverlayCase& c) {
  Json script = Json::parse(R"({
    "saves": {"FirstPlay": 1, "CurrentLevel": 2, "CurrentLevelUI": 2, "MaxCubeBonus": 3,
              "MaxBallNum": 1, "IsTutAddCube": 1},
    "rewardedVideo": "overlay", "seed": 5,
    "steps": [
      {"until": "UpdateInfoMap", "maxFrames": 600}, {"frames": 10},
      {"axis": 0.001}, {"frames": 1}, {"axis": 0},
      {"until": "ShowRevival", "maxFrames": 3000}, {"frames": 20},
      {"press": "Canvas/PanelReturnCheckPoint/Card/BtnRevival"}, {"frames": 30},
      {"snapshot": "showing"}
    ]})");
  for (const Json& step : c.whileShowing) script["steps"].push_back(step);
  script["steps"].push_back({{"frames", 360}});
  script["steps"].push_back({{"snapshot", "after"}});
  return script;
}

TEST(Replay, APlayersSponsorVideoPlaysBackWholeWatchedOrClosedEarly) {
  const OverlayCase cases[] = {
      // 5 s at 60 frames a second, the first of them counted down in the frame it showed in
      {"watched to its end", Json::parse(R"([{"frames": 300}])"), true, {false, 299}},
      // 30 frames before the snapshot, 45, the press's two
      {"closed early",
       Json::parse(R"([{"frames": 45}, {"press": "SponsorOverlay/Cover/Card/Close"}])"),
       false,
       {true, 77}},
  };
  for (const OverlayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [replay, original] = Record(OverlayScript(c));
    ASSERT_TRUE(original["problems"].empty()) << original["problems"].dump(1);
    ASSERT_EQ(original["snapshots"][0]["background"], true) << "the video has the game away";
    ASSERT_EQ(original["snapshots"][1]["background"], false);
    const auto revived = [](const Json& trace) {
      return std::any_of(trace["events"].begin(), trace["events"].end(),
                         [](const Json& e) { return e["event"] == "Revival"; });
    };
    EXPECT_EQ(revived(original), c.revived) << original["events"].dump();
    EXPECT_EQ(VideoEnds(replay), std::vector{c.end}) << "what the tape says the video did";

    ExpectPlaysBackAsRecorded(replay, original);

    ReplayFile scripted = replay;
    scripted.launch["rewardedVideo"] = {{"outcome", "earned"}, {"frames", 300}};
    const Json stoodIn = PlayBack(stackrunner::WriteReplay(scripted));
    EXPECT_EQ(stoodIn["problems"].empty(), c.revived) << stoodIn["problems"].dump(1);

    // A tape whose video ended a frame later than the playback's is found at that frame.
    ReplayFile later = replay;
    const std::vector<uint8_t> was =
        MarkBytes(stackrunner::ReplayMark::VideoEnded, stackrunner::VideoEndMark(c.end));
    const std::vector<uint8_t> then =
        MarkBytes(stackrunner::ReplayMark::VideoEnded,
                  stackrunner::VideoEndMark({c.end.closedEarly, c.end.frames + 1}));
    ASSERT_EQ(was.size(), then.size());
    const auto at = std::search(later.tape.begin(), later.tape.end(), was.begin(), was.end());
    ASSERT_NE(at, later.tape.end()) << "the mark on the tape";
    std::copy(then.begin(), then.end(), at);
    const Json differed = PlayBack(stackrunner::WriteReplay(later));
    ASSERT_EQ(differed["problems"].size(), 1u) << differed["problems"].dump(1);
    const std::string how = c.end.closedEarly ? "closed early" : "watched to its end";
    EXPECT_EQ(
        differed["problems"][0]["problem"],
        "replay: frame " +
            std::to_string(original["snapshots"][0]["frame"].get<long>() + c.end.frames - 30) +
            ": the sponsor video was " + how + " after " + std::to_string(c.end.frames + 1) +
            " frames in the recording, and here it was " + how + " after " +
            std::to_string(c.end.frames) + " frames");
  }
}

class ShippedLevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelReplay, TheBotsRunPlaysBackWithEveryHashEqual) {
  stackrunner::tools::BotOptions options;
  options.record = true;
  const stackrunner::tools::LevelResult result = stackrunner::tools::PlayLevel(GetParam(), options);
  ASSERT_TRUE(result.won) << result.outcome << " " << result.note;
  const Json played = PlayBack(result.replay);
  ASSERT_FALSE(played.contains("error")) << played["error"];
  EXPECT_TRUE(played["problems"].empty()) << played["problems"].dump(1);
  EXPECT_EQ(std::count_if(played["events"].begin(), played["events"].end(),
                          [](const Json& e) { return e["event"] == "Win"; }),
            1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ShippedLevelReplay,
    ::testing::ValuesIn(stackrunner::tools::ShippedLevels(STACKRUNNER_CONTENT_DIR)),
    [](const auto& info) { return "Map" + std::to_string(info.param); });

}  // namespace
}  // namespace content_test
