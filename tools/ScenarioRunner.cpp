// ScenarioRunner: the script is checked whole before anything runs, so a mistake is reported
// with its JSON pointer and no half-played trace. Steps then run as a small state machine:
// each Advance() plays exactly one engine frame, applying on the way every step that takes
// no frame (axis, video outcome, network, snapshot). A press is a pointer down at the
// widget's screen point for one frame, then up for one frame; a drag is down, N frames of
// moves along the line, then up. A wait (until, bot) is over at once when its event was
// posted since the last wait ended, so "press the button, until what it posts" works
// whether the event comes during the press or later.

#include "tools/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Platform.h"
#include "engine/replay/InputTape.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GamePlayController.h"
#include "game/replay/GameStateHash.h"
#include "game/replay/SessionRecorder.h"
#include "game/runner/PlayerMoverment.h"
#include "game/services/MemoryAnalyticsSink.h"
#include "tools/PlaytestBot.h"

namespace stackrunner::tools {

namespace {

using Json = nlohmann::json;

// Trace() uses the name for the log lines it keeps. The "?" covers a value outside the enum, and
// the switch has no default so that compilers that check enum switches can point out a new level.
const char* LevelName(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Info:
      return "info";
    case engine::LogLevel::Warning:
      return "warning";
    case engine::LogLevel::Error:
      return "error";
  }
  return "?";
}

// Reads a video outcome written as a plain name or as an object with a name and a frame count. It
// serves the launch key, the check of a video step and the playing of that step, so all three
// accept the same forms. The caller's outcome is written only on success; frames is set to 1 at
// the start, so a plain name or an object without "frames" means one frame.
bool ParseOutcome(const Json& v, ScriptedRewardedVideo::Outcome& outcome, int& frames,
                  std::string& error) {
  std::string name;
  frames = 1;
  if (v.is_string()) {
    name = v.get<std::string>();
  } else if (v.is_object() && v.contains("outcome") && v["outcome"].is_string()) {
    name = v["outcome"].get<std::string>();
    if (v.contains("frames")) {
      if (!v["frames"].is_number_integer() || v["frames"].get<int>() < 1) {
        error = "frames: expected a whole number of at least 1";
        return false;
      }
      frames = v["frames"].get<int>();
    }
  } else {
    error =
        "expected \"earned\", \"closedEarly\", \"unavailable\" or \"rewardAfterClose\" "
        "(or {\"outcome\": ..., \"frames\": N})";
    return false;
  }
  const std::optional<ScriptedRewardedVideo::Outcome> named =
      ScriptedRewardedVideo::OutcomeFromName(name);
  if (!named) {
    error = "unknown video outcome \"" + name +
            "\"; expected earned, closedEarly, unavailable or rewardAfterClose";
    return false;
  }
  outcome = *named;
  return true;
}

// Accepts exactly two numbers and leaves `out` untouched when it returns false. The array test
// comes first because indexing by number makes sense only on an array.
bool ParsePoint(const Json& v, glm::vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

// Checks one step; returns "" when it is good.
std::string CheckStep(const Json& s) {
  if (!s.is_object() || s.empty()) return "a step is an object like {\"frames\": 60}";
  static const char* kActions[] = {"frames", "axis",  "press",   "drag",    "until",
                                   "bot",    "video", "network", "snapshot"};
  std::string action;
  // The whole table is scanned, not just up to the first match, so that a step with two actions is
  // refused. The message follows the table's order: {"press": "A", "frames": 2} reports "this one
  // has frames and press".
  for (const char* a : kActions)
    if (s.contains(a)) {
      if (!action.empty()) return "one action per step; this one has " + action + " and " + a;
      action = a;
    }
  if (action.empty())
    return "no action; a step has one of frames, axis, press, drag, until, bot, video, network, "
           "snapshot";
  // A misspelt option is an error here, otherwise "maxFrame" would be ignored and the wait would
  // run with its default limit. The frame count of a drag belongs inside the drag object; beside
  // it, "frames" has already been refused as a second action.
  for (auto it = s.begin(); it != s.end(); ++it) {
    const std::string& k = it.key();
    const bool allowed = k == action || (action == "frames" && k == "dt") ||
                         ((action == "until" || action == "bot") && k == "maxFrames") ||
                         k == "note";
    if (!allowed) return "unknown key \"" + k + "\" for a " + action + " step";
  }
  const Json& v = s[action];
  if (action == "frames") {
    // Zero is allowed: Advance() passes over such a step without playing a frame.
    if (!v.is_number_integer() || v.get<long>() < 0) return "frames: expected a whole number >= 0";
    // Written as a negated "above 0" so that NaN, which fails each comparison, is refused as well.
    if (s.contains("dt") && (!s["dt"].is_number() || !(s["dt"].get<float>() > 0.f)))
      return "dt: expected seconds above 0";
  } else if (action == "axis") {
    if (!v.is_number() || std::abs(v.get<float>()) > 1.f) return "axis: expected -1 .. 1";
  } else if (action == "press") {
    if (!v.is_string() || v.get<std::string>().empty())
      return "press: expected a scene path like \"Canvas/UIPlay/BtnAddCube\"";
  } else if (action == "drag") {
    glm::vec2 p;
    if (!v.is_object() || !v.contains("from") || !v.contains("to") || !ParsePoint(v["from"], p) ||
        !ParsePoint(v["to"], p))
      return "drag: expected {\"from\": [x, y], \"to\": [x, y], \"frames\": N} in screen pixels";
    if (v.contains("frames") && (!v["frames"].is_number_integer() || v["frames"].get<int>() < 1))
      return "drag: frames must be a whole number >= 1";
  } else if (action == "until" || action == "bot") {
    if (!v.is_string()) return action + ": expected the name of a bus event, like \"Win\"";
    if (s.contains("maxFrames") &&
        (!s["maxFrames"].is_number_integer() || s["maxFrames"].get<long>() < 1))
      return "maxFrames: expected a whole number >= 1";
  } else if (action == "video") {
    // Parsed here just to find mistakes; the results are dropped and StartStep() parses the same
    // value again when the step is reached.
    ScriptedRewardedVideo::Outcome o;
    int frames = 1;
    std::string error;
    if (!ParseOutcome(v, o, frames, error)) return "video: " + error;
  } else if (action == "network") {
    if (!v.is_boolean()) return "network: expected true or false";
  } else if (action == "snapshot") {
    if (!v.is_string()) return "snapshot: expected a label";
  }
  return "";
}

// A float as JSON with at most three decimals (no float noise in the trace).
double Round3(float f) {
  // The float is widened before rounding, so the result is the double nearest to the short
  // decimal: 0.1f widens to 0.10000000149, times 1000 rounds to 100, and 100 / 1000 prints as 0.1.
  return std::round(static_cast<double>(f) * 1000.0) / 1000.0;
}

Json Vec3(const glm::vec3& v) {
  return Json::array({Round3(v.x), Round3(v.y), Round3(v.z)});
}

// The keys that say how the game is launched. Returns "" when `k` was one and is good, the
// mistake when it is bad, and kNotLaunch when `k` is not a launch key.
const std::string kNotLaunch = "\x01";
// One list of launch keys for scripts and replays. Callers must compare the result with kNotLaunch
// before they take a non-empty text for a mistake. Values are written as they are checked, so
// after a mistake `options` may be partly filled; both callers then give up the load.
std::string ApplyLaunchKey(const std::string& k, const Json& v, HeadlessOptions& options,
                           std::string& scene, float& dt) {
  if (k == "saves") {
    if (!v.is_object()) return ("expected an object of saved keys");
    // Booleans, null and nested objects are refused, since JSON booleans do not count as numbers
    // here. An empty list passes, because all_of is true when there is nothing to test.
    for (auto s = v.begin(); s != v.end(); ++s) {
      const Json& value = s.value();
      const bool ok =
          value.is_number() || value.is_string() ||
          (value.is_array() && std::all_of(value.begin(), value.end(),
                                           [](const Json& e) { return e.is_number_integer(); }));
      if (!ok) return (s.key() + ": expected a number, a text or a list of whole numbers");
      options.saves[s.key()] = value;
    }
  } else if (k == "device") {
    if (v == "capable") {
      options.device = engine::DeviceInfo{2400, 2048, 6144};
    } else if (v == "weak") {
      options.device = engine::DeviceInfo{1400, 256, 2048};
    } else if (v.is_object()) {
      // Fields that are not named keep the values of a default DeviceInfo, so a script can change
      // one of them alone.
      engine::DeviceInfo d;
      for (auto f = v.begin(); f != v.end(); ++f) {
        if (!f.value().is_number_integer()) return (f.key() + ": expected a whole number");
        if (f.key() == "processorFrequencyMHz")
          d.processorFrequencyMHz = f.value().get<int>();
        else if (f.key() == "graphicsMemoryMB")
          d.graphicsMemoryMB = f.value().get<int>();
        else if (f.key() == "systemMemoryMB")
          d.systemMemoryMB = f.value().get<int>();
        else
          return ("unknown field \"" + f.key() +
                  "\"; expected processorFrequencyMHz, graphicsMemoryMB, systemMemoryMB");
      }
      options.device = d;
    } else {
      return (
          "expected \"capable\", \"weak\" or {processorFrequencyMHz, graphicsMemoryMB, "
          "systemMemoryMB}");
    }
  } else if (k == "network") {
    if (!v.is_boolean()) return ("expected true or false");
    options.network = v.get<bool>();
  } else if (k == "seed") {
    // The JSON parser stores whole numbers without a minus sign as unsigned, so this one test
    // refuses -1, 1.5 and text.
    if (!v.is_number_unsigned()) return ("expected a whole number >= 0");
    options.seed = v.get<uint32_t>();
  } else if (k == "rewardedVideo") {
    // The overlay's own word is tested first. When it matches, ParseOutcome() is not called and
    // the scripted outcome in `options` stays as it was; any other value must be a valid outcome.
    options.sponsorOverlay = v == kSponsorOverlayLaunch;
    std::string why;
    if (!options.sponsorOverlay && !ParseOutcome(v, options.video, options.videoFrames, why))
      return (why + ", or \"" + kSponsorOverlayLaunch + "\" (the players' sponsor overlay)");
  } else if (k == "videoInBackground") {
    if (!v.is_boolean()) return ("expected true or false");
    options.videoInBackground = v.get<bool>();
  } else if (k == "scene") {
    if (!v.is_string()) return ("expected a scene name");
    scene = v.get<std::string>();
  } else if (k == "dt") {
    if (!v.is_number() || !(v.get<float>() > 0.f) || v.get<float>() > 0.1f)
      return ("expected a frame time in (0, 0.1] seconds");
    dt = v.get<float>();
  } else if (k == "screen") {
    glm::vec2 size;
    // Each side must lie in 1 to 16384. The lower bound is written negated so that NaN fails it
    // too.
    if (!ParsePoint(v, size) || !(size.x >= 1.f) || !(size.y >= 1.f) || size.x > 16384.f ||
        size.y > 16384.f)
      return "expected [width, height] in pixels";
    options.screen = size;
  } else if (k == "platform" || k == "build") {
    // where and on what a replay was recorded: for the reader
  } else {
    return kNotLaunch;
  }
  return "";
}

}  // namespace

// Fills the launch settings from a recorded replay. `replay` is written only when everything has
// passed, but `options`, `scene` and `dt` may already be changed when a later launch key is
// refused, so the caller must drop them on failure.
bool LoadReplayLaunch(const std::string& path, HeadlessOptions& options, std::string& scene,
                      float& dt, ReplayFile& replay, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::optional<ReplayFile> read = ReadReplay(text.str(), error);
  if (!read) {
    error = path + ": " + error;
    return false;
  }
  // A folder already set in `options` wins over the default one. FromJson() calls this after it
  // has read all of the script's keys, so a "content" key counts wherever it stands.
  const std::string root =
      options.contentRoot.empty() ? engine::Resources::ContentRoot() : options.contentRoot;
  const std::string here = ContentVersion(root);
  // Compared before any launch key is applied: the tape holds recorded input, and on other content
  // the same input would lead to another run.
  if (read->content != here) {
    error = path + ": recorded on content version " + read->content +
            ", and the content here is version " + here + "; play it on the build it came from";
    return false;
  }
  // Unlike in a script, a key that ApplyLaunchKey() does not know is an error here, since a
  // replay's launch part holds nothing else.
  for (auto it = read->launch.begin(); it != read->launch.end(); ++it) {
    const std::string why = ApplyLaunchKey(it.key(), it.value(), options, scene, dt);
    if (why == kNotLaunch || !why.empty()) {
      error = path + ": /launch/" + it.key() + ": " + (why == kNotLaunch ? "unknown key" : why);
      return false;
    }
  }
  replay = std::move(*read);
  return true;
}

std::unique_ptr<ScenarioRunner> ScenarioRunner::FromFile(const std::string& path,
                                                         std::string& error, bool echoLog) {
  // A script is a small text file: a device or a pipe (/dev/zero) would never end.
  constexpr std::uintmax_t kMaxScriptBytes = 16 << 20;
  std::error_code ec;
  // A path that does not exist passes this test and is reported by the open below as "cannot be
  // read". When the size cannot be had, file_size gives the largest value of its type, which is
  // above the limit, so the path is refused.
  if (std::filesystem::exists(path, ec) &&
      (!std::filesystem::is_regular_file(path, ec) ||
       std::filesystem::file_size(path, ec) > kMaxScriptBytes)) {
    error = path + ": not a script file (a regular file of at most 16 MB)";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json script;
  if (!engine::ParseJsonText(text.str(), script, error)) {
    error = path + ": " + error;
    return nullptr;
  }
  // FromJson() starts its message with a JSON pointer and the path goes in front, as in "a.json:
  // /steps/3: snapshot: expected a label".
  auto runner = FromJson(script, path, error, echoLog);
  if (runner == nullptr) error = path + ": " + error;
  return runner;
}

// Reads and checks every key first, and only then builds the game from the finished options, so a
// refused script has not started one. JSON objects are walked in sorted key order, not in the
// order written, so with several mistakes the first by key name is the one reported, and no key
// may rely on another having been read before it.
std::unique_ptr<ScenarioRunner> ScenarioRunner::FromJson(const Json& script,
                                                         const std::string& name,
                                                         std::string& error, bool echoLog) {
  if (!script.is_object()) {
    error = "a script is an object with \"steps\"";
    return nullptr;
  }
  HeadlessOptions options;
  options.logToStderr = echoLog;
  std::string scene = "Loading";
  std::string replayPath;
  std::unique_ptr<ScenarioRunner> runner(new ScenarioRunner());
  runner->name_ = name;
  for (auto it = script.begin(); it != script.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    // Returns nullptr so that a caller can report and leave in one statement; it converts to the
    // empty unique_ptr.
    auto fail = [&](const std::string& what) {
      error = "/" + k + ": " + what;
      return nullptr;
    };
    // An empty result means the key was good and has been applied. It is then kept in launch_ as
    // written, because StartRecording() hands those keys on to the recording.
    if (const std::string why = ApplyLaunchKey(k, v, options, scene, runner->dt_);
        why != kNotLaunch) {
      if (!why.empty()) return fail(why);
      runner->launch_[k] = v;
    } else if (k == "replay") {
      if (!v.is_string()) return fail("expected the path of a replay file");
      replayPath = v.get<std::string>();
    } else if (k == "replayFrames") {
      if (!v.is_number_integer() || v.get<long>() < 0)
        return fail("expected a whole number of frames >= 0");
      runner->replayFrames_ = v.get<long>();
    } else if (k == "content") {
      if (!v.is_string()) return fail("expected a content folder");
      options.contentRoot = v.get<std::string>();
    } else if (k == "watch") {
      if (!v.is_array()) return fail("expected a list of scene paths");
      for (const Json& p : v) {
        if (!p.is_string()) return fail("expected a list of scene paths");
        runner->watch_.push_back(p.get<std::string>());
      }
    } else if (k == "steps") {
      if (!v.is_array()) return fail("expected a list of steps");
      for (size_t i = 0; i < v.size(); ++i) {
        // This check is what lets StartStep() and Advance() read a step's values without testing
        // their types again. A new action needs its rules in CheckStep() as well as its handling
        // there.
        const std::string why = CheckStep(v[i]);
        if (!why.empty()) {
          error = "/steps/" + std::to_string(i) + ": " + why;
          return nullptr;
        }
        runner->steps_.push_back(v[i]);
      }
    } else if (k == "note" || k == "about") {
      // free text for the reader
    } else {
      return fail(
          "unknown key; a script has saves, device, network, seed, rewardedVideo, "
          "videoInBackground, scene, screen, dt, content, replay, watch and steps");
    }
  }
  // At this point launch_ holds just what the script itself gave, as the scene and screen are
  // added further down. Any entry would compete with the replay's own launch, so it is refused and
  // the first one is named.
  if (!replayPath.empty()) {
    if (!runner->launch_.empty()) {
      error = "/replay: a script that plays a replay is launched as the replay was; leave out " +
              runner->launch_.begin().key();
      return nullptr;
    }
    std::string why;
    if (!LoadReplayLaunch(replayPath, options, scene, runner->dt_, runner->replay_, why)) {
      error = "/replay: " + why;
      return nullptr;
    }
    runner->tape_ = std::make_unique<engine::TapeReader>(runner->replay_.tape);
    // The replay's keys take the place of the script's, so a recording made while playing a replay
    // carries the same launch.
    runner->launch_ = runner->replay_.launch;
  }
  // Written back even when the script left them out, so the launch record states the scene and
  // screen really used, defaults included.
  runner->launch_["scene"] = scene;
  runner->launch_["screen"] = {options.screen.x, options.screen.y};
  runner->game_ = std::make_unique<HeadlessGame>(options);
  // The callbacks below outlive this function, so they hold the runner's plain address. It stays
  // the same when the unique_ptr is returned, because the runner itself is on the heap.
  ScenarioRunner* self = runner.get();
  runner->game_->WatchBus(
      [self](long frame, float time, int, const char* event, const Json& param) {
        // The time is rounded to four decimals as in Snapshot(), so the two can be compared.
        // "param" is left out for an event without one.
        Json e = {{"frame", frame},
                  {"time", std::round(static_cast<double>(time) * 10000.0) / 10000.0},
                  {"event", event}};
        if (!param.is_null()) e["param"] = param;
        self->events_.push_back(std::move(e));
        // Catches the awaited event while frames are being played. An event from before the wait
        // began is found by PostedSinceLastWait() instead.
        if (!self->awaiting_.empty() && self->awaiting_ == event) self->awaited_ = true;
      });
  // The device's vibrator: each pattern the game asks for, with its frame.
  engine::Platform::SetVibrator([self](const std::vector<int>& pattern) {
    self->vibrations_.push_back({{"frame", self->game_->Frame()}, {"pattern", pattern}});
  });
  // Loaded after both callbacks are in place, so that events posted during the load would be kept
  // too.
  runner->game_->Engine().Scenes().LoadScene(scene);
  return runner;
}

// The vibrator callback holds this runner's address and is set on the platform, not on the game,
// so it must be taken away before the runner goes.
ScenarioRunner::~ScenarioRunner() {
  engine::Platform::SetVibrator(nullptr);
  bot_.reset();  // before the game it drives
}

// Notes a problem and lets the run go on; a caller that wants to stop must do so itself. "step"
// counts from 0, like the index in the "/steps/N" pointers.
void ScenarioRunner::Problem(const std::string& message) {
  problems_.push_back({{"step", step_}, {"frame", game_->Frame()}, {"problem", message}});
}

// The sinks are read straight after each frame, because their events are stamped with the frame
// number at the time of reading.
void ScenarioRunner::Frame(float dt) {
  game_->Step(dt);
  TakeServiceEvents();
}

// Copies what the analytics and social sinks have gained since the last call. The sinks are not
// emptied; a counter for each remembers how far it was read. With 3 seen and 5 in the sink,
// entries 3 and 4 are taken and the counter becomes 5. This needs sinks that only grow.
void ScenarioRunner::TakeServiceEvents() {
  auto take = [this](const MemoryAnalyticsSink& sink, size_t& seen, Json& out) {
    const auto& all = sink.Events();
    for (; seen < all.size(); ++seen) {
      const AnalyticsEvent& a = all[seen];
      Json params = Json::object();
      for (const AnalyticsParameter& p : a.parameters) {
        if (const double* d = std::get_if<double>(&p.value))
          params[p.name] = *d;
        else
          params[p.name] = std::get<std::string>(p.value);
      }
      Json e = {{"frame", game_->Frame()}, {"event", a.name}, {"params", params}};
      if (a.valueToSum) e["valueToSum"] = *a.valueToSum;
      out.push_back(std::move(e));
    }
  };
  take(game_->Analytics(), analyticsSeen_, analytics_);
  take(game_->Social(), socialSeen_, social_);
}

// Called once per step, before its first frame. Steps that take no frame do all their work here;
// for frames, press and drag it just resets the counters, and Advance() does the rest. The wait
// state is cleared so that an event matched for one step cannot end the next.
void ScenarioRunner::StartStep() {
  const Json& s = steps_[step_];
  stepFrames_ = 0;
  awaited_ = false;
  awaiting_.clear();
  if (s.contains("axis")) {
    // A value of 0 removes the override instead of holding the axis at 0. Any other value stays in
    // force over the following steps until another axis step changes it.
    const float a = s["axis"].get<float>();
    if (a == 0.f)
      engine::Input::ClearAxisOverride("Horizontal");
    else
      engine::Input::SetAxisOverride("Horizontal", a);
  } else if (s.contains("video")) {
    ScriptedRewardedVideo::Outcome o;
    int frames = 1;
    std::string error;
    if (ParseOutcome(s["video"], o, frames, error)) game_->SetVideoOutcome(o, frames);
  } else if (s.contains("network")) {
    game_->SetNetwork(s["network"].get<bool>());
  } else if (s.contains("snapshot")) {
    Json snap = Snapshot();
    snap["label"] = s["snapshot"];
    snapshots_.push_back(std::move(snap));
  } else if (s.contains("until")) {
    // The name is set before the look back, so the bus callback goes on watching for it if the
    // event has not been posted yet.
    awaiting_ = s["until"].get<std::string>();
    awaited_ = PostedSinceLastWait(awaiting_);
  } else if (s.contains("bot")) {
    awaiting_ = s["bot"].get<std::string>();
    awaited_ = PostedSinceLastWait(awaiting_);
    // Made at the first bot step and kept for later ones, so the bot carries its state from one
    // wait to the next. It gets the script's frame time.
    if (bot_ == nullptr) {
      BotOptions options;
      options.dt = dt_;
      bot_ = std::make_unique<BotDriver>(*game_, options);
    }
  }
}

// Plays one frame from the tape and returns true, or drops the tape and returns false without
// playing one. Advance() then goes on to the steps within the same call.
bool ScenarioRunner::AdvanceTape() {
  const long frame = game_->Frame() + 1;
  // `frame` is the number of the frame about to be played. With replayFrames_ at 100, frame 100
  // still plays; the next call sees 101 and ends the tape. The limit is tested first, so no
  // further input is read from the tape. A negative limit means the whole tape.
  if ((replayFrames_ >= 0 && frame > replayFrames_) || !game_->StepFromTape(*tape_)) {
    if (!tape_->Error().empty()) Problem("replay: " + tape_->Error());
    tape_.reset();
    return false;
  }
  TakeServiceEvents();
  // The problem is noted before step_ is moved to the end, so it carries the step the run was at.
  if (!game_->TapeDifference().empty()) {
    Problem("replay: " + game_->TapeDifference());
    tape_.reset();
    step_ = steps_.size();  // a run that went elsewhere says nothing more
    return true;
  }
  while (nextHash_ < replay_.hashes.size() && replay_.hashes[nextHash_].first < frame) ++nextHash_;
  // Hashes need not exist for each frame, but must be in rising order. With entries for 60 and
  // 120, frame 60 is compared and passed, and frames 61 to 119 find the entry for 120 waiting and
  // compare nothing.
  if (nextHash_ < replay_.hashes.size() && replay_.hashes[nextHash_].first == frame) {
    const GameStateHash now = HashGameState(game_->Engine());
    const GameStateHash& then = replay_.hashes[nextHash_++].second;
    if (now != then) {
      Problem("replay: frame " + std::to_string(frame) + " differs from the recording in " +
              now.Differences(then));
      tape_.reset();
      step_ = steps_.size();  // a run that went elsewhere says nothing more
    }
  }
  return true;
}

void ScenarioRunner::StartRecording() {
  game_->StartRecording(launch_);
}

// While a tape is left it plays before any step starts. After that the loop runs through steps
// that need no frame and returns as soon as one has played a frame. A call may play none, when the
// remaining steps need none, or two, when the bot presses something.
void ScenarioRunner::Advance() {
  if (tape_ != nullptr && AdvanceTape()) return;
  while (!Done()) {
    const Json& s = steps_[step_];
    if (!stepStarted_) {
      StartStep();
      stepStarted_ = true;
    }
    auto next = [this] {
      ++step_;
      stepStarted_ = false;
    };
    if (s.contains("axis") || s.contains("video") || s.contains("network") ||
        s.contains("snapshot")) {
      next();
      continue;
    }
    if (s.contains("frames")) {
      const long n = s["frames"].get<long>();
      // Tested before playing, which is what makes a count of 0 play nothing. The test after the
      // frame moves on at once, so the run counts as finished right after its last frame and not
      // one call later.
      if (stepFrames_ >= n) {
        next();
        continue;
      }
      Frame(s.contains("dt") ? s["dt"].get<float>() : dt_);
      if (++stepFrames_ >= n) next();
      return;
    }
    if (s.contains("press")) {
      const std::string path = s["press"].get<std::string>();
      // Looked up again for each of the two frames, so the pointer goes up where the widget is by
      // then, even if it has moved since the press began.
      engine::GameObject* widget = game_->FindByPath(path);
      std::optional<glm::vec2> at;
      if (widget != nullptr) at = game_->ScreenPointOf(*widget);
      if (!at) {
        Problem("press: " + (widget == nullptr ? "no object at \"" + path + "\""
                                               : "\"" + path + "\" has no RectTransform"));
        next();
        continue;
      }
      // The pointer is set before the frame is played, so that this frame sees it: down in the
      // first call, up in the second.
      if (stepFrames_ == 0) {
        engine::Input::PointerDown(0, *at);
      } else {
        engine::Input::PointerUp(0, *at);
      }
      Frame(dt_);
      if (++stepFrames_ >= 2) next();
      return;
    }
    if (s.contains("drag")) {
      const Json& d = s["drag"];
      glm::vec2 from, to;
      ParsePoint(d["from"], from);
      ParsePoint(d["to"], to);
      // With the default of 10 the step takes 12 frames: down at `from`, ten moves with t from 0.1
      // to 1.0, then up at `to`. The last move already lands on `to`, so the release adds no
      // movement.
      const long n = d.contains("frames") ? d["frames"].get<long>() : 10;
      if (stepFrames_ == 0) {
        engine::Input::PointerDown(0, from);
      } else if (stepFrames_ <= n) {
        const float t = static_cast<float>(stepFrames_) / static_cast<float>(n);
        engine::Input::PointerMove(0, from + (to - from) * t);
      } else {
        engine::Input::PointerUp(0, to);
      }
      Frame(dt_);
      if (++stepFrames_ > n + 1) next();
      return;
    }
    if (s.contains("until") || s.contains("bot")) {
      const long max = s.contains("maxFrames") ? s["maxFrames"].get<long>() : 36000;
      // Marking the current frame uses up all events so far: two waits in a row for the same event
      // need it posted twice, the second time in a later frame.
      if (awaited_) {  // posted already, by the steps since the last wait
        waitMark_ = game_->Frame();
        next();
        continue;
      }
      const long before = game_->Frame();
      if (s.contains("bot")) {
        bot_->Frame();  // one frame, or two for a press
        TakeServiceEvents();
      } else {
        Frame(dt_);
      }
      // Counted from the game's own frame number because the bot may play two frames at once. For
      // that reason a bot step can end one frame past its limit.
      stepFrames_ += game_->Frame() - before;
      // Tested before the limit, so an event posted in the last permitted frame still counts.
      if (awaited_) {
        waitMark_ = game_->Frame();
        next();
      } else if (stepFrames_ >= max) {
        // A wait that runs out moves the mark as well, then the script goes on with its next step;
        // the problem is what shows that it failed.
        waitMark_ = game_->Frame();
        Problem(std::string(s.contains("bot") ? "bot" : "until") + " " + awaiting_ +
                ": not posted within " + std::to_string(max) + " frames");
        next();
      }
      return;
    }
    next();  // checked at load: not reached
  }
}

ScenarioRunner::ScenarioRunner() = default;

// Strictly after the mark: if a wait ended at frame 100, events stamped 100 no longer count and
// one stamped 101 does.
bool ScenarioRunner::PostedSinceLastWait(const std::string& event) const {
  for (const Json& e : events_)
    if (e["frame"].get<long>() > waitMark_ && e["event"] == event) return true;
  return false;
}

void ScenarioRunner::Run() {
  while (!Done()) Advance();
}

// Gives an entry for every watched path, keyed by the path. An object that is not there yields
// just {"found": false}, and the other fields appear only when the object has the component they
// come from.
Json ScenarioRunner::Widgets() const {
  Json out = Json::object();
  for (const std::string& path : watch_) {
    Json w = Json::object();
    engine::GameObject* go = game_->FindByPath(path);
    w["found"] = go != nullptr;
    if (go != nullptr) {
      w["active"] = go->ActiveInHierarchy();
      if (const auto* text = go->GetComponent<engine::Text>()) w["text"] = text->text;
      // The amount is given only for images with a fill method; for the others it would say
      // nothing about what is shown.
      if (const auto* image = go->GetComponent<engine::Image>();
          image != nullptr && image->fillMethod != engine::FillMethod::None)
        w["fill"] = Round3(image->fillAmount);
      if (const auto* button = go->GetComponent<engine::Button>())
        w["interactable"] = button->interactable;
    }
    out[path] = std::move(w);
  }
  return out;
}

// The state at this moment, read without changing the run. Snapshot steps add a label to it and
// Trace() builds on it, so a field added here appears in both.
Json ScenarioRunner::Snapshot() const {
  Json s = Json::object();
  s["frame"] = game_->Frame();
  s["time"] = std::round(static_cast<double>(game_->GameTime()) * 10000.0) / 10000.0;
  s["scene"] = game_->Engine().Scenes().ActiveSceneName();
  s["timeScale"] = Round3(engine::Time::TimeScale());
  s["quality"] = engine::Platform::QualityLevel();
  s["network"] = engine::Platform::IsNetworkReachable();
  s["background"] = game_->InBackground();
  s["musicPlaying"] = game_->MusicPlaying();
  s["widgets"] = Widgets();
  if (const PlayerMoverment* r = game_->Runner()) {
    s["runner"] = {{"position", Vec3(r->GetTransform()->Position())},
                   {"run", r->run},
                   {"cubes", r->cubeList.size()},
                   {"sttRun", r->sttRun},
                   {"turn", r->turn},
                   {"forwardSpeed", Round3(r->forwardSpeed)},
                   {"finish", r->finish},
                   {"distanceTravelled", Round3(r->distanceTravelled)}};
  } else {
    // Null instead of a missing key, so readers of the trace find "runner" and "controller" in
    // every snapshot, even in scenes without them.
    s["runner"] = nullptr;
  }
  if (const GamePlayController* c = game_->Controller()) {
    s["controller"] = {{"Xnumber", c->Xnumber},
                       {"coinsHasGot", c->coinsHasGot},
                       {"currentCheckPoint", c->currentCheckPoint},
                       {"currentCubeCheckPoint", c->currentCubeCheckPoint},
                       {"currentLenght", Round3(c->currentLenght)},
                       {"loadFromCheckPoint", c->loadFromCheckPoint},
                       {"isShowRevival", c->isShowRevival},
                       {"isFinished", c->isFinished},
                       {"canAddCube", c->canAddCube}};
  } else {
    s["controller"] = nullptr;
  }
  return s;
}

// The present state with everything gathered so far added. The lists are copied, not moved out, so
// it can be called in the middle of a run and again later.
Json ScenarioRunner::Trace() const {
  Json t = Snapshot();
  t["scenario"] = name_;
  t["events"] = events_;
  t["analytics"] = analytics_;
  t["social"] = social_;
  t["vibrations"] = vibrations_;
  Json log = Json::array();
  // Info lines are left out, so the trace's log holds the warnings and errors.
  for (const KeptLog& l : game_->LogLines())
    if (l.level != engine::LogLevel::Info)
      log.push_back({{"frame", l.frame}, {"level", LevelName(l.level)}, {"message", l.message}});
  t["log"] = std::move(log);
  t["saves"] = game_->CommittedSaves();
  t["snapshots"] = snapshots_;
  t["problems"] = problems_;
  return t;
}

}  // namespace stackrunner::tools
