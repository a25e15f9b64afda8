/*
 * Runs the path group over a fixed POSIX-style environment and compares each answer with the
 * expected text or bool. The folders are plain strings handed to path_commands, so the expected
 * values do not follow the user or the machine that runs the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/groups/path_commands.h"
#include "host/groups/path_commands_check.h"

namespace orvexa::host {
namespace {

// The cache folder lies outside the home folder, so an answer built from home instead of
// cache_home would show. The two data folders are equal, so the cases below cannot tell app_data
// from app_local_data.
PathEnvironment sample_environment() {
  PathEnvironment environment;
  environment.home = "/home/ana";
  environment.config_home = "/home/ana/.config";
  environment.data_home = "/home/ana/.local/share";
  environment.local_data_home = "/home/ana/.local/share";
  environment.cache_home = "/var/cache/ana";
  environment.temp = "/tmp";
  environment.current_directory = "/home/ana/work";
  return environment;
}

TEST(PathCommands, AnswerWithPosixPathsAndXdgFolders) {
  // In "a/../settings.json" the "a" and the ".." cancel out, which leaves settings.json directly
  // in the application's config folder. For app_log the identifier is added to local_data_home
  // first and "logs" after it. A backslash does not separate names here, so the whole of the
  // Windows-looking path is its own base name. Relative parts given to resolve land below
  // /home/ana/work.
  const std::vector<PathCommandCase> cases = {
      {"basename", "basename", R"({"path":"/a/b.txt"})", true, "b.txt"},
      {"basename without suffix", "basename", R"({"path":"/a/b.txt","ext":".txt"})", true, "b"},
      {"basename with null suffix", "basename", R"({"path":"/a/b.txt","ext":null})", true, "b.txt"},
      {"dirname", "dirname", R"({"path":"/a/b.txt"})", true, "/a"},
      {"extname", "extname", R"({"path":"/a/b.txt"})", true, ".txt"},
      {"is_absolute", "is_absolute", R"({"path":"/a"})", true, true},
      {"is_absolute, relative", "is_absolute", R"({"path":"a"})", true, false},
      {"backslash is a name character", "basename", R"({"path":"C:\\a\\b.txt"})", true,
       "C:\\a\\b.txt"},
      {"normalize", "normalize", R"({"path":"/a//./b/../c"})", true, "/a/c"},
      {"join", "join", R"({"paths":["a","b","../c"]})", true, "a/c"},
      {"resolve against the current folder", "resolve", R"({"paths":["x","y"]})", true,
       "/home/ana/work/x/y"},
      {"app data folder", "resolve_directory", R"({"directory":"app_data"})", true,
       "/home/ana/.local/share/com.orvexa.app"},
      {"app local data folder", "resolve_directory", R"({"directory":"app_local_data"})", true,
       "/home/ana/.local/share/com.orvexa.app"},
      {"app config with a sub path", "resolve_directory",
       R"({"directory":"app_config","path":"a/../settings.json"})", true,
       "/home/ana/.config/com.orvexa.app/settings.json"},
      {"app cache", "resolve_directory", R"({"directory":"app_cache"})", true,
       "/var/cache/ana/com.orvexa.app"},
      {"app log", "resolve_directory", R"({"directory":"app_log"})", true,
       "/home/ana/.local/share/com.orvexa.app/logs"},
      {"home", "resolve_directory", R"({"directory":"home"})", true, "/home/ana"},
      {"temp", "resolve_directory", R"({"directory":"temp"})", true, "/tmp"},
  };
  expect_path_answers(path_commands("com.orvexa.app", sample_environment()), cases);
}

}  // namespace
}  // namespace orvexa::host
