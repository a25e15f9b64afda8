#include "host/gtk/command_bridge.h"

#include <string_view>

#include "host/application_origin.h"
#include "host/call/json_text.h"
#include "host/gtk/bridge_message.h"
#include "host/gtk/bridge_responder.h"
#include "host/gtk/bridge_script.h"
#include "host/gtk/gtk_object.h"

namespace orvexa::host::gtk {

namespace {

struct BridgeState {
  CommandBridgeSetup setup;
  WebKitWebView* view;  // not owned: the state lives inside the view's user content manager
};

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* state = static_cast<BridgeState*>(data);
  BridgeResponder responder(reply, jsc_value_get_context(message));
  auto checked = read_bridge_message(message, state->setup.secret);
  if (!checked) {
    responder.reject(json_string(checked.error()));
    return TRUE;
  }
  const char* uri = webkit_web_view_get_uri(state->view);
  const HostCall call{.command = std::move(checked.value().command),
                      .arguments_json = std::move(checked.value().arguments_json),
                      .page_url = uri != nullptr ? uri : "",
                      .window_label = state->setup.window_label,
                      .webview_label = state->setup.webview_label};
  state->setup.dispatch(call, responder);
  return TRUE;
}

void add_top_frame_script(WebKitUserContentManager* manager, const std::string& source) {
  // Only pages of the application origin get the script, and with it the secret.
  const std::string origin_pattern = page_script_pattern(application_origin);
  const gchar* const allow_list[] = {origin_pattern.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

}  // namespace

std::string page_script_pattern(std::string_view origin) {
  const std::size_t authority = origin.find("://");
  const std::size_t port =
      authority == std::string_view::npos ? authority : origin.find(':', authority + 3);
  return std::string(origin.substr(0, port)) + "/*";
}

void install_command_bridge(WebKitWebView* view, CommandBridgeSetup setup) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  add_top_frame_script(manager, bridge_script(setup.secret, setup.language));
  webkit_user_content_manager_register_script_message_handler_with_reply(
      manager, bridge_handler_name, nullptr);
  auto* state = new BridgeState{std::move(setup), view};
  const std::string signal =
      std::string("script-message-with-reply-received::") + bridge_handler_name;
  g_signal_connect_data(
      manager, signal.c_str(), G_CALLBACK(on_message), state,
      [](gpointer data, GClosure*) { delete static_cast<BridgeState*>(data); }, G_CONNECT_DEFAULT);
}

void inject_page_script(WebKitWebView* view, const std::string& source) {
  if (source.empty()) return;
  add_top_frame_script(webkit_web_view_get_user_content_manager(view), source);
}

}  // namespace orvexa::host::gtk
