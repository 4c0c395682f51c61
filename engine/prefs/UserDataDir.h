#pragma once
/// Where the game keeps what it writes for the user (saves, outbox).

#include <filesystem>

namespace engine {

/// $XDG_DATA_HOME/stackrunner when XDG_DATA_HOME is an absolute path, else
/// ~/.local/share/stackrunner (home from $HOME, else the password database). When no home can
/// be found, "stackrunner-data" in the working folder. The folder is not created here.
std::filesystem::path DefaultUserDataDir();

}  // namespace engine
