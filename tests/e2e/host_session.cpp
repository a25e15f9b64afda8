#include "host_session.h"

#include <gtk/gtk.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "host/opener/opener_plugin.h"
#include "main_loop.h"
#include "page_script.h"
#include "shell/application_context.h"

namespace orvexa::e2e {

namespace {

std::unique_ptr<HostSession> running;
std::string start_failure;
bool started = false;

// The engine's folders go to a fresh folder of the test's own, never the user's.
Result<std::string, int> make_data_home() {
  char pattern[] = "/tmp/orvexa-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return Result<std::string, int>::failure(errno);
  const std::string root = pattern;
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  return Result<std::string, int>::success(root);
}

}  // namespace

HostSession::HostSession(VirtualDisplay display, std::string data_home)
    : display_(std::move(display)), data_home_(std::move(data_home)) {}

HostSession* HostSession::get() {
  if (started) return running.get();
  started = true;

  auto display = VirtualDisplay::start();
  if (!display) {
    start_failure = display.error();
    return nullptr;
  }
  setenv("DISPLAY", display.value().name().c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  unsetenv("WAYLAND_DISPLAY");
  auto data_home = make_data_home();
  if (!data_home) {
    start_failure = "cannot make a data folder";
    return nullptr;
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    start_failure = "GTK cannot open the virtual display " + display.value().name();
    return nullptr;
  }
  std::unique_ptr<HostSession> session(
      new HostSession(std::move(display).value(), std::move(data_home).value()));

  auto context = shell::build_application_context();
  if (!context) {
    start_failure = "the application context cannot be built: " + context.error();
    return nullptr;
  }
  host::HostContext host_context = std::move(context.value().host);
  auto host =
      host::gtk::GtkHost::create(std::move(host_context), {host::opener_plugin(session->opener_)},
                                 session->command_->handler());
  if (!host) {
    start_failure = "the host cannot be created: " + host.error();
    return nullptr;
  }
  session->host_ = std::move(host).value();
  auto windows = session->host_->open_windows();
  if (!windows || windows.value().size() != 1) {
    start_failure = windows ? "the context should configure one window" : windows.error();
    return nullptr;
  }
  session->window_ = windows.value().front();
  if (!wait_for_page(session->view(), page_settled, std::chrono::seconds(30))) {
    start_failure = "the page did not show its cards";
    return nullptr;
  }
  running = std::move(session);
  return running.get();
}

const std::string& HostSession::failure() { return start_failure; }

bool HostSession::reload_page() {
  webkit_web_view_reload(view());
  // The old document may still be on screen for a moment; wait for the new one to start.
  run_loop_until([&] { return webkit_web_view_is_loading(view()); }, std::chrono::seconds(5));
  run_loop_until([&] { return !webkit_web_view_is_loading(view()); }, std::chrono::seconds(15));
  return wait_for_page(view(), page_settled);
}

void HostSession::shut_down() {
  if (!running) return;
  gtk_widget_destroy(GTK_WIDGET(running->window()));
  run_loop_for(std::chrono::milliseconds(100));
  running->host_.reset();
  // GDK's connection stays open: the server goes first, and nothing reads from it afterwards.
  std::error_code ignored;
  std::filesystem::remove_all(running->data_home_, ignored);
  running.reset();
}

}  // namespace orvexa::e2e
