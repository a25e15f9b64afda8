/*
 * Sets the variables to known values, reads the environment once, puts the old values back and
 * then compares. Between them the variables show an absolute value, a relative one and an unset
 * one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/groups/path_environment.h"

namespace orvexa::host {
namespace {

TEST(PathEnvironment, FollowsTheXdgVariablesAndTheirDefaults) {
  struct Saved {
    std::string name;
    // Holds nothing for a variable that was unset, so it can be unset again rather than left
    // empty.
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name :
       {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
    const char* value = std::getenv(name);
    // The text is copied because the setenv calls below may invalidate the pointer from getenv.
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  setenv("HOME", "/home/test", 1);
  setenv("XDG_CONFIG_HOME", "/etc/xdg-test", 1);
  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  unsetenv("XDG_CACHE_HOME");
  setenv("TMPDIR", "/var/tmp", 1);
  const PathEnvironment environment = current_path_environment();
  for (const Saved& variable : saved) {
    if (variable.value) {
      setenv(variable.name.c_str(), variable.value->c_str(), 1);
    } else {
      unsetenv(variable.name.c_str());
    }
  }
  EXPECT_EQ(environment.home, "/home/test");
  EXPECT_EQ(environment.config_home, "/etc/xdg-test");
  EXPECT_EQ(environment.data_home, "/home/test/.local/share");
  EXPECT_EQ(environment.local_data_home, environment.data_home);
  EXPECT_EQ(environment.cache_home, "/home/test/.cache");
  EXPECT_EQ(environment.temp, "/var/tmp");
  // The directory depends on where the test is started, so only its form is checked.
  EXPECT_TRUE(environment.current_directory.starts_with('/'));
}

}  // namespace
}  // namespace orvexa::host
