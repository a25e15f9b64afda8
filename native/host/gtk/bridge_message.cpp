#include "host/gtk/bridge_message.h"

#include "host/bridge_secret_text.h"
#include "host/call/command_router.h"
#include "host/gtk/gtk_object.h"

namespace orvexa::host::gtk {

namespace {

using MessageResult = Result<BridgeMessage, std::string>;

MessageResult refuse(std::string_view why) {
  return MessageResult::failure("Malformed command bridge message: " + std::string(why));
}

bool is_plain_object(JSCValue* value) {
  return jsc_value_is_object(value) && !jsc_value_is_array(value) && !jsc_value_is_function(value);
}

// A string property's text, or nothing when the property is missing or not a string.
bool read_string_property(JSCValue* object, const char* name, std::string& text) {
  GObjectPtr<JSCValue> value = adopt_object(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return false;
  GCharPtr chars(jsc_value_to_string(value.get()));
  if (!chars) return false;
  text = chars.get();
  return true;
}

MessageResult read_checked(JSCValue* message, std::string_view secret) {
  if (!is_plain_object(message)) return refuse("not an object");

  std::string given_secret;
  if (!read_string_property(message, "secret", given_secret) ||
      !same_secret(given_secret, secret)) {
    return MessageResult::failure("Command bridge refused a call from outside the application");
  }

  BridgeMessage result;
  if (!read_string_property(message, "command", result.command) || result.command.empty()) {
    return refuse("no command name");
  }
  if (result.command.size() > max_command_name_bytes) return refuse("the command name is too long");

  GObjectPtr<JSCValue> args = adopt_object(jsc_value_object_get_property(message, "args"));
  if (!args || jsc_value_is_undefined(args.get())) {
    result.arguments_json = "{}";
    return MessageResult::success(std::move(result));
  }
  if (!is_plain_object(args.get())) return refuse("the arguments are not an object");
  GCharPtr json(jsc_value_to_json(args.get(), 0));
  if (!json) return refuse("the arguments cannot be written as JSON");
  result.arguments_json = json.get();
  if (result.arguments_json.size() > max_arguments_bytes) {
    return refuse("the arguments are larger than 1 MiB");
  }
  return MessageResult::success(std::move(result));
}

}  // namespace

Result<BridgeMessage, std::string> read_bridge_message(JSCValue* message, std::string_view secret) {
  if (message == nullptr) return refuse("not an object");
  MessageResult result = read_checked(message, secret);
  // A getter that throws, or arguments JSON cannot hold (a cycle), leave an exception in the
  // page's context; it is ours to clear, the page never sees it.
  jsc_context_clear_exception(jsc_value_get_context(message));
  return result;
}

}  // namespace orvexa::host::gtk
