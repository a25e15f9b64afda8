#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/gtk/gtk_host.h"
#include "test_doubles.h"
#include "virtual_display.h"

namespace orvexa::e2e {

// The real host with the program's real context (page, permission table, icon, identity) and
// window, on a virtual display of its own; only the command handler and the system opener are
// the test's. Started on first use and shared by the tests of one program, which is how the
// real program runs too: one window for the whole run.
class HostSession {
 public:
  // The running session, or null (with the reason in `failure()`) when it cannot start.
  static HostSession* get();
  static const std::string& failure();
  // Closes the window and stops the display; the last thing the test program does.
  static void shut_down();

  WebKitWebView* view() const { return window_.view; }
  GtkWindow* window() const { return window_.window; }
  const host::gtk::GtkHost& host() const { return *host_; }
  const std::string& display_name() const { return display_.name(); }
  const std::string& data_home() const { return data_home_; }

  ScriptedNetworkCommand& command() { return *command_; }
  RecordingOpener& opener() { return *opener_; }

  // Loads the start page afresh (the page calls the command when it mounts) and waits until it
  // has settled: cards or the failure card shown, no call in flight.
  bool reload_page();

 private:
  HostSession(VirtualDisplay display, std::string data_home);

  VirtualDisplay display_;
  std::string data_home_;
  std::shared_ptr<ScriptedNetworkCommand> command_ = std::make_shared<ScriptedNetworkCommand>();
  std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
  std::unique_ptr<host::gtk::GtkHost> host_;
  host::gtk::HostWindow window_;
};

// A page expression that holds once the page has rendered its list and no call is in flight.
inline constexpr char page_settled[] =
    "document.querySelectorAll('.interface-card').length > 0 && "
    "!document.querySelector('.el-button.is-loading')";

}  // namespace orvexa::e2e
