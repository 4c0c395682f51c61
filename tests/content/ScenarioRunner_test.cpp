// `stackrunner-cli run SCRIPT`: the game played end to end from scenario scripts (the ones in
// tests/content/scenarios, which docs/SCENARIOS.md shows, and variants made here), checked by
// their JSON traces: bus events in order with frames and times, widgets, the runner, the time
// scale, service events, saves, log lines, and the script's own mistakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/audio/Vibration.h"
#include "tests/content/ContentTools.h"

namespace content_test {
namespace {

using Json = nlohmann::json;

// The path climbs out of the fixtures directory and down into the content tests. It ends in a
// slash because callers append a bare file name, as in kScenarios + "revival.json".
const std::string kScenarios = std::string(STACKRUNNER_FIXTURES_DIR) + "/../content/scenarios/";

// Plays a script file; the trace, or null when the run did not give one.
Json Play(const std::string& script, int expectExit = 0) {
  // The trace is parsed into memory before this function returns, so the value handed back does
  // not depend on the scratch directory or the file in it.
  ScratchDir dir("trace");
  const std::string out = dir / "trace.json";
  const CliResult r = RunCli("run " + script + " --out " + out, true);
  // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value. A
  // wrong exit code is recorded with the program's output, and the trace is still read so that the
  // caller can check the rest.
  EXPECT_EQ(r.exitCode, expectExit) << r.output;
  // No output file gives a null Json, not an exception. That is why callers assert is_object()
  // first: looking up a key in a null const Json throws instead of reporting a clear failure.
  if (!fs::exists(out)) return nullptr;
  return Json::parse(ReadText(out));
}

// Plays a script given as JSON.
Json PlayJson(const Json& script, int expectExit = 0) {
  // The directory object has to live until Play has finished, because the program reads the script
  // from it. The return expression is evaluated before locals are destroyed, so the file is still
  // in place during the run.
  ScratchDir dir("script");
  WriteText(dir / "script.json", script.dump(2));
  return Play(dir / "script.json", expectExit);
}

// Finds a snapshot by its label; with duplicate labels the first one wins. The result is a
// reference into the trace, so the trace must be a variable that outlives it, not a temporary such
// as Play(...) passed straight in.
const Json& Snapshot(const Json& trace, const std::string& label) {
  // Static because the function returns a reference, which must stay valid after the call even
  // when the label was not found.
  static const Json none;
  for (const Json& s : trace["snapshots"])
    if (s["label"] == label) return s;
  // Records the failure but lets the function return a null value. A caller that then looks up a
  // key in it gets an exception from the Json library, which also ends that test as failed.
  ADD_FAILURE() << "no snapshot " << label;
  return none;
}

// Lists event names in trace order, leaving out exact matches of skip. Tests use skip for events
// whose number and position do not matter to them: AddCube, CheckPoint, UpdateCoin, Win with
// UpdateCoin and AddCube skipped gives CheckPoint, Win.
std::vector<std::string> Events(const Json& trace, const std::set<std::string>& skip = {}) {
  std::vector<std::string> names;
  for (const Json& e : trace["events"])
    if (skip.count(e["event"].get<std::string>()) == 0) names.push_back(e["event"]);
  return names;
}

// Loads a scenario as an editable tree, so a test can change a few steps and play the result
// through PlayJson. The last argument lets the parser skip comments in the file; the one before it
// keeps exceptions on, so a malformed file throws.
Json LoadScript(const std::string& name) {
  return Json::parse(ReadText(kScenarios + name), nullptr, true, true);
}

TEST(ScenarioRunner, AFirstLaunchShowsHomeThenAFingerDragStartsTheRunAndPauseFreezesIt) {
  const Json t = Play(kScenarios + "first_run_pause.json");
  ASSERT_TRUE(t.is_object());
  // Compares the complete list, so an extra event or a swapped order fails as well as a missing
  // one. The check on index 1 further down relies on this order.
  EXPECT_EQ(Events(t), (std::vector<std::string>{"UpdateInfoMap", "ChangeUI"}));
  // The starting values let an event at frame 0 and time 0 pass. The comparisons accept equality
  // because several events may be posted in the same frame.
  long lastFrame = 0;
  double lastTime = -1.0;
  for (const Json& e : t["events"]) {
    EXPECT_GE(e["frame"].get<long>(), lastFrame);
    EXPECT_GE(e["time"].get<double>(), lastTime);
    lastFrame = e["frame"];
    lastTime = e["time"];
  }
  EXPECT_EQ(t["events"][1]["param"], true) << "ChangeUI carries true";

  const Json& home = Snapshot(t, "home");
  EXPECT_EQ(home["widgets"]["Canvas/UIBeforePlay"]["active"], true);
  EXPECT_EQ(home["widgets"]["Canvas/UIPlay"]["active"], false);
  EXPECT_EQ(home["widgets"]["Canvas/UIBeforePlay/LevelTitle/TxtLevel"]["text"], "1");
  EXPECT_EQ(home["runner"]["run"], false);
  EXPECT_EQ(home["quality"], 0) << "a capable device gets the best preset";

  const Json& running = Snapshot(t, "running");
  EXPECT_EQ(running["widgets"]["Canvas/UIPlay"]["active"], true);
  EXPECT_EQ(running["runner"]["run"], true);
  EXPECT_GT(running["runner"]["distanceTravelled"].get<double>(), 5.0);
  EXPECT_GT(running["runner"]["cubes"].get<int>(), 0) << "the cubes straight ahead were taken";

  const Json& paused = Snapshot(t, "paused");
  EXPECT_EQ(paused["timeScale"], 0.0);
  EXPECT_EQ(paused["widgets"]["Canvas/PanelPause"]["active"], true);
  // The two distances are compared exactly, without a tolerance, so even one step of movement
  // between the snapshots would fail.
  EXPECT_EQ(Snapshot(t, "still paused")["runner"]["distanceTravelled"],
            paused["runner"]["distanceTravelled"])
      << "nothing moves while paused";
  const Json& resumed = Snapshot(t, "resumed");
  EXPECT_EQ(resumed["timeScale"], 1.0);
  // The check is on "found", not "active": a closed dialog is expected to be missing from the
  // scene, whereas a hidden panel such as UIPlay on the home screen is still found, with active
  // false.
  EXPECT_EQ(resumed["widgets"]["Canvas/PanelPause"]["found"], false) << "the dialog is gone";
  EXPECT_GT(resumed["runner"]["distanceTravelled"], paused["runner"]["distanceTravelled"]);

  // The first launch wrote its values and committed them.
  EXPECT_EQ(t["saves"]["FirstPlay"], 1);
  EXPECT_EQ(t["saves"]["MaxCubeBonus"], 3);
  EXPECT_EQ(t["saves"]["CurrentLevel"], 1);
  // Stops the test here when the list is empty, because the next line reads its first element.
  ASSERT_FALSE(t["analytics"].empty());
  EXPECT_EQ(t["analytics"][0]["event"], "app_open");
  EXPECT_TRUE(t["log"].empty()) << t["log"];
  EXPECT_TRUE(t["problems"].empty()) << t["problems"];
}

TEST(ScenarioRunner, TheVideoOutcomeDecidesWhetherTheRevivalHappens) {
  // Earned: back at the flag with the cubes the runner had there, then the bot wins.
  const Json earned = Play(kScenarios + "revival.json");
  ASSERT_TRUE(earned.is_object());
  const std::vector<std::string> events = Events(earned, {"UpdateCoin", "AddCube"});
  // Turns a name into the index of its first occurrence, so the order of events can be checked by
  // comparing numbers. In ChangeUI, CheckPoint, ShowRevival, the name CheckPoint gives 1 and
  // ShowRevival gives 2.
  const auto at = [&](const std::string& name) {
    return std::find(events.begin(), events.end(), name) - events.begin();
  };
  EXPECT_LT(at("CheckPoint"), at("ShowRevival"));
  EXPECT_LT(at("ShowRevival"), at("Revival"));
  EXPECT_LT(at("Revival"), at("Win"));
  EXPECT_EQ(std::count(events.begin(), events.end(), "Lose"), 0);
  const Json& back = Snapshot(earned, "back at the flag");
  EXPECT_EQ(back["runner"]["run"], false) << "stands still until steered again";
  EXPECT_EQ(back["controller"]["currentCheckPoint"], 0);
  EXPECT_EQ(back["runner"]["cubes"], back["controller"]["currentCubeCheckPoint"])
      << "the cubes it had when it left the flag";
  // Accepts 13 to 17. A run distance restarted from zero at the revival would fall outside that
  // range.
  EXPECT_NEAR(back["runner"]["distanceTravelled"].get<double>(), 15.0, 2.0)
      << "the run distance goes on from the flag";
  EXPECT_EQ(Snapshot(earned, "won")["widgets"]["Canvas/PanelWin"]["active"], true);
  // The run is felt: the walls it hits and the cubes they knock out (the win panel, which
  // vibrates as it opens, opens after the trace's end).
  std::set<std::vector<int>> felt;
  // The set folds repeats together, so the number and order of hits do not matter, only which
  // patterns occurred. The comparison below is exact, so an additional kind of vibration fails
  // too.
  for (const Json& v : earned["vibrations"]) felt.insert(v["pattern"].get<std::vector<int>>());
  using stackrunner::Vibration;
  // The expected patterns come from the game's own Vibration table, so changing a pattern's
  // timings there does not require a change here.
  EXPECT_EQ(felt, (std::set<std::vector<int>>{Vibration::Pattern(Vibration::Moment::WallHit),
                                              Vibration::Pattern(Vibration::Moment::CubeLost)}))
      << earned["vibrations"].dump();

  // Closed early or unavailable: no revival. The offer's countdown stopped when the video
  // was asked for, so only "No thanks" leads on, to the lose panel.
  for (const char* outcome : {"closedEarly", "unavailable"}) {
    SCOPED_TRACE(outcome);
    Json script = LoadScript("revival.json");
    script["rewardedVideo"] = outcome;
    Json& steps = script["steps"];
    // Cuts the last two steps by position: with ten steps, those at index 8 and 9 go. The steps
    // pushed below replace that ending, so a change to the end of revival.json changes what is cut
    // here.
    steps.erase(steps.begin() + static_cast<long>(steps.size()) - 2, steps.end());
    steps.push_back({{"frames", 300}});
    steps.push_back({{"snapshot", "still offered"}});
    steps.push_back({{"press", "Canvas/PanelReturnCheckPoint/Card/BtnNoThank"}});
    // The frame limit keeps a missing event from hanging the run. An event that is not posted in
    // time is listed as a problem and gives exit code 1, which PlayJson reports because it expects
    // 0 here.
    steps.push_back({{"until", "Lose"}, {"maxFrames", 120}});
    steps.push_back({{"frames", 10}});
    steps.push_back({{"snapshot", "lost"}});
    const Json t = PlayJson(script);
    ASSERT_TRUE(t.is_object());
    const std::vector<std::string> names = Events(t, {"UpdateCoin"});
    EXPECT_EQ(std::count(names.begin(), names.end(), "Revival"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Lose"), 1);
    EXPECT_EQ(Snapshot(t, "still offered")["widgets"]["Canvas/PanelReturnCheckPoint"]["active"],
              true)
        << "no video, no countdown: the offer waits";
    EXPECT_EQ(Snapshot(t, "lost")["widgets"]["Canvas/PanelLose"]["active"], true);
  }
}

TEST(ScenarioRunner, AfterARevivalTheRoadBarShowsTheFlagFromTheFirstFrameBack) {
  // Every frame from the press of the revival to the first steering input: once the wait
  // cover is gone, the bar's fill is the flag's distance, not the failure's.
  const std::string fill = "Canvas/UIPlay/RoadBar/Fill";
  const std::string cover = "Canvas/ImageWait";
  Json script = LoadScript("revival.json");
  // The assignment replaces any watch list the file has. That is enough here, since the test reads
  // no widgets from its snapshots except these two.
  script["watch"] = {fill, cover};
  Json& steps = script["steps"];
  // Finds the first press in the scenario, which has to be the press of the revival button. A
  // press added before it in revival.json would make the script stop too early.
  const auto press = std::find_if(steps.begin(), steps.end(),
                                  [](const Json& step) { return step.contains("press"); });
  // Must come before the erase, because press + 1 is not a valid position when nothing was found.
  ASSERT_NE(press, steps.end());
  steps.erase(press + 1, steps.end());
  // One frame and one snapshot per round gives a frame-by-frame record labelled "back 0" to "back
  // 39". The same count is used by the loop that reads them and in the name of the last label.
  for (int i = 0; i < 40; ++i) {
    steps.push_back({{"frames", 1}});
    steps.push_back({{"snapshot", "back " + std::to_string(i)}});
  }
  const Json t = PlayJson(script);
  ASSERT_TRUE(t.is_object());
  const Json& offered = Snapshot(t, "offered");
  // The distance and bar fill at the failure, taken before the press, serve as the scale for the
  // fill expected at the flag.
  const double failedAt = offered["controller"]["currentLenght"];
  const double failedFill = offered["widgets"][fill]["fill"];
  ASSERT_GT(failedAt, 0.0);
  const Json& last = Snapshot(t, "back 39");
  // The distance read next stands for the flag only while the runner has not moved on, so a run
  // that has already started stops the test.
  ASSERT_EQ(last["runner"]["run"], false) << "not steered yet";
  const double flagAt = last["runner"]["distanceTravelled"];
  EXPECT_LT(flagAt, failedAt - 1.0) << "the flag is behind the failure";
  bool rebuilt = false;
  int shown = 0;
  for (int i = 0; i < 40; ++i) {
    const Json& s = Snapshot(t, "back " + std::to_string(i));
    // Latches once the cover has been seen. Frames before that still show the old map and frames
    // under the cover are hidden, so both are skipped. If the cover is up from "back 1" to "back
    // 3", checking starts at "back 4".
    rebuilt = rebuilt || s["widgets"][cover]["active"] == true;
    if (!rebuilt || s["widgets"][cover]["active"] == true) continue;
    ++shown;
    SCOPED_TRACE("frame " + std::to_string(s["frame"].get<long>()));
    // The fill is taken to be proportional to the distance, so the failure's fill is scaled down
    // to the flag. A failure at 40 with a fill of 0.2 and a flag at 15 gives 0.2 * 15 / 40 =
    // 0.075.
    EXPECT_NEAR(s["widgets"][fill]["fill"].get<double>(), failedFill * flagAt / failedAt, 1e-3);
  }
  // Without this the loop could pass without having compared a single frame, for instance if the
  // cover was never seen or stayed up to the end.
  EXPECT_GT(shown, 10) << "frames with the rebuilt map on screen";
}

TEST(ScenarioRunner, ARevivalAfterTurnsPutsTheRunnerBackOnItsStraightAndItCanWin) {
  // Map 11: the bot passes the first flag, then the joystick is left alone; the runner fails,
  // is revived at the flag, past two turns, and the bot takes it to the win from there.
  const Json script = {
      {"saves",
       {{"FirstPlay", 1},
        {"CurrentLevel", 11},
        {"CurrentLevelUI", 11},
        {"MaxCubeBonus", 3},
        {"MaxBallNum", 1},
        {"IsTutAddCube", 1},
        {"IsTutShootBall", 1}}},
      {"steps", Json::array({{{"until", "UpdateInfoMap"}, {"maxFrames", 600}},
                             {{"bot", "CheckPoint"}, {"maxFrames", 3000}},
                             {{"frames", 30}},
                             {{"axis", 0}},
                             {{"until", "ShowRevival"}, {"maxFrames", 3000}},
                             {{"frames", 30}},
                             {{"press", "Canvas/PanelReturnCheckPoint/Card/BtnRevival"}},
                             {{"until", "Revival"}, {"maxFrames", 60}},
                             {{"frames", 30}},
                             {{"snapshot", "restored"}},
                             {{"bot", "Win"}, {"maxFrames", 8000}}})}};
  // The script is played with an expected exit code of 0, so an "until" step that runs out of
  // frames shows up as a wrong exit code even before the snapshots are looked at.
  const Json t = PlayJson(script);
  ASSERT_TRUE(t.is_object());
  const Json& restored = Snapshot(t, "restored");
  EXPECT_EQ(restored["runner"]["sttRun"], 1.0) << "heading +x, as at the flag";
  EXPECT_EQ(restored["runner"]["turn"], 1);
  EXPECT_EQ(restored["runner"]["cubes"], restored["controller"]["currentCubeCheckPoint"]);
  const std::vector<std::string> events = Events(t, {"UpdateCoin", "AddCube", "ShootBall"});
  // The script stops at the win, so with the frequent events filtered out Win must be the last
  // one. A Lose or a second ShowRevival after it would fail.
  EXPECT_EQ(events.back(), "Win");
  // One ChangeUI comes from the first start and one from the start after the revival. A count of 1
  // would mean that the revived runner did not go through the start again.
  EXPECT_EQ(std::count(events.begin(), events.end(), "ChangeUI"), 2)
      << "the new runner starts again";
}

TEST(ScenarioRunner, ATutorialFreezeIsLeftOnlyByTheTaughtButton) {
  // Map 2, add-cube tutorial not done: a second after the first flag the game freezes with
  // the overlay over the add-cube button. Pause and the ball button answer nothing then; the
  // add-cube button unfreezes it.
  const std::string tut = "Canvas/TutAddCube";
  // BallNum is 1 so that a ball is there to be fired; a silent ball button then comes from the
  // freeze and not from an empty stock. IsTutShootBall is set to keep the other tutorial out of
  // the way, while IsTutAddCube is left out because it is the one under test. The 0.001 axis held
  // for one frame starts the run with almost no steering, and the 0 after it keeps the runner
  // straight.
  const Json script = {{"saves",
                        {{"FirstPlay", 1},
                         {"CurrentLevel", 2},
                         {"CurrentLevelUI", 2},
                         {"MaxCubeBonus", 3},
                         {"CubeBonus", 3},
                         {"MaxBallNum", 1},
                         {"BallNum", 1},
                         {"IsTutShootBall", 1}}},
                       {"watch", {tut, "Canvas/PanelPause"}},
                       {"steps", Json::array({{{"until", "UpdateInfoMap"}, {"maxFrames", 600}},
                                              {{"axis", 0.001}},
                                              {{"frames", 1}},
                                              {{"axis", 0}},
                                              {{"until", "ShowTutAddcube"}, {"maxFrames", 3000}},
                                              {{"frames", 75}},
                                              {{"snapshot", "frozen"}},
                                              {{"press", "Canvas/UIPlay/BtnPause"}},
                                              {{"press", "Canvas/UIPlay/BtnShootBall"}},
                                              {{"frames", 5}},
                                              {{"snapshot", "other buttons pressed"}},
                                              {{"press", "Canvas/UIPlay/BtnAddCube"}},
                                              {{"frames", 5}},
                                              {{"snapshot", "taught button pressed"}}})}};
  const Json t = PlayJson(script);
  ASSERT_TRUE(t.is_object());
  const Json& frozen = Snapshot(t, "frozen");
  EXPECT_EQ(frozen["timeScale"], 0.0);
  EXPECT_EQ(frozen["widgets"][tut]["active"], true);
  const Json& others = Snapshot(t, "other buttons pressed");
  EXPECT_EQ(others["timeScale"], 0.0) << "still frozen";
  EXPECT_EQ(others["widgets"][tut]["active"], true) << "the overlay stays up";
  EXPECT_EQ(others["widgets"]["Canvas/PanelPause"]["found"], false) << "no pause dialog";
  // Compared with the snapshot taken before the two presses, so it also catches a brief unfreeze
  // that was over by the time of the second snapshot.
  EXPECT_EQ(others["runner"]["distanceTravelled"], frozen["runner"]["distanceTravelled"]);
  const std::vector<std::string> events = Events(t);
  // Counts over the complete trace, so a shot that was held back and fired after the unfreeze
  // would be caught as well.
  EXPECT_EQ(std::count(events.begin(), events.end(), "ShootBall"), 0) << "no ball was fired";
  const Json& taught = Snapshot(t, "taught button pressed");
  EXPECT_EQ(taught["timeScale"], 1.0);
  EXPECT_EQ(taught["widgets"][tut]["active"], false);
  EXPECT_EQ(t["saves"]["IsTutAddCube"], 1);
}

TEST(ScenarioRunner, AVideoBoughtMidRunCanSendTheGameToTheBackgroundUntilItEnds) {
  // Map 3 with no balls at all: the ball button plays a 90-frame video for one. In the
  // background the run stands exactly where it was, the music pauses, and the ball comes
  // after the video; without it (the scripted default) the run goes on under the video.
  for (const bool background : {true, false}) {
    SCOPED_TRACE(background ? "in the background" : "running on");
    // The steps are fitted to the 90-frame video: "video up" is 1 frame after the press and "video
    // later" 61 frames after it, so both fall while it plays. About 29 frames are then left, well
    // within the 120 allowed for ShootBall. A shorter video would need shorter waits.
    const Json script = {{"saves",
                          {{"FirstPlay", 1},
                           {"CurrentLevel", 3},
                           {"CurrentLevelUI", 3},
                           {"MaxCubeBonus", 3},
                           {"MaxBallNum", 0},
                           {"BallNum", 0},
                           {"IsTutAddCube", 1},
                           {"IsTutShootBall", 1}}},
                         {"rewardedVideo", {{"outcome", "earned"}, {"frames", 90}}},
                         {"videoInBackground", background},
                         {"steps", Json::array({{{"until", "UpdateInfoMap"}, {"maxFrames", 600}},
                                                {{"axis", 0.001}},
                                                {{"frames", 1}},
                                                {{"axis", 0}},
                                                {{"frames", 20}},
                                                {{"snapshot", "before"}},
                                                {{"press", "Canvas/UIPlay/BtnShootBall"}},
                                                {{"frames", 1}},
                                                {{"snapshot", "video up"}},
                                                {{"frames", 60}},
                                                {{"snapshot", "video later"}},
                                                {{"until", "ShootBall"}, {"maxFrames", 120}},
                                                {{"frames", 5}},
                                                {{"snapshot", "after"}}})}};
    const Json t = PlayJson(script);
    ASSERT_TRUE(t.is_object());
    const Json& before = Snapshot(t, "before");
    const Json& up = Snapshot(t, "video up");
    const Json& later = Snapshot(t, "video later");
    const Json& after = Snapshot(t, "after");
    EXPECT_EQ(before["musicPlaying"], true);
    EXPECT_EQ(up["background"], background);
    EXPECT_EQ(later["background"], background);
    EXPECT_EQ(later["musicPlaying"], !background);
    // Frames are counted in both cases, while game time is expected to stand still only in the
    // background. Waits given in frames therefore work the same way in either case.
    EXPECT_EQ(later["frame"].get<long>() - up["frame"].get<long>(), 60) << "frames count on";
    if (background) {
      EXPECT_EQ(later["time"], up["time"]) << "no game time passes";
      // The complete position is compared exactly, so a sideways or vertical shift fails too, not
      // only progress along the road.
      EXPECT_EQ(later["runner"]["position"], up["runner"]["position"]);
      EXPECT_EQ(later["runner"]["distanceTravelled"], up["runner"]["distanceTravelled"]);
    } else {
      // The margin of 5 shows a run really going on under the video, not just a small drift
      // between the two snapshots.
      EXPECT_GT(later["runner"]["distanceTravelled"].get<double>(),
                up["runner"]["distanceTravelled"].get<double>() + 5.0);
    }
    EXPECT_EQ(after["background"], false);
    EXPECT_EQ(after["musicPlaying"], true) << "the music goes on after the video";
    EXPECT_EQ(after["runner"]["run"], true);
    EXPECT_GT(after["runner"]["distanceTravelled"].get<double>(),
              later["runner"]["distanceTravelled"].get<double>());
    EXPECT_EQ(t["saves"]["BallNum"], 0) << "the ball the video paid for was fired";
    EXPECT_TRUE(t["problems"].empty()) << t["problems"];
  }
}

TEST(ScenarioRunner, AWonRunGoesHomeWithTheNextLevelTheRewardAndTheLevelEvents) {
  const Json t = Play(kScenarios + "win_next_level.json");
  ASSERT_TRUE(t.is_object());
  const std::vector<std::string> events = Events(t, {"UpdateCoin"});
  // Guards the call to back() below, which is not allowed on an empty list.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Win"), 1);
  EXPECT_EQ(events.back(), "UpdateInfoMap") << "the next map";
  EXPECT_NE(std::find(events.begin(), events.end(), "BackHome"), events.end());
  EXPECT_EQ(t["saves"]["CurrentLevel"], 2);
  EXPECT_EQ(t["saves"]["CurrentLevelUI"], 2);
  const Json& panel = Snapshot(t, "win panel");
  // The multiplier and the coin count are read from the trace, so the test does not depend on
  // where the bot finishes. With 10 coins and a multiplier of 3 the reward is 30 and the saved
  // Gold must be 40, which also requires the scenario to start with no Gold.
  const int reward =
      panel["controller"]["Xnumber"].get<int>() * panel["controller"]["coinsHasGot"].get<int>();
  EXPECT_GT(reward, 0);
  const int coins = panel["controller"]["coinsHasGot"].get<int>();
  EXPECT_EQ(t["saves"]["Gold"], coins + reward)
      << "each coin as it was taken, then multiplier times the run's coins";
  EXPECT_EQ(Snapshot(t, "home again")["widgets"]["Canvas/UIBeforePlay/LevelTitle/TxtLevel"]["text"],
            "2");
  std::vector<std::string> analytics;
  for (const Json& a : t["analytics"]) analytics.push_back(a["event"]);
  // The full list in order, so a repeated or additional event fails. It also fixes level_pass at
  // index 2, where the next line reads its parameters.
  EXPECT_EQ(analytics, (std::vector<std::string>{"app_open", "level_ui", "level_pass"}));
  EXPECT_EQ(t["analytics"][2]["params"]["level_pass_ingame"], 1.0);
}

TEST(ScenarioRunner, TheDeviceAndTheNetworkComeFromTheScript) {
  // One row of script settings and expected results: quality belongs to the device, levelFailSent
  // to the network. The two rows differ in both settings, so each expected value is seen in two
  // states with only two runs.
  struct Case {
    const char* device;
    bool network;
    int quality;
    bool levelFailSent;
  };
  for (const Case c : {Case{"weak", true, 6, true}, Case{"capable", false, 0, false}}) {
    SCOPED_TRACE(std::string(c.device) + (c.network ? " online" : " offline"));
    // Map 9 run straight on: lava burns the stack before the first flag: a final loss.
    const Json script = {{"saves",
                          {{"FirstPlay", 1},
                           {"CurrentLevel", 9},
                           {"CurrentLevelUI", 9},
                           {"IsTutAddCube", 1},
                           {"IsTutShootBall", 1}}},
                         {"device", c.device},
                         {"network", c.network},
                         {"steps", Json::array({{{"until", "UpdateInfoMap"}, {"maxFrames", 600}},
                                                {{"axis", 0.001}},
                                                {{"frames", 1}},
                                                {{"axis", 0}},
                                                {{"until", "Lose"}, {"maxFrames", 3000}},
                                                {{"frames", 30}},
                                                {{"snapshot", "lost"}}})}};
    const Json t = PlayJson(script);
    ASSERT_TRUE(t.is_object());
    EXPECT_EQ(Snapshot(t, "lost")["quality"], c.quality);
    EXPECT_EQ(Snapshot(t, "lost")["network"], c.network);
    // Stays true once a level_fail has been seen, wherever it is in the list. The offline row
    // needs it to remain false over the complete list.
    bool sent = false;
    for (const Json& a : t["analytics"]) sent = sent || a["event"] == "level_fail";
    EXPECT_EQ(sent, c.levelFailSent);
  }
}

TEST(ScenarioRunner, StartingInTheGameplaySceneWithoutSavesUsesTheFirstLaunchValues) {
  const std::string level = "Canvas/UIBeforePlay/LevelTitle/TxtLevel";
  const std::string cubes = "Canvas/UIBeforePlay/BtnIncreaseCube/TxtCubeNum2";
  // The script has no "saves" at all and names the gameplay scene directly, so the values on
  // screen must come from the game's own defaults. The checks on the saves at the end show that
  // they were also stored.
  const Json t = PlayJson({{"scene", "GamePlay"},
                           {"watch", {level, cubes}},
                           {"steps", Json::array({{{"until", "UpdateInfoMap"}, {"maxFrames", 600}},
                                                  {{"frames", 10}},
                                                  {{"snapshot", "home"}}})}});
  ASSERT_TRUE(t.is_object());
  const Json& home = Snapshot(t, "home");
  EXPECT_EQ(home["widgets"][level]["text"], "1") << "not level 0";
  EXPECT_EQ(home["widgets"][cubes]["text"], "3") << "the first-launch cube upgrade";
  EXPECT_EQ(t["saves"]["FirstPlay"], 1);
  EXPECT_EQ(t["saves"]["MaxBallNum"], 1);
}

TEST(ScenarioRunner, WhatDidNotGoAsWrittenIsListedAndFailsTheRun) {
  // The second argument expects exit code 1, the code for a script that was played but did not go
  // as written. A failed step does not end the run: the wait for Win still happens after the
  // missing button, which is why two problems are listed.
  const Json t = PlayJson({{"steps", Json::array({{{"frames", 5}},
                                                  {{"press", "Canvas/NoSuchButton"}},
                                                  {{"until", "Win"}, {"maxFrames", 10}}})}},
                          1);
  ASSERT_TRUE(t.is_object());
  ASSERT_EQ(t["problems"].size(), 2u) << t["problems"];
  EXPECT_EQ(t["problems"][0]["problem"], "press: no object at \"Canvas/NoSuchButton\"");
  // Steps are counted from 0, so the press, second in the list, is step 1.
  EXPECT_EQ(t["problems"][0]["step"], 1);
  EXPECT_EQ(t["problems"][1]["problem"], "until Win: not posted within 10 frames");
  EXPECT_EQ(t["frame"], 15) << "5 frames, no frame for the missing press, 10 waiting";
}

TEST(ScenarioRunner, MistakesInAScriptAreReportedWithWhereTheyAre) {
  struct Case {
    const char* script;
    const char* message;
  };
  // The scripts are raw text, not Json values, because the last one must be malformed. The
  // messages are fragments that begin with the path of the offending key, such as /steps/1 for the
  // second step; text that cannot be parsed has no such path.
  const Case cases[] = {
      {R"({"steps": [{"frames": 10, "axis": 1}]})", "/steps/0: one action per step"},
      {R"({"steps": [{"frames": -1}]})", "/steps/0: frames: expected a whole number >= 0"},
      {R"({"steps": [{"axis": 2}]})", "/steps/0: axis: expected -1 .. 1"},
      {R"({"steps": [{"frames": 1}, {"drag": {"from": [1, 2]}}]})", "/steps/1: drag: expected"},
      {R"({"steps": [{"jump": true}]})", "/steps/0: no action"},
      {R"({"rewardedVideo": "maybe", "steps": []})",
       "/rewardedVideo: unknown video outcome \"maybe\""},
      {R"({"device": "fast", "steps": []})", "/device: expected \"capable\", \"weak\""},
      {R"({"saves": {"Gold": true}, "steps": []})", "/saves: Gold: expected a number"},
      {R"({"stpes": []})", "/stpes: unknown key"},
      {R"({"steps": [ {"frames": 1} ]  )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScratchDir dir("bad-script");
    WriteText(dir / "s.json", c.script);
    // Calls the program directly instead of through PlayJson, which takes a parsed Json and
    // returns only the trace, while this test needs the printed output.
    const CliResult r = RunCli("run " + (dir / "s.json"), true);
    // Exit code 2 means the script was rejected, as opposed to 1 for a script that was played and
    // had problems.
    EXPECT_EQ(r.exitCode, 2);
    // Looks for the fragment anywhere in the output, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace content_test
