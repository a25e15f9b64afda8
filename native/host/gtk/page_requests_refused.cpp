#include "host/gtk/page_requests_refused.h"

namespace orvexa::host::gtk {

namespace {

gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

// Handled, so the engine leaves the window as it is.
gboolean on_enter_fullscreen(WebKitWebView*, gpointer) { return TRUE; }

}  // namespace

void refuse_page_requests(WebKitWebView* view) {
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
  g_signal_connect(view, "enter-fullscreen", G_CALLBACK(on_enter_fullscreen), nullptr);
}

}  // namespace orvexa::host::gtk
