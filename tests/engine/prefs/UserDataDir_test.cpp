/*
 * Checks which folder DefaultUserDataDir picks from XDG_DATA_HOME and HOME, setting both variables
 * for one pass of the loop and putting them back before the next.
 */
#include "engine/prefs/UserDataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

/// Sets or unsets an environment variable for its lifetime, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string because changing the variable can invalidate the pointer getenv
    // returned. When there was no old value, old_ stays empty and the destructor unsets the
    // variable.
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserDataDir, FollowsXdgDataHomeElseTheHomeFolder) {
  struct Case {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
  };
  // A relative XDG_DATA_HOME is passed over as if unset: relative/xdg with the home /home/ann
  // gives /home/ann/.local/share/stackrunner.
  const std::vector<Case> cases = {
      {"/data/xdg", "/home/ann", "/data/xdg/stackrunner"},
      {std::nullopt, "/home/ann", "/home/ann/.local/share/stackrunner"},
      {"", "/home/ann", "/home/ann/.local/share/stackrunner"},
      {"relative/xdg", "/home/ann", "/home/ann/.local/share/stackrunner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultUserDataDir(), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace engine
