/*
 * Answers path commands: the handler checks the name, parses the JSON arguments, works out a text
 * or a bool and sends one answer. Errors come back as values, so a bad argument ends the command
 * before any path work. The identifier and the environment are held by the handler from its
 * creation, so "resolve" uses the current directory recorded then, not a later one.
 */
#include "host/groups/path_commands.h"

#include <nlohmann/json.hpp>

#include "host/call/call_arguments.h"
#include "host/call/command_answer.h"
#include "host/groups/path_text.h"

namespace orvexa::host {

namespace {

using PathAnswer = CommandAnswer;

PathAnswer text_answer(std::string text) { return PathAnswer::success(std::move(text)); }

// Turns a reader's error into the command's answer; for use only when the argument holds no value.
template <class T>
PathAnswer failed(const ArgumentResult<T>& argument) {
  return PathAnswer::failure(argument.error());
}

PathAnswer resolve_directory(const nlohmann::json& arguments, const PathEnvironment& environment,
                             std::string_view identifier) {
  auto kind = string_argument(arguments, "directory");
  if (!kind) return failed(kind);
  auto below = optional_string_argument(arguments, "path");
  if (!below) return failed(below);
  const auto folder = directory_of_kind(kind.value(), environment, identifier);
  if (!folder) {
    return PathAnswer::failure({"unknown or unavailable directory kind " + kind.value()});
  }
  // An absent or empty path gives the folder as it stands, without passing through join.
  if (!below.value() || below.value()->empty()) return text_answer(*folder);
  return text_answer(native_path::join({*folder, *below.value()}));
}

// These names must match the ones answer_path_command handles. A name added only here would end in
// its last line and be answered as is_absolute; one added only there would not be reached.
bool is_path_command(std::string_view command) {
  constexpr std::string_view names[] = {"basename", "dirname",   "extname", "is_absolute",
                                        "join",     "normalize", "resolve", "resolve_directory"};
  for (const std::string_view name : names) {
    if (command == name) return true;
  }
  return false;
}

PathAnswer answer_path_command(std::string_view command, const nlohmann::json& arguments,
                               const PathEnvironment& environment, std::string_view identifier) {
  if (command == "join" || command == "resolve") {
    auto parts = string_list_argument(arguments, "paths");
    if (!parts) return failed(parts);
    return text_answer(command == "join"
                           ? native_path::join(parts.value())
                           : native_path::resolve(parts.value(), environment.current_directory));
  }
  if (command == "resolve_directory") return resolve_directory(arguments, environment, identifier);
  // From here on the commands share one required "path", so it is read once for all of them.
  auto path = string_argument(arguments, "path");
  if (!path) return failed(path);
  if (command == "basename") {
    auto suffix = optional_string_argument(arguments, "ext");
    if (!suffix) return failed(suffix);
    return text_answer(native_path::basename(path.value(), suffix.value().value_or("")));
  }
  if (command == "dirname") return text_answer(native_path::dirname(path.value()));
  if (command == "extname") return text_answer(native_path::extname(path.value()));
  if (command == "normalize") return text_answer(native_path::normalize(path.value()));
  // Only is_absolute is left at this point, because is_path_command let no other name through.
  return PathAnswer::success(native_path::is_absolute(path.value()));
}

}  // namespace

PluginCommandHandler path_commands(std::string identifier, PathEnvironment environment) {
  return [identifier = std::move(identifier), environment = std::move(environment)](
             std::string_view command, const HostCall& call,
             const std::vector<CommandGrant>& /*grants*/, const PermissionTable& /*permissions*/,
             CallResponder& responder) {
    // False, with nothing sent, leaves the command to the caller. Past this line one answer goes
    // out and the result is true, even when that answer is a failure.
    if (!is_path_command(command)) return false;
    auto arguments = parse_arguments_object(call.arguments_json);
    auto answer = arguments
                      ? answer_path_command(command, arguments.value(), environment, identifier)
                      : PathAnswer::failure(arguments.error());
    send_answer(command, answer, responder);
    return true;
  };
}

}  // namespace orvexa::host
