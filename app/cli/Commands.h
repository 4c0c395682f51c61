#pragma once
/// The subcommands of stackrunner-cli beyond the plain headless run, each in its own file.
/// Every one takes the arguments after its name (argv[0] is the subcommand) and returns the
/// process exit code.

#include <string>

#include <nlohmann/json_fwd.hpp>

/// `build-levels`: the track-form levels to map templates (BuildLevelsCommand.cpp).
int RunBuildLevels(int argc, char** argv);
/// `validate`: the content check (ValidateCommand.cpp).
int RunValidate(int argc, char** argv);
/// `autoplay`: the playtest bot (AutoplayCommand.cpp).
int RunAutoplay(int argc, char** argv);
/// `generate-level`: a first draft of a level in the track form (GenerateLevelCommand.cpp).
int RunGenerateLevel(int argc, char** argv);
/// `run SCRIPT`: a scenario script to a JSON trace (RunScenarioCommand.cpp).
int RunScenario(int argc, char** argv);
/// `replay FILE`: a recorded session played back and checked (ReplayCommand.cpp).
int RunReplay(int argc, char** argv);

/// Shared by `run` and `replay`: writes a trace as JSON to stdout, or to the file `out`;
/// the exit code: 0 when the trace lists no problem, 1 when it does, 2 when `out` cannot be
/// written (said on stderr under `command`'s name).
int WriteTrace(const nlohmann::json& trace, const std::string& out, const char* command);

/// How many cores this process may run on (its affinity mask, which `taskset` and container
/// limits narrow; the machine's count where the mask cannot be read): the default number of
/// parallel level processes of `autoplay`.
unsigned UsableCores();

/// The subcommand named `name`, or nullptr.
using CommandFunction = int (*)(int argc, char** argv);
CommandFunction FindCommand(const char* name);
