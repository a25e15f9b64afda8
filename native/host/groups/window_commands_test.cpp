/*
 * Runs the window and web-view handlers against a fixed fake desktop and compares what they send
 * back. Each QueryCase becomes a HostCall from the window and web view "main"; expect_answers
 * passes it to the handler and reads the single answer from a RecordingResponder. Separate checks
 * make sure that commands outside the groups are declined without an answer.
 */
#include "host/groups/window_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/call/recording_responder.h"
#include "host/groups/webview_commands.h"
#include "host/test_pages.h"

namespace orvexa::host {
namespace {

using test_pages::kOwnPage;

// Two windows on two monitors side by side; the second monitor is the primary one.
class FakeWindowState final : public WindowState {
 public:
  std::vector<std::string> window_labels() const override { return {"main", "about"}; }

  // Fields not set here keep their WindowFacts defaults, and some cases rely on that: "about"
  // answers "light" for its theme, and "main" is closable.
  std::optional<WindowFacts> window(std::string_view label) const override {
    WindowFacts facts;
    if (label == "main") {
      facts.title = "Orvexa";
      facts.inner_size = {1000, 1300};
      facts.outer_size = {1004, 1340};
      // The inner and outer values all differ, so an answer taken from the wrong field fails its
      // case.
      facts.inner_position = {2002, 236};
      // With its outer size the window spans x 2000 to 3004 and y 200 to 1540, wholly on the
      // second monitor, which starts at x 1920.
      facts.outer_position = {2000, 200};
      facts.scale_factor = 2.0;
      facts.theme = Theme::dark;
      // These two flags are the opposite of their defaults, so the answers must come from this
      // window's state.
      facts.flags.resizable = false;
      facts.flags.focused = true;
      return facts;
    }
    if (label == "about") {
      facts.title = "About";
      // Spans 10 to 110 both ways and so lies on the first monitor, which makes current_monitor
      // differ between the two windows.
      facts.outer_position = {10, 10};
      facts.outer_size = {100, 100};
      facts.flags.visible = false;
      return facts;
    }
    return std::nullopt;
  }

  std::vector<WebviewFacts> webviews() const override {
    // The size and position of "about" differ from those of its window, so web-view answers cannot
    // come from WindowFacts unnoticed.
    return {{"main", "main", {0, 0}, {1000, 1300}}, {"about", "about", {4, 8}, {90, 80}}};
  }

  std::vector<MonitorInfo> monitors() const override {
    // The monitors meet at x = 1920. The second has an empty name, to be answered as null, and is
    // primary, so taking the first entry as primary would fail.
    return {{"DP-1", {1920, 1080}, {0, 0}, 1.0, false}, {"", {3840, 2160}, {1920, 0}, 2.0, true}};
  }

  std::optional<PhysicalPosition> cursor_position() const override {
    // A negative x shows that the sign survives on the way to JSON.
    return PhysicalPosition{-5, 7};
  }
};

// For a failed case `resolved` is false and `value` is the whole error text, including the
// "Command <name>: " in front, which the command groups' own messages do not contain.
struct QueryCase {
  std::string command;
  std::string arguments;
  bool resolved;
  nlohmann::json value;
};

void expect_answers(const PluginCommandHandler& handle, const std::string& group,
                    const std::vector<QueryCase>& cases) {
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.command + " " + c.arguments);
    // A new responder for each case, so that the count below is of this call's answers alone.
    RecordingResponder responder;
    const HostCall call{"plugin:" + group + "|" + c.command, c.arguments, kOwnPage, "main", "main"};
    ASSERT_TRUE(handle(c.command, call, {}, {}, responder));
    // Must stop the helper on failure, since the next lines read answers[0]; the remaining cases
    // are then skipped.
    ASSERT_EQ(responder.answers.size(), 1u);
    EXPECT_EQ(responder.answers[0].resolved, c.resolved);
    // Compared as parsed JSON, so key order and spacing do not matter.
    EXPECT_EQ(nlohmann::json::parse(responder.answers[0].json), c.value);
  }
}

// nlohmann reads a list of pairs that each start with a string as an object, so the nested braces
// here build objects and not arrays.
const nlohmann::json kSecondMonitor = {{"name", nullptr},
                                       {"size", {{"width", 3840}, {"height", 2160}}},
                                       {"position", {{"x", 1920}, {"y", 0}}},
                                       {"scale_factor", 2.0}};
