/*
 * Answers the web-view queries from a shared WindowState. The handler first decides by name
 * whether the command is its own; if so it parses the arguments, lets answer_webview_command build
 * the answer and sends it through the responder. Returning false means that nothing was sent.
 */
#include "host/groups/webview_commands.h"

#include <nlohmann/json.hpp>

#include "host/call/call_arguments.h"
#include "host/call/command_answer.h"
#include "host/groups/window_json.h"

namespace orvexa::host {

namespace {

using Answer = CommandAnswer;

Answer answer_webview_command(std::string_view command, const HostCall& call,
                              const nlohmann::json& arguments, const WindowState& state) {
  const std::vector<WebviewFacts> webviews = state.webviews();
  if (command == "get_all_webviews") {
    // Set up as an array so that having no web views gives [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const WebviewFacts& webview : webviews) {
      list.push_back({{"label", webview.label}, {"window_label", webview.window_label}});
    }
    return Answer::success(std::move(list));
  }
  auto named = optional_string_argument(arguments, "label");
  if (!named) return Answer::failure(named.error());
  const std::string label = named.value().value_or(call.webview_label);
  for (const WebviewFacts& webview : webviews) {
    if (webview.label != label) continue;
    // The handler lets three names through and the list is answered above, so anything but
    // webview_position is webview_size here.
    return Answer::success(command == "webview_position" ? position_json(webview.position)
                                                         : size_json(webview.size));
  }
  return Answer::failure({"webview " + label + " not found"});
}

}  // namespace

PluginCommandHandler webview_commands(std::shared_ptr<const WindowState> state) {
  return
      [state = std::move(state)](std::string_view command, const HostCall& call,
                                 const std::vector<CommandGrant>& /*grants*/,
                                 const PermissionTable& /*permissions*/, CallResponder& responder) {
        if (command != "get_all_webviews" && command != "webview_position" &&
            command != "webview_size") {
          return false;
        }
        auto arguments = parse_arguments_object(call.arguments_json);
        // Arguments that do not parse still count as handled: the caller gets a failure, even for
        // get_all_webviews, which reads none of them.
        const Answer answer = arguments
                                  ? answer_webview_command(command, call, arguments.value(), *state)
                                  : Answer::failure(arguments.error());
        send_answer(command, answer, responder);
        return true;
      };
}

}  // namespace orvexa::host
