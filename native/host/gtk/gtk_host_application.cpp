#include "host/gtk/gtk_host_application.h"

#include <gtk/gtk.h>

#include <cstdlib>

#include "host/gtk/gtk_host.h"
#include "host/gtk/page_event_relay.h"
#include "host/gtk/portal_colour_scheme.h"
#include "host/host_backend.h"
#include "platform/fatal_error.h"

namespace orvexa::host::gtk {

namespace {

constexpr std::string_view setup_failure = "Failed to setup app: ";

std::string display_failure() {
  const char* name = gdk_get_display_arg_name();
  if (name == nullptr) name = g_getenv("DISPLAY");
  return "cannot open display: " + std::string(name != nullptr ? name : "");
}

// Ends the loop when the last of the application's windows is gone.
void on_window_destroyed(GtkWidget*, gpointer data) {
  auto* open_windows = static_cast<std::size_t*>(data);
  if (--*open_windows == 0) gtk_main_quit();
}

}  // namespace

GtkHostApplication::GtkHostApplication(HostContext context, std::vector<Plugin> plugins,
                                       ApplicationCommandHandler handler,
                                       std::vector<PageEventSource> event_sources)
    : context_(std::move(context)),
      plugins_(std::move(plugins)),
      handler_(std::move(handler)),
      event_sources_(std::move(event_sources)) {}

void GtkHostApplication::run() {
  // The identifier names the application to the desktop: GTK gives the program name as the
  // Wayland app id and the X11 class, which shells match to the desktop entry of that name.
  const std::string& identifier = context_.identity.identifier;
  g_set_prgname(identifier.c_str());
  // Command-line arguments are the program's to ignore, so GTK does not see them either.
  if (!gtk_init_check(nullptr, nullptr)) {
    platform::fatal_error(std::string(setup_failure) + display_failure());
  }
  gdk_set_program_class(identifier.c_str());
  // Before the window opens, so that the page paints in the desktop's scheme from the start.
  const auto colour_scheme = PortalColourSchemeFollower::start(gtk_settings_get_default());
  auto host = GtkHost::create(std::move(context_), std::move(plugins_), std::move(handler_));
  if (!host) platform::fatal_error(std::string(setup_failure) + host.error());
  auto windows = host.value()->open_windows();
  if (!windows) platform::fatal_error(std::string(setup_failure) + windows.error());

  std::size_t open_windows = windows.value().size();
  auto relay = PageEventRelay::start(std::move(event_sources_), windows.value(),
                                     host.value()->bridge_secret());
  // The watches stop as the first window goes, before anything of it is torn down.
  auto stop_relay = +[](GtkWidget*, gpointer data) {
    static_cast<std::unique_ptr<PageEventRelay>*>(data)->reset();
  };
  for (const HostWindow& window : windows.value()) {
    g_signal_connect(window.window, "destroy", G_CALLBACK(stop_relay), &relay);
    g_signal_connect(window.window, "destroy", G_CALLBACK(on_window_destroyed), &open_windows);
  }
  if (open_windows > 0) gtk_main();
  std::exit(0);
}

}  // namespace orvexa::host::gtk

namespace orvexa::host {

std::unique_ptr<HostApplication> make_host_application(HostContext context,
                                                       std::vector<Plugin> plugins,
                                                       ApplicationCommandHandler handler,
                                                       std::vector<PageEventSource> event_sources) {
  return std::make_unique<gtk::GtkHostApplication>(std::move(context), std::move(plugins),
                                                   std::move(handler), std::move(event_sources));
}

}  // namespace orvexa::host