const nlohmann::json kFirstMonitor = {{"name", "DP-1"},
                                      {"size", {{"width", 1920}, {"height", 1080}}},
                                      {"position", {{"x", 0}, {"y", 0}}},
                                      {"scale_factor", 1.0}};

// The points probe the monitors' edges: x 1919.5 still belongs to the first monitor, which
// rounding up would break, x 1920 is already on the second, and x -1 is on neither and gives null.
TEST(WindowCommands, AnswerTheCallingWindowsStateOrANamedWindows) {
  expect_answers(
      window_commands(std::make_shared<FakeWindowState>()), "window",
      {
          {"title", "{}", true, "Orvexa"},
          {"title", R"({"label":"about"})", true, "About"},
          {"title", R"({"label":"gone"})", false, "Command title: window gone not found"},
          {"title", R"({"label":7})", false, "Command title: argument label must be a string"},
          {"inner_size", "{}", true, {{"width", 1000}, {"height", 1300}}},
          {"outer_size", "{}", true, {{"width", 1004}, {"height", 1340}}},
          {"inner_position", "{}", true, {{"x", 2002}, {"y", 236}}},
          {"outer_position", "{}", true, {{"x", 2000}, {"y", 200}}},
          {"scale_factor", "{}", true, 2.0},
          {"theme", "{}", true, "dark"},
          {"theme", R"({"label":"about"})", true, "light"},
          {"is_resizable", "{}", true, false},
          {"is_focused", "{}", true, true},
          {"is_maximized", "{}", true, false},
          {"is_visible", R"({"label":"about"})", true, false},
          {"is_closable", "{}", true, true},
          {"get_all_windows", "{}", true, {"main", "about"}},
          {"available_monitors", "{}", true, {kFirstMonitor, kSecondMonitor}},
          {"primary_monitor", "{}", true, kSecondMonitor},
          {"current_monitor", "{}", true, kSecondMonitor},
          {"current_monitor", R"({"label":"about"})", true, kFirstMonitor},
          {"monitor_from_point", R"({"x":1919.5,"y":1079})", true, kFirstMonitor},
          {"monitor_from_point", R"({"x":1920,"y":0})", true, kSecondMonitor},
          {"monitor_from_point", R"({"x":-1,"y":0})", true, nullptr},
          {"monitor_from_point", R"({"x":"1"})", false,
           "Command monitor_from_point: argument x must be a number"},
          {"cursor_position", "{}", true, {{"x", -5}, {"y", 7}}},
      });
}

TEST(WindowCommands, DeclineCommandsThatChangeWindowsOrAreNotOffered) {
  const PluginCommandHandler handle = window_commands(std::make_shared<FakeWindowState>());
  // Besides commands that act on a window, the list has a known name with extra text after it and
  // the empty name, neither of which may match.
  for (const char* command : {"internal_toggle_maximize", "close", "set_size", "start_dragging",
                              "is_closable_maybe", ""}) {
    RecordingResponder responder;
    const HostCall call{std::string("plugin:window|") + command, "{}", kOwnPage, "main", "main"};
    EXPECT_FALSE(handle(command, call, {}, {}, responder)) << command;
    // A declined command must leave the responder alone; returning false after sending an answer
    // would fail here.
    EXPECT_TRUE(responder.answers.empty());
  }
}

// The cases cover the list, the calling web view, one named by label and a label that does not
// exist.
TEST(WebviewCommands, AnswerTheCallingWebviewOrANamedOne) {
  const PluginCommandHandler handle = webview_commands(std::make_shared<FakeWindowState>());
  expect_answers(handle, "webview",
                 {
                     {"get_all_webviews",
                      "{}",
                      true,
                      {{{"label", "main"}, {"window_label", "main"}},
                       {{"label", "about"}, {"window_label", "about"}}}},
                     {"webview_size", "{}", true, {{"width", 1000}, {"height", 1300}}},
                     {"webview_position", R"({"label":"about"})", true, {{"x", 4}, {"y", 8}}},
                     {"webview_size", R"({"label":"gone"})", false,
                      "Command webview_size: webview gone not found"},
                 });
  RecordingResponder responder;
  const HostCall call{"plugin:webview|internal_toggle_devtools", "{}", kOwnPage, "main", "main"};
  // Checked apart from the cases above, because expect_answers requires the handler to accept the
  // command.
  EXPECT_FALSE(handle("internal_toggle_devtools", call, {}, {}, responder));
  EXPECT_TRUE(responder.answers.empty());
}

}  // namespace
}  // namespace orvexa::host
