#include "host/gtk/gtk_host.h"

#include "host/groups/builtin_command_groups.h"
#include "host/gtk/bridge_secret.h"
#include "host/gtk/web_context.h"
#include "host/gtk/window_icon_pixbuf.h"

namespace orvexa::host::gtk {

namespace {

using HostResult = Result<std::unique_ptr<GtkHost>, std::string>;

}  // namespace

HostResult GtkHost::create(HostContext context, std::vector<Plugin> plugins,
                           ApplicationCommandHandler handler) {
  auto secret = make_bridge_secret();
  if (!secret) return HostResult::failure(secret.error());

  std::unique_ptr<GtkHost> host(new GtkHost());
  host->handlers_ = builtin_command_groups(context.identity, host->window_state_);
  for (Plugin& plugin : plugins) {
    if (host->handlers_.contains(plugin.name)) {
      return HostResult::failure("the plug-in name \"" + plugin.name + "\" is already in use");
    }
    if (!plugin.page_script.empty()) host->page_scripts_.push_back(std::move(plugin.page_script));
    host->handlers_.emplace(std::move(plugin.name), std::move(plugin.handle));
  }
  host->application_ = std::move(handler);
  host->secret_ = std::move(secret.value().hex);
  host->web_context_ = make_web_context(engine_folders(context.identity.identifier),
                                        context.serve_request, context.texts.language);
  host->icon_ = icon_pixbuf(context.default_icon);
  if (!host->icon_ && !context.default_icon.rgba.empty()) {
    return HostResult::failure("the window icon's pixels do not match its size");
  }
  host->context_ = std::move(context);
  return HostResult::success(std::move(host));
}

void GtkHost::route(const HostCall& call, CallResponder& responder) const {
  route_call(call, context_.permissions, handlers_, application_, responder);
}

Result<std::vector<HostWindow>, std::string> GtkHost::open_windows() {
  using WindowsResult = Result<std::vector<HostWindow>, std::string>;
  std::vector<HostWindow> windows;
  for (const WindowConfig& config : context_.windows) {
    HostWindowSetup setup{.config = &config,
                          .context = web_context_.get(),
                          .icon = icon_.get(),
                          .icon_name = context_.identity.identifier,
                          .secret = secret_,
                          .texts = &context_.texts,
                          .page_scripts = page_scripts_,
                          .dispatch = [this](const HostCall& call, CallResponder& responder) {
                            route(call, responder);
                          }};
    auto opened = open_host_window(setup);
    if (!opened) return WindowsResult::failure(opened.error());
    window_state_->add(config, opened.value());
    windows.push_back(opened.value());
  }
  return WindowsResult::success(std::move(windows));
}

}  // namespace orvexa::host::gtk
