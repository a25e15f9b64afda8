/*
 * Runs the path group over a fixed Windows-style environment and compares each answer with the
 * expected text or bool. The folders are plain strings handed to path_commands, so the expected
 * values do not follow the profile of the user who runs the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/groups/path_commands.h"
#include "host/groups/path_commands_check.h"

namespace orvexa::host {
namespace {

// Config and data share Roaming, while local data and cache share Local. The cases can therefore
// catch a mix-up between Roaming and Local, but not one within either pair.
PathEnvironment sample_environment() {
  PathEnvironment environment;
  environment.home = R"(C:\Users\Ana)";
  environment.config_home = R"(C:\Users\Ana\AppData\Roaming)";
  environment.data_home = R"(C:\Users\Ana\AppData\Roaming)";
  environment.local_data_home = R"(C:\Users\Ana\AppData\Local)";
  environment.cache_home = R"(C:\Users\Ana\AppData\Local)";
  environment.temp = R"(C:\Users\Ana\AppData\Local\Temp)";
  environment.current_directory = R"(C:\Users\Ana\work)";
  return environment;
}

TEST(PathCommands, AnswerWithWindowsPathsAndKnownFolders) {
  // Both slashes separate names here, but only some commands rewrite them: dirname leaves "C:/a"
  // as written, while normalize turns "C:/a//./b/../c" into backslashes, drops the empty and "."
  // parts and lets ".." cancel "b". The parent of a file directly in a share is the share's root,
  // which keeps its last backslash. "C:a" names a place relative to the current folder of drive C,
  // so it is not absolute. "D:x" resolves to the root of D because the given current directory is
  // on C and cannot serve as its base.
  const std::vector<PathCommandCase> cases = {
      {"basename", "basename", R"({"path":"C:\\a\\b.txt"})", true, "b.txt"},
      {"basename without suffix", "basename", R"({"path":"C:\\a\\b.txt","ext":".txt"})", true, "b"},
      {"dirname keeps the separators as written", "dirname", R"({"path":"C:/a/b.txt"})", true,
       "C:/a"},
      {"dirname of a share", "dirname", R"({"path":"\\\\server\\share\\b.txt"})", true,
       R"(\\server\share\)"},
      {"extname", "extname", R"({"path":"C:\\a\\b.txt"})", true, ".txt"},
      {"is_absolute", "is_absolute", R"({"path":"C:\\a"})", true, true},
      {"is_absolute, drive-relative", "is_absolute", R"({"path":"C:a"})", true, false},
      {"normalize", "normalize", R"({"path":"C:/a//./b/../c"})", true, R"(C:\a\c)"},
      {"join", "join", R"({"paths":["a","b","../c"]})", true, R"(a\c)"},
      {"resolve against the current folder", "resolve", R"({"paths":["x","y"]})", true,
       R"(C:\Users\Ana\work\x\y)"},
      {"resolve on another drive", "resolve", R"({"paths":["D:x"]})", true, R"(D:\x)"},
      {"app data folder", "resolve_directory", R"({"directory":"app_data"})", true,
       R"(C:\Users\Ana\AppData\Roaming\com.orvexa.app)"},
      {"app config with a sub path", "resolve_directory",
       R"({"directory":"app_config","path":"a/../settings.json"})", true,
       R"(C:\Users\Ana\AppData\Roaming\com.orvexa.app\settings.json)"},
      {"app local data", "resolve_directory", R"({"directory":"app_local_data"})", true,
       R"(C:\Users\Ana\AppData\Local\com.orvexa.app)"},
      {"app cache", "resolve_directory", R"({"directory":"app_cache"})", true,
       R"(C:\Users\Ana\AppData\Local\com.orvexa.app)"},
      {"app log", "resolve_directory", R"({"directory":"app_log"})", true,
       R"(C:\Users\Ana\AppData\Local\com.orvexa.app\logs)"},
      {"local data", "resolve_directory", R"({"directory":"local_data"})", true,
       R"(C:\Users\Ana\AppData\Local)"},
      {"data", "resolve_directory", R"({"directory":"data"})", true,
       R"(C:\Users\Ana\AppData\Roaming)"},
      {"home", "resolve_directory", R"({"directory":"home"})", true, R"(C:\Users\Ana)"},
      {"temp", "resolve_directory", R"({"directory":"temp"})", true,
       R"(C:\Users\Ana\AppData\Local\Temp)"},
  };
  expect_path_answers(path_commands("com.orvexa.app", sample_environment()), cases);
}

}  // namespace
}  // namespace orvexa::host
