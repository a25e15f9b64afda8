#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"
#include "host/host_app.h"
#include "host/win/window_geometry.h"
#include "host/win/window_icon_handle.h"

namespace orvexa::host::win {

// What the window tells whoever fills its content area (the web view).
struct MainWindowEvents {
  // The content area's new bounds, in physical pixels, after a size or DPI change.
  std::function<void(const RECT& content)> content_resized;
};

// One top-level window made from its configuration: the title, the content area in logical
// pixels at its monitor's DPI (kept through DPI changes), centred on the primary monitor's work
// area, the styles its flags ask for and the icon. Destroying it (by closing it) ends the
// message loop with status 0. Needs a per-monitor DPI aware process for its sizes to be exact.
class MainWindow {
 public:
  static Result<std::unique_ptr<MainWindow>, std::string> create(const WindowConfig& config,
                                                                 const WindowIcon& icon,
                                                                 MainWindowEvents events);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow();

  HWND handle() const { return window_; }
  const std::string& label() const { return config_.label; }
  bool closable() const { return config_.closable; }
  // Shows the window and gives it the keyboard focus, as its configuration asks.
  void show();
  // The content area's bounds in physical pixels.
  RECT content_bounds() const;
  // Runs `task` on the window's thread once the current message has been handled: for work that
  // must not run inside a callback of the object it replaces.
  void post(std::function<void()> task);

 private:
  MainWindow(WindowConfig config, MainWindowEvents events)
      : config_(std::move(config)), events_(std::move(events)) {}
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

  WindowConfig config_;
  MainWindowEvents events_;
  WindowStyles styles_;
  UniqueIcon icon_;
  HWND window_ = nullptr;
  std::vector<std::function<void()>> posted_;
};

// Makes the process per-monitor DPI aware (the best mode the system has), before any window.
void set_process_dpi_awareness();

// Runs the thread's message loop until the quit message, and gives its status.
int run_message_loop();

}  // namespace orvexa::host::win
