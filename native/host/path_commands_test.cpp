/*
 * Checks path handling at three levels: text functions on plain strings, the command handler that
 * takes JSON arguments, and the reading of base folders from process variables. The text functions
 * need no environment, since the folder to resolve against is passed in. The handler is built from
 * a hand-filled PathEnvironment, so its expected answers do not depend on the machine, and a
 * RecordingResponder catches what it answers. Only the last test changes process variables, and it
 * puts them back before checking anything.
 */
#include "host/path_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/posix_path_text.h"
#include "host/recording_responder.h"

namespace orvexa::host {
namespace {

// The basename and dirname are cut from the text as written, while normalizing folds it. For
// "a/../.." they are ".." and "a/..", yet the normalized form is "..", because only the first ".."
// has an "a" to cancel.
TEST(PosixPathText, SplitsAndFoldsPathTexts) {
  struct Case {
    std::string path;
    std::string basename;
    std::string dirname;
    // Starts at the last dot and includes it, so "file.tar.gz" gives ".gz" and "name." gives ".";
    // the leading dot of ".profile" starts no extension.
    std::string extname;
    // Trailing slashes shrink to one rather than vanish, and a ".." above the root is dropped:
    // "/../../etc" becomes "/etc".
    std::string normalized;
  };
  const std::vector<Case> cases = {
      {"/home/ana/notes.txt", "notes.txt", "/home/ana", ".txt", "/home/ana/notes.txt"},
      {"/home/ana/", "ana", "/home", "", "/home/ana/"},
      {"/home//ana///", "ana", "/home", "", "/home/ana/"},
      {"/a", "a", "/", "", "/a"},
      {"/", "", "/", "", "/"},
      {"//", "", "/", "", "/"},
      {"", "", ".", "", "."},
      {"file", "file", ".", "", "file"},
      {"dir/file.tar.gz", "file.tar.gz", "dir", ".gz", "dir/file.tar.gz"},
      {".profile", ".profile", ".", "", ".profile"},
      {"name.", "name.", ".", ".", "name."},
      {"..", "..", ".", "", ".."},
      {"./a/./b/.", ".", "./a/./b", "", "a/b"},
      {"a/../..", "..", "a/..", "", ".."},
      {"a/..", "..", "a", "", "."},
      {"a/../", "..", "a", "", "./"},
      {"/../../etc", "etc", "/../..", "", "/etc"},
      {"/a/b/../../../c/", "c", "/a/b/../../..", "", "/c/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    EXPECT_EQ(path_basename(c.path), c.basename);
    EXPECT_EQ(path_dirname(c.path), c.dirname);
    EXPECT_EQ(path_extname(c.path), c.extname);
    EXPECT_EQ(path_normalize(c.path), c.normalized);
  }
}

// Joining glues the parts and then folds them, so "/b" after "a" stays relative. Resolving starts
// over at the last absolute part, so "/etc" and "x" are lost once "/var" comes, and it drops the
// trailing slash that joining keeps.
TEST(PosixPathText, JoinsAndResolvesParts) {
  EXPECT_EQ(path_join({}), ".");
  EXPECT_EQ(path_join({"", ""}), ".");
  EXPECT_EQ(path_join({"/usr", "local/", "../share", "icons"}), "/usr/share/icons");
  EXPECT_EQ(path_join({"a", "/b"}), "a/b");
  EXPECT_EQ(path_join({"a", "b/"}), "a/b/");

  const std::string here = "/home/ana/work";
  EXPECT_EQ(path_resolve({}, here), here);
  EXPECT_EQ(path_resolve({"notes.txt"}, here), "/home/ana/work/notes.txt");
  EXPECT_EQ(path_resolve({"/etc", "x", "/var", "log/"}, here), "/var/log");
  // The base has three folders to climb and the part asks for five; the surplus stops at the root.
  EXPECT_EQ(path_resolve({"../../../../.."}, here), "/");
  EXPECT_EQ(path_resolve({"a", "", "b"}, here), "/home/ana/work/a/b");

  // The suffix is cut as plain text, with or without its dot, after trailing slashes are ignored,
  // but it stays when it is the whole name, as with ".html".
  EXPECT_EQ(path_basename("/srv/page.html", ".html"), "page");
  EXPECT_EQ(path_basename("/srv/.html", ".html"), ".html");
  EXPECT_EQ(path_basename("/srv/page.html/", "html"), "page.");
  EXPECT_TRUE(path_is_absolute("/x"));
  EXPECT_FALSE(path_is_absolute("x/y"));
  EXPECT_FALSE(path_is_absolute(""));
}

// The cache folder lies outside the home folder, so an app_cache answer derived from the home
// folder would not match.
PathEnvironment sample_environment() {
  PathEnvironment environment;
  environment.home = "/home/ana";
  environment.config_home = "/home/ana/.config";
  environment.data_home = "/home/ana/.local/share";
  environment.cache_home = "/var/cache/ana";
  environment.temp = "/tmp";
  environment.current_directory = "/home/ana/work";
  return environment;
}

struct CommandCase {
  std::string what;
  std::string command;
  std::string arguments;
  bool resolved;
  // The expected answer as JSON: the result when `resolved` is true, otherwise the error text.
  nlohmann::json value;
};

// A null `ext` counts as absent while a number is rejected, and the sub path "a/../settings.json"
// is folded before it is answered.
TEST(PathCommands, AnswerFromTheArgumentsObject) {
  const std::vector<CommandCase> cases = {
      {"basename", "basename", R"({"path":"/a/b.txt"})", true, "b.txt"},
      {"basename without suffix", "basename", R"({"path":"/a/b.txt","ext":".txt"})", true, "b"},
      {"basename with null suffix", "basename", R"({"path":"/a/b.txt","ext":null})", true, "b.txt"},
      {"dirname", "dirname", R"({"path":"/a/b.txt"})", true, "/a"},
      {"extname", "extname", R"({"path":"/a/b.txt"})", true, ".txt"},
      {"is_absolute", "is_absolute", R"({"path":"/a"})", true, true},
      {"is_absolute, relative", "is_absolute", R"({"path":"a"})", true, false},
      {"normalize", "normalize", R"({"path":"/a//./b/../c"})", true, "/a/c"},
      {"join", "join", R"({"paths":["a","b","../c"]})", true, "a/c"},
      {"resolve against the current folder", "resolve", R"({"paths":["x","y"]})", true,
       "/home/ana/work/x/y"},
      {"app data folder", "resolve_directory", R"({"directory":"app_data"})", true,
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
      {"unknown directory kind", "resolve_directory", R"({"directory":"desktop_of_doom"})", false,
       "Command resolve_directory: unknown or unavailable directory kind desktop_of_doom"},
      {"missing path", "dirname", "{}", false, "Command dirname: missing argument path"},
      {"path of the wrong type", "basename", R"({"path":3})", false,
       "Command basename: argument path must be a string"},
      {"suffix of the wrong type", "basename", R"({"path":"a","ext":1})", false,
       "Command basename: argument ext must be a string"},
      {"paths not an array", "join", R"({"paths":"a/b"})", false,
       "Command join: argument paths must be an array of strings"},
      {"paths with a number", "resolve", R"({"paths":["a",1]})", false,
       "Command resolve: argument paths must be an array of strings"},
  };
  const PluginCommandHandler handle = path_commands("com.orvexa.app", sample_environment());
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh responder per row keeps earlier rows' answers out of the count below.
    RecordingResponder responder;
    // The call carries the full key, such as "plugin:path|join", while the handler is given the
    // bare "join".
    const HostCall call{"plugin:path|" + c.command, c.arguments, "orvexa://localhost/", "main",
                        "main"};
    ASSERT_TRUE(handle(c.command, call, {}, {}, responder));
    // An assertion rather than an expectation, so the test ends before `answers[0]` is read from
    // an empty list.
    ASSERT_EQ(responder.answers.size(), 1u);
    EXPECT_EQ(responder.answers[0].resolved, c.resolved);
    EXPECT_EQ(nlohmann::json::parse(responder.answers[0].json), c.value);
  }
}

// Separates two outcomes: an unknown command returns false with no answer, while a known command
// whose folder is unavailable returns true and answers with a rejection.
TEST(PathCommands, LeaveOtherCommandsAndUnknownFoldersAlone) {
  PathEnvironment no_home;
  no_home.temp = "/tmp";
  const PluginCommandHandler handle = path_commands("com.orvexa.app", no_home);
  RecordingResponder responder;
  const HostCall call{"plugin:path|sep", "{}", "orvexa://localhost/", "main", "main"};
  EXPECT_FALSE(handle("sep", call, {}, {}, responder));
  EXPECT_TRUE(responder.answers.empty());

  const HostCall app_data{"plugin:path|resolve_directory", R"({"directory":"app_data"})",
                          "orvexa://localhost/", "main", "main"};
  ASSERT_TRUE(handle("resolve_directory", app_data, {}, {}, responder));
  // The responder is shared with the "sep" call, so one answer here also relies on that call
  // having left none.
  ASSERT_EQ(responder.answers.size(), 1u);
  EXPECT_FALSE(responder.answers[0].resolved);
}

TEST(PathEnvironment, FollowsTheXdgVariablesAndTheirDefaults) {
  struct Saved {
    std::string name;
    // Empty when the variable was unset, which is restored differently from one set to an empty
    // text.
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name :
       {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
    const char* value = std::getenv(name);
    // Copies the text at once, because the pointer from getenv may not survive the setenv calls
    // that follow.
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  setenv("HOME", "/home/test", 1);
  setenv("XDG_CONFIG_HOME", "/etc/xdg-test", 1);
  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  unsetenv("XDG_CACHE_HOME");
  setenv("TMPDIR", "/var/tmp", 1);
  const PathEnvironment environment = current_path_environment();
  // Restored before the expectations, which read only the strings already held in `environment`.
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
  EXPECT_EQ(environment.cache_home, "/home/test/.cache");
  EXPECT_EQ(environment.temp, "/var/tmp");
  // The working folder depends on where the test is run, so only its being absolute is checked.
  EXPECT_TRUE(environment.current_directory.starts_with('/'));
}

}  // namespace
}  // namespace orvexa::host
