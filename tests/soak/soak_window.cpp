#include "soak_window.h"

#include <gtk/gtk.h>
#include <stdlib.h>

#include <chrono>

#include "host/opener/opener_plugin.h"
#include "main_loop.h"
#include "shell/application_context.h"
#include "shell/network_command.h"

namespace orvexa::soak {

namespace {

using Opened = Result<std::unique_ptr<SoakWindow>, std::string>;

}  // namespace

Opened SoakWindow::open() {
  const char* display = getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    return Opened::failure("DISPLAY is not set: run inside a display, e.g. under xvfb-run");
  }
  setenv("GDK_BACKEND", "x11", 1);
  unsetenv("WAYLAND_DISPLAY");
  auto data_home = EngineDataHome::make();
  if (!data_home) return Opened::failure(data_home.error());
  if (!gtk_init_check(nullptr, nullptr)) {
    return Opened::failure(std::string("GTK cannot open the display ") + display);
  }
  std::unique_ptr<SoakWindow> soak(new SoakWindow(std::move(data_home).value()));

  auto context = shell::build_application_context();
  if (!context) {
    return Opened::failure("the application context cannot be built: " + context.error());
  }
  auto host = host::gtk::GtkHost::create(
      std::move(context.value().host), {host::opener_plugin()},
      recorded_command(shell::network_command_handler(), soak->replies_));
  if (!host) return Opened::failure("the host cannot be created: " + host.error());
  soak->host_ = std::move(host).value();
  auto windows = soak->host_->open_windows();
  if (!windows) return Opened::failure("the window does not open: " + windows.error());
  if (windows.value().size() != 1) {
    return Opened::failure("the context should configure one window");
  }
  soak->window_ = windows.value().front();
  return Opened::success(std::move(soak));
}

SoakWindow::~SoakWindow() {
  if (window_.window != nullptr) gtk_widget_destroy(GTK_WIDGET(window_.window));
  // Lets the engine see the view go before its context does.
  e2e::run_loop_for(std::chrono::milliseconds(100));
  host_.reset();
}

}  // namespace orvexa::soak
