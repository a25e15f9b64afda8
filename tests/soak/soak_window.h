#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "common/result.h"
#include "engine_data_home.h"
#include "host/gtk/gtk_host.h"
#include "recorded_command.h"

namespace orvexa::soak {

// The program's window as the program opens it: its real context, host, opener plug-in and
// network command, on the display in $DISPLAY, with the engine's folders in a temporary folder.
// Every answer the page gets is also written to `replies()`. Closing it (destruction) destroys
// the window, then the host, then the folder.
class SoakWindow {
 public:
  // Initialises GTK; fails when there is no display or the window does not open.
  static Result<std::unique_ptr<SoakWindow>, std::string> open();
  SoakWindow(const SoakWindow&) = delete;
  SoakWindow& operator=(const SoakWindow&) = delete;
  ~SoakWindow();

  WebKitWebView* view() const { return window_.view; }
  const ReplyLog& replies() const { return *replies_; }

 private:
  explicit SoakWindow(EngineDataHome data_home) : data_home_(std::move(data_home)) {}

  EngineDataHome data_home_;
  std::shared_ptr<ReplyLog> replies_ = std::make_shared<ReplyLog>();
  std::unique_ptr<host::gtk::GtkHost> host_;
  host::gtk::HostWindow window_;
};

}  // namespace orvexa::soak
