#pragma once

#include <WebView2.h>

#include <functional>
#include <string>

#include "host/host_call.h"

namespace orvexa::host::win {

// What the bridge of one web view needs: the launch's secret, the page's language, the labels it
// reports for calls, and where a checked call goes (the gate and router).
struct WebMessageBridge {
  std::string secret;
  std::string language;  // BCP 47
  std::string window_label = "main";
  std::string webview_label = "main";
  std::function<void(const HostCall&, CallResponder&)> dispatch;
};

// Handles one WebMessageReceived event. A message from a page on the application origin that
// carries the secret, a call id, a command name and an arguments object goes to `dispatch`; its
// one answer is posted back to the sender as JSON ({"id", "ok", "value" | "error"}). A message
// from another source is dropped unanswered; a malformed one or one with a wrong secret reaches
// no handler and, when it has an id, gets an error answer.
HRESULT handle_web_message(ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* message,
                           const WebMessageBridge& bridge);

// The page-side script, injected at document creation: defines window.__ORVEXA_HOST__.invoke
// and .language on the application origin's top frame only.
std::wstring web_message_bridge_script(const std::string& secret, const std::string& language);

}  // namespace orvexa::host::win
