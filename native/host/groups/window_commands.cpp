/*
 * Answers read-only window and desktop queries from a shared WindowState. The handler accepts a
 * command when is_window_query or is_desktop_query knows its name, parses the arguments and passes
 * both to answer_window_command. That tries desktop_query first and otherwise looks up one window
 * and lets window_query pick the value. The name lists and the branches that answer them are
 * separate, so a new query has to be added to both, except for flags, which share one table.
 */
#include "host/groups/window_commands.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "host/call/call_arguments.h"
#include "host/call/command_answer.h"
#include "host/groups/monitor_lookup.h"
#include "host/groups/window_json.h"

namespace orvexa::host {

namespace {

using Answer = CommandAnswer;

// Ties a command name to the WindowFlags member it reports, so that one loop can answer each flag
// query.
struct FlagQuery {
  std::string_view command;
  bool WindowFlags::*flag;
};

// Read by is_window_query to accept a command and by window_query to answer it; a new flag needs
// just one row here.
constexpr FlagQuery kFlagQueries[] = {
    {"is_always_on_top", &WindowFlags::always_on_top},
    {"is_closable", &WindowFlags::closable},
    {"is_decorated", &WindowFlags::decorated},
    {"is_enabled", &WindowFlags::enabled},
    {"is_focused", &WindowFlags::focused},
    {"is_fullscreen", &WindowFlags::fullscreen},
    {"is_maximizable", &WindowFlags::maximizable},
    {"is_maximized", &WindowFlags::maximized},
    {"is_minimizable", &WindowFlags::minimizable},
    {"is_minimized", &WindowFlags::minimized},
    {"is_resizable", &WindowFlags::resizable},
    {"is_visible", &WindowFlags::visible},
};

// The answer of a query about one window; `command` is one that is_window_query knows.
nlohmann::json window_query(std::string_view command, const WindowFacts& window,
                            const WindowState& state) {
  if (command == "title") return window.title;
  if (command == "inner_size") return size_json(window.inner_size);
  if (command == "outer_size") return size_json(window.outer_size);
  if (command == "inner_position") return position_json(window.inner_position);
  if (command == "outer_position") return position_json(window.outer_position);
  if (command == "scale_factor") return window.scale_factor;
  if (command == "theme") return window.theme == Theme::dark ? "dark" : "light";
  if (command == "current_monitor")
    return monitor_json(monitor_of_window(state.monitors(), window));
  for (const FlagQuery& query : kFlagQueries) {
    // The member pointer picks the field: "is_closable" reads window.flags.closable.
    if (command == query.command) return window.flags.*(query.flag);
  }
  // Reached only by a name that is_window_query accepts but no branch above answers; the page
  // would then get a successful null.
  return nullptr;
}

// Compares whole names, so "is_closable_maybe" is not taken for "is_closable".
bool is_window_query(std::string_view command) {
  constexpr std::string_view names[] = {"title",          "inner_size",     "outer_size",
                                        "inner_position", "outer_position", "scale_factor",
                                        "theme",          "current_monitor"};
  for (const std::string_view name : names) {
    if (command == name) return true;
  }
  for (const FlagQuery& query : kFlagQueries) {
    if (command == query.command) return true;
  }
  return false;
}

// These names must match the branches of desktop_query. A name listed only here would fall through
// to the window lookup, and one with only a branch would be declined before reaching it.
bool is_desktop_query(std::string_view command) {
  constexpr std::string_view names[] = {"get_all_windows", "available_monitors", "primary_monitor",
                                        "cursor_position", "monitor_from_point"};
  for (const std::string_view name : names) {
    if (command == name) return true;
  }
  return false;
}

// Queries that need no particular window, or nothing when the group has no such query.
std::optional<Answer> desktop_query(std::string_view command, const nlohmann::json& arguments,
                                    const WindowState& state) {
  if (command == "get_all_windows") return Answer::success(state.window_labels());
  if (command == "available_monitors") {
    // Starts as an array, so that an empty monitor list is answered with [] and not null.
    nlohmann::json monitors = nlohmann::json::array();
    for (const MonitorInfo& monitor : state.monitors()) monitors.push_back(monitor_json(monitor));
    return Answer::success(std::move(monitors));
  }
  if (command == "primary_monitor") {
    return Answer::success(monitor_json(primary_monitor(state.monitors())));
  }
  if (command == "cursor_position") {
    const auto position = state.cursor_position();
    // An unknown position is a failure and not null, unlike a missing monitor, which monitor_json
    // turns into a successful null.
    if (!position) return Answer::failure({"the pointer's position is not known"});
    return Answer::success(position_json(*position));
  }
  if (command == "monitor_from_point") {
    // Both coordinates are required, and x is checked first, so when both are wrong the error
    // names x.
    auto x = number_argument(arguments, "x");
    if (!x) return Answer::failure(x.error());
    auto y = number_argument(arguments, "y");
    if (!y) return Answer::failure(y.error());
    return Answer::success(monitor_json(monitor_at(state.monitors(), x.value(), y.value())));
  }
  return std::nullopt;
}

Answer answer_window_command(std::string_view command, const HostCall& call,
                             const nlohmann::json& arguments, const WindowState& state) {
  // Desktop queries come first because they need no window: get_all_windows succeeds even when
  // `label` is of the wrong type or names no window.
  if (auto answer = desktop_query(command, arguments, state)) return std::move(*answer);
  auto named = optional_string_argument(arguments, "label");
  if (!named) return Answer::failure(named.error());
  // Without a `label` the query is about the window the call came from.
  const std::string label = named.value().value_or(call.window_label);
  const auto window = state.window(label);
  if (!window) return Answer::failure({"window " + label + " not found"});
  return Answer::success(window_query(command, *window, state));
}

}  // namespace

PluginCommandHandler window_commands(std::shared_ptr<const WindowState> state) {
  return
      [state = std::move(state)](std::string_view command, const HostCall& call,
                                 const std::vector<CommandGrant>& /*grants*/,
                                 const PermissionTable& /*permissions*/, CallResponder& responder) {
        // Declining happens before anything is parsed or sent, so the responder is untouched when
        // this returns false.
        if (!is_window_query(command) && !is_desktop_query(command)) return false;

        // From here on the command is handled: bad arguments and unknown windows are sent as
        // failures, and the handler still returns true.
        auto arguments = parse_arguments_object(call.arguments_json);
        const Answer answer = arguments
                                  ? answer_window_command(command, call, arguments.value(), *state)
                                  : Answer::failure(arguments.error());
        send_answer(command, answer, responder);
        return true;
      };
}

}  // namespace orvexa::host
