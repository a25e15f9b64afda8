#include "page_script.h"

#include <optional>

#include "main_loop.h"

namespace orvexa::e2e {

namespace {

struct Pending {
  std::optional<Result<nlohmann::json, std::string>> outcome;
};

void on_finished(GObject* source, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                          result, &error);
  if (value == nullptr) {
    pending->outcome = Result<nlohmann::json, std::string>::failure(
        error != nullptr ? error->message : "the script failed");
    if (error != nullptr) g_error_free(error);
    return;
  }
  // The body returns JSON text, so that any value comes back the same way.
  char* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  if (text == nullptr) {
    pending->outcome = Result<nlohmann::json, std::string>::failure("the script gave no JSON text");
  } else {
    pending->outcome =
        Result<nlohmann::json, std::string>::success(nlohmann::json::parse(text, nullptr, false));
    g_free(text);
  }
  g_object_unref(value);
}

}  // namespace

Result<nlohmann::json, std::string> run_page_script(WebKitWebView* view, const std::string& body,
                                                    std::chrono::milliseconds timeout) {
  const std::string wrapped = "const result = await (async () => {\n" + body +
                              "\n})();\n"
                              "return JSON.stringify(result === undefined ? null : result);";
  // The pending record outlives a timed-out call: the engine may still finish it later.
  auto* pending = new Pending();
  webkit_web_view_call_async_javascript_function(view, wrapped.c_str(), -1, nullptr, nullptr,
                                                 nullptr, nullptr, on_finished, pending);
  if (!run_loop_until([&] { return pending->outcome.has_value(); }, timeout)) {
    return Result<nlohmann::json, std::string>::failure("the script did not finish in time");
  }
  auto outcome = std::move(*pending->outcome);
  delete pending;
  return outcome;
}

nlohmann::json invoke_from_page(WebKitWebView* view, const std::string& command,
                                const nlohmann::json& args) {
  const std::string body =
      "try {\n  return {ok: true, value: await window.__ORVEXA_HOST__.invoke(" +
      nlohmann::json(command).dump() + ", " + args.dump() +
      ")};\n} catch (error) {\n"
      "  return {ok: false, error: error instanceof Error ? "
      "{name: error.name, message: error.message} : error};\n}";
  auto settled = run_page_script(view, body);
  if (!settled) return {{"script_error", settled.error()}};
  return settled.value();
}

bool wait_for_page(WebKitWebView* view, const std::string& expression,
                   std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    auto truthy = run_page_script(view, "return Boolean(" + expression + ");");
    if (truthy && truthy.value() == true) return true;
    run_loop_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace orvexa::e2e
