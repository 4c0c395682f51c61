#pragma once
// `stackrunner-cli screenshot`: renders a moment of the game off-screen to a PNG.

/// Runs the subcommand; argv[0] is "screenshot". Returns the process exit code.
int RunScreenshot(int argc, char** argv);
