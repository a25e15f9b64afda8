/*
 * Turns one opener command from a page into at most one call on the SystemOpener and one answer to
 * the responder. The arguments are parsed first, then an address is held against the permission
 * table's URL scope, and only after that does the opener see the text; its outcome becomes null or
 * a JSON string with the reason. A command that is not the plug-in's own returns false and leaves
 * the responder untouched.
 */
#include "host/opener/opener_plugin.h"

#include "host/call/call_arguments.h"
#include "host/call/json_text.h"
#include "host/opener/opener_page_script.h"
#include "host/call/url_scope.h"

namespace orvexa::host {

namespace {

void answer(const OpenOutcome& outcome, CallResponder& responder) {
  if (outcome) {
    responder.resolve("null");
  } else {
    responder.reject(json_string(outcome.error()));
  }
}

// Reads the one string argument of an opener command; a named program to open with is not
// offered, so `with` must be absent.
ArgumentResult<std::string> target_argument(const nlohmann::json& arguments, const char* key) {
  auto with = optional_string_argument(arguments, "with");
  // `with` is looked at before the key, so arguments that name a program and also lack the address
  // report the named program.
  if (!with) return ArgumentResult<std::string>::failure(with.error());
  if (with.value()) {
    return ArgumentResult<std::string>::failure({"opening with a named program is not supported"});
  }
  return string_argument(arguments, key);
}

bool handle_opener_command(SystemOpener& opener, std::string_view command, const HostCall& call,
                           const PermissionTable& permissions, CallResponder& responder) {
  // Stays null only on the path that returns false, so the argument reader below gets a real name.
  const char* key = nullptr;
  if (command == "open_url") {
    key = "url";
  } else if (command == "open_path" || command == "reveal_item_in_dir") {
    key = "path";
  } else {
    return false;
  }
  auto arguments = parse_arguments_object(call.arguments_json);
  auto target = arguments ? target_argument(arguments.value(), key)
                          : ArgumentResult<std::string>::failure(arguments.error());
  // A rejected command still returns true: the result says whether the command belongs here, not
  // whether it succeeded.
  if (!target) {
    responder.reject(
        json_string("Command " + std::string(command) + ": " + target.error().message));
    return true;
  }
  const std::string& value = target.value();
  if (command == "open_url") {
    // This has to come before the call below, since the opener is handed only the address and
    // knows nothing of the permission table.
    if (!url_in_scope(permissions.opener_url_scope, value)) {
      responder.reject(json_string("Not allowed to open url " + value));
      return true;
    }
    answer(opener.open_url(value), responder);
  } else if (command == "open_path") {
    answer(opener.open_path(value), responder);
  } else {
    answer(opener.reveal_item_in_dir(value), responder);
  }
  return true;
}

}  // namespace

Plugin opener_plugin(std::shared_ptr<SystemOpener> opener) {
  Plugin plugin;
  plugin.name = "opener";
  plugin.page_script = std::string(opener_page_script());
  // The handler keeps its own share of the opener, which therefore lives as long as the plug-in
  // does. The pointer must not be null, because each known command with usable arguments may
  // dereference it.
  plugin.handle = [opener = std::move(opener)](std::string_view command, const HostCall& call,
                                               const std::vector<CommandGrant>& /*grants*/,
                                               const PermissionTable& permissions,
                                               CallResponder& responder) {
    return handle_opener_command(*opener, command, call, permissions, responder);
  };
  return plugin;
}

Plugin opener_plugin() { return opener_plugin(system_opener()); }

}  // namespace orvexa::host
