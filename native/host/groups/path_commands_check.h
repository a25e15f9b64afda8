#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/application_origin.h"
#include "host/groups/path_commands.h"
#include "host/call/recording_responder.h"

namespace orvexa::host {

// One call to the path group from the application's own page, and the answer it must get.
struct PathCommandCase {
  std::string what;
  std::string command;
  std::string arguments;
  bool resolved;
  nlohmann::json value;
};

inline HostCall own_page_path_call(const std::string& command, const std::string& arguments) {
  return {"plugin:path|" + command, arguments, std::string(application_origin) + "/", "main",
          "main"};
}

// Each case is taken by the group and answered exactly once, as the case says.
inline void expect_path_answers(const PluginCommandHandler& handle,
                                const std::vector<PathCommandCase>& cases) {
  for (const PathCommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingResponder responder;
    ASSERT_TRUE(handle(c.command, own_page_path_call(c.command, c.arguments), {}, {}, responder));
    ASSERT_EQ(responder.answers.size(), 1u);
    EXPECT_EQ(responder.answers[0].resolved, c.resolved);
    EXPECT_EQ(nlohmann::json::parse(responder.answers[0].json), c.value);
  }
}

}  // namespace orvexa::host
