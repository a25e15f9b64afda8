/*
 * Covers what the path group does the same way for either path style: the messages for bad
 * arguments, a command name it does not take, and folders the environment lacks. The cases run
 * through the same check as the tests with real paths, but each expects a failed answer.
 */
#include "host/groups/path_commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/groups/path_commands_check.h"
#include "host/call/recording_responder.h"

namespace orvexa::host {
namespace {

// The command's name in each message is the one path_commands hands to send_answer; the text after
// the colon is the error from the argument reader or from resolve_directory.
TEST(PathCommands, RefuseBadArgumentsWithTheCommandsName) {
  const std::vector<PathCommandCase> cases = {
      {"unknown directory kind", "resolve_directory", R"({"directory":"desktop_of_doom"})", false,
       "Command resolve_directory: unknown or unavailable directory kind desktop_of_doom"},
      {"directory kind of the wrong type", "resolve_directory", R"({"directory":7})", false,
       "Command resolve_directory: argument directory must be a string"},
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
  // No case gets as far as using a folder, so the other fields can stay empty.
  PathEnvironment environment;
  environment.temp = "tmp";
  expect_path_answers(path_commands("com.orvexa.app", environment), cases);
}

TEST(PathCommands, LeaveOtherCommandsAndUnknownFoldersAlone) {
  PathEnvironment no_home;
  no_home.temp = "tmp";
  const PluginCommandHandler handle = path_commands("com.orvexa.app", no_home);
  RecordingResponder responder;
  // "sep" is not in the group's list of names, so the handler returns before it parses the
  // arguments or answers.
  EXPECT_FALSE(handle("sep", own_page_path_call("sep", "{}"), {}, {}, responder));
  EXPECT_TRUE(responder.answers.empty());

  // These kinds all rest on a field left empty above. For app_log the lookup already stops at the
  // missing application folder, before "logs" is added.
  for (const char* kind : {"home", "config", "app_data", "app_local_data", "app_log"}) {
    const std::string arguments = std::string(R"({"directory":")") + kind + "\"}";
    RecordingResponder unknown;
    // The handler still returns true, because the command is the group's own; the missing folder
    // shows only in the failed answer.
    ASSERT_TRUE(handle("resolve_directory", own_page_path_call("resolve_directory", arguments), {},
                       {}, unknown));
    ASSERT_EQ(unknown.answers.size(), 1u);
    EXPECT_FALSE(unknown.answers[0].resolved) << kind;
  }
}

}  // namespace
}  // namespace orvexa::host
