/*
 * Turns the JSON text of a call into a parsed object and reads single fields out of it by key.
 * parse_arguments_object comes first; the readers then look a key up in its result, check the JSON
 * type and copy the value out. Failures travel back as ArgumentError values, so a missing or
 * mistyped field is reported to the caller rather than thrown.
 */
#include "host/call/call_arguments.h"

namespace orvexa::host {

namespace {

template <class T>
ArgumentResult<T> argument_error(std::string message) {
  return ArgumentResult<T>::failure(ArgumentError{std::move(message)});
}

}  // namespace

ArgumentResult<nlohmann::json> parse_arguments_object(std::string_view json_text) {
  // With exceptions turned off, bad text gives a discarded value that the next check catches. The
  // whole text must be one value, so "{} {}" is discarded too.
  nlohmann::json parsed = nlohmann::json::parse(json_text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    return argument_error<nlohmann::json>("the arguments are not a JSON object");
  }
  return ArgumentResult<nlohmann::json>::success(std::move(parsed));
}

ArgumentResult<std::string> string_argument(const nlohmann::json& arguments, const char* key) {
  // On a value that is not an object, find gives end(), so that case also reads as a missing
  // argument.
  const auto found = arguments.find(key);
  if (found == arguments.end())
    return argument_error<std::string>(std::string("missing argument ") + key);
  if (!found->is_string()) {
    return argument_error<std::string>(std::string("argument ") + key + " must be a string");
  }
  return ArgumentResult<std::string>::success(found->get<std::string>());
}

ArgumentResult<std::optional<std::string>> optional_string_argument(const nlohmann::json& arguments,
                                                                    const char* key) {
  using Outcome = ArgumentResult<std::optional<std::string>>;
  const auto found = arguments.find(key);
  // Absent and null both succeed with an empty optional, while "" counts as a present value.
  if (found == arguments.end() || found->is_null()) return Outcome::success(std::nullopt);
  if (!found->is_string()) {
    return argument_error<std::optional<std::string>>(std::string("argument ") + key +
                                                      " must be a string");
  }
  return Outcome::success(found->get<std::string>());
}

ArgumentResult<std::vector<std::string>> string_list_argument(const nlohmann::json& arguments,
                                                              const char* key) {
  using List = std::vector<std::string>;
  const auto found = arguments.find(key);
  if (found == arguments.end()) return argument_error<List>(std::string("missing argument ") + key);
  // Shared by two failures: a value that is no array, such as 1, and an array with a wrong item,
  // such as ["a", 1].
  const std::string mistyped = std::string("argument ") + key + " must be an array of strings";
  if (!found->is_array()) return argument_error<List>(mistyped);
  List list;
  list.reserve(found->size());
  for (const nlohmann::json& item : *found) {
    // One wrong item fails the whole list, so a caller never gets part of it. An empty array
    // succeeds with an empty list.
    if (!item.is_string()) return argument_error<List>(mistyped);
    list.push_back(item.get<std::string>());
  }
  return ArgumentResult<List>::success(std::move(list));
}

ArgumentResult<double> number_argument(const nlohmann::json& arguments, const char* key) {
  const auto found = arguments.find(key);
  if (found == arguments.end())
    return argument_error<double>(std::string("missing argument ") + key);
  // Integers pass as well, so 3 is read as 3.0, but the string "3" is refused.
  if (!found->is_number()) {
    return argument_error<double>(std::string("argument ") + key + " must be a number");
  }
  return ArgumentResult<double>::success(found->get<double>());
}

}  // namespace orvexa::host
