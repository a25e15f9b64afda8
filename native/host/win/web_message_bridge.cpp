#include "host/win/web_message_bridge.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "host/application_origin.h"
#include "host/bridge_secret_text.h"
#include "host/call/command_router.h"
#include "host/call/json_text.h"
#include "host/call/url_origin.h"
#include "host/win/co_task_text.h"

namespace orvexa::host::win {

namespace {

using nlohmann::json;

bool is_hex_quad(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return false;
  for (std::size_t i = at; i < at + 4; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

unsigned quad_value(std::string_view text, std::size_t at) {
  return static_cast<unsigned>(std::stoul(std::string(text.substr(at, 4)), nullptr, 16));
}

// The page's JSON writer escapes a string cut inside a surrogate pair as a lone "\udXXX",
// which is valid JSON but no Unicode text; the parser refuses it. Each lone one becomes
// U+FFFD, as the page would show it. Backslashes stand only inside strings in JSON, so the
// escapes can be found without tracking where strings begin.
std::string with_lone_surrogates_replaced(std::string text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '\\') continue;
    if (text[i + 1] != 'u' || !is_hex_quad(text, i + 2)) {
      ++i;  // a two-character escape
      continue;
    }
    const unsigned unit = quad_value(text, i + 2);
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 11 < text.size() && text.compare(i + 6, 2, "\\u") == 0 &&
        is_hex_quad(text, i + 8)) {
      const unsigned next = quad_value(text, i + 8);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        i += 11;  // a whole pair
        continue;
      }
    }
    if (high || low) text.replace(i + 2, 4, "fffd");
    i += 5;
  }
  return text;
}

std::string malformed(std::string_view why) {
  return json_string("Malformed command bridge message: " + std::string(why));
}

// Posts the one answer of a call to the page that made it.
class PostedAnswer final : public CallResponder {
 public:
  PostedAnswer(ICoreWebView2* sender, std::int64_t id) : sender_(sender), id_(id) {}
  PostedAnswer(const PostedAnswer&) = delete;
  PostedAnswer& operator=(const PostedAnswer&) = delete;
  ~PostedAnswer() override {
    if (!answered_) reject(json_string("The command was not answered"));
  }

  void resolve(std::string json_text) override { post(true, json_text); }
  void reject(std::string json_value) override { post(false, json_value); }

 private:
  void post(bool ok, const std::string& value) {
    if (answered_) return;
    answered_ = true;
    const bool valid = json::accept(value);
    std::string reply = "{\"id\":" + std::to_string(id_) + ",\"ok\":" +
                        (ok && valid ? "true,\"value\":" : "false,\"error\":");
    reply += valid ? value : json_string("The command's answer is not valid JSON");
    reply += "}";
    auto wide = platform::to_wide(reply);
    if (wide && sender_ != nullptr) sender_->PostWebMessageAsJson(wide.value().c_str());
  }

  ICoreWebView2* sender_;
  std::int64_t id_;
  bool answered_ = false;
};

// The call in a message, or the text it is refused with.
Result<HostCall, std::string> read_call(const json& message, const WebMessageBridge& bridge) {
  using CallResult = Result<HostCall, std::string>;
  const auto secret = message.find("secret");
  if (secret == message.end() || !secret->is_string() ||
      !same_secret(secret->get_ref<const std::string&>(), bridge.secret)) {
    return CallResult::failure(
        json_string("Command bridge refused a call from outside the application"));
  }
  const auto command = message.find("command");
  if (command == message.end() || !command->is_string() || command->get_ref<const std::string&>().empty()) {
    return CallResult::failure(malformed("no command name"));
  }
  if (command->get_ref<const std::string&>().size() > max_command_name_bytes) {
    return CallResult::failure(malformed("the command name is too long"));
  }
  HostCall call{.command = command->get<std::string>(),
                .arguments_json = "{}",
                .page_url = {},
                .window_label = bridge.window_label,
                .webview_label = bridge.webview_label};
  const auto args = message.find("args");
  if (args != message.end()) {
    if (!args->is_object()) return CallResult::failure(malformed("the arguments are not an object"));
    call.arguments_json = args->dump(-1, ' ', false, json::error_handler_t::replace);
  }
  return CallResult::success(std::move(call));
}

}  // namespace

HRESULT handle_web_message(ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* message,
                           const WebMessageBridge& bridge) {
  if (sender == nullptr || message == nullptr) return S_OK;
  // Only the application's own page may call; anything else is not answered at all.
  CoTaskText source;
  if (FAILED(message->get_Source(source.put()))) return S_OK;
  std::string page_url = source.utf8();
  if (!lies_on_origin(page_url, application_origin)) return S_OK;

  CoTaskText text;
  if (FAILED(message->get_WebMessageAsJson(text.put()))) return S_OK;
  const json parsed = json::parse(with_lone_surrogates_replaced(text.utf8()), nullptr, false);
  // Without a call id there is no call to answer.
  if (parsed.is_discarded() || !parsed.is_object()) return S_OK;
  const auto id = parsed.find("id");
  if (id == parsed.end() || !id->is_number_integer()) return S_OK;

  PostedAnswer answer(sender, id->get<std::int64_t>());
  auto call = read_call(parsed, bridge);
  if (!call) {
    answer.reject(call.error());
    return S_OK;
  }
  call.value().page_url = std::move(page_url);
  if (bridge.dispatch) bridge.dispatch(call.value(), answer);
  return S_OK;
}

}  // namespace orvexa::host::win
