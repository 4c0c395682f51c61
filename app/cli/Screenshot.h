#pragma once
// `stackrunner-cli screenshot`: renders a moment of the game off-screen to a PNG.

/// Runs the subcommand; argv[0] is "screenshot". Returns the process exit code.
int RunScreenshot(int argc, char** argv);

#include <functional>
#include <memory>
#include <string>

namespace stackrunner::tools {
class ScenarioRunner;
}

/// Makes a fresh scenario runner (the same one each call), or nullptr with `error`.
using ScenarioFactory =
    std::function<std::unique_ptr<stackrunner::tools::ScenarioRunner>(std::string& error)>;
/// Draws the frame a scenario ends on to the PNG `out`: the scenario is played once to count
/// its frames, then again, drawing its last frames (a seeded scenario replays the same).
/// `keepScreen` keeps the scenario's own screen size (a replay's presses land where they
/// were recorded); otherwise the screen takes the picture's proportions.
int ScenarioScreenshot(const ScenarioFactory& make, const std::string& what, bool keepScreen,
                       const std::string& out, int width, int height, int quality);
