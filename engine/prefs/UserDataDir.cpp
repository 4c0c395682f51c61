/*
 * Picks the per-user data folder from environment variables, with fallbacks, and only builds a
 * path, touching nothing on disk.
 */
#include "engine/prefs/UserDataDir.h"

#include <cstdlib>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <pwd.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

constexpr const char* kAppFolder = "stackrunner";

std::filesystem::path HomeDir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
#if defined(__unix__) || defined(__APPLE__)
  // getpwuid returns null for a user id without an entry, and its result lives in storage a later
  // call may overwrite, so the folder is copied into the returned path at once.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
#endif
  return {};
}

}  // namespace

std::filesystem::path DefaultUserDataDir() {
  // Relative XDG paths are invalid by the XDG base-directory rules and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / kAppFolder;
  std::filesystem::path home = HomeDir();
  if (home.empty()) return std::filesystem::path(std::string(kAppFolder) + "-data");
  return home / ".local" / "share" / kAppFolder;
}

}  // namespace engine
