#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "common/result.h"
#include "host/call/command_router.h"
#include "host/gtk/gtk_object.h"
#include "host/gtk/gtk_window_state.h"
#include "host/gtk/host_window.h"
#include "host/host_app.h"

namespace orvexa::host::gtk {

// The host of one process over GTK: the context, the command groups and plug-ins, the web
// engine's context and the launch's bridge secret. Its windows route every call through the
// access gate to these handlers. It must outlive the windows it opens.
class GtkHost {
 public:
  // Needs an initialised GTK. Registers the built-in groups app, path, window and webview beside
  // the plug-ins. Fails when the bridge secret cannot be made or a plug-in takes a name that is
  // already in use.
  static Result<std::unique_ptr<GtkHost>, std::string> create(HostContext context,
                                                              std::vector<Plugin> plugins,
                                                              ApplicationCommandHandler handler);

  // Opens every configured window, or says why one cannot be opened.
  Result<std::vector<HostWindow>, std::string> open_windows();

  const HostContext& context() const { return context_; }
  const std::string& bridge_secret() const { return secret_; }

 private:
  GtkHost() = default;
  void route(const HostCall& call, CallResponder& responder) const;

  HostContext context_;
  std::shared_ptr<GtkWindowState> window_state_ = std::make_shared<GtkWindowState>();
  PluginHandlers handlers_;  // the built-in groups and the plug-ins, by group name
  std::vector<std::string> page_scripts_;
  ApplicationCommandHandler application_;
  std::string secret_;
  GObjectPtr<WebKitWebContext> web_context_;
  GObjectPtr<GdkPixbuf> icon_;
};

}  // namespace orvexa::host::gtk
