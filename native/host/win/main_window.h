#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"
#include "host/host_app.h"
#include "host/win/gdi_handle.h"
#include "host/win/title_bar_theme.h"
#include "host/win/window_geometry.h"
#include "host/win/window_icon_handle.h"

namespace orvexa::host::win {

// What the window tells whoever fills its content area (the web view).
struct MainWindowEvents {
  // The content area's new bounds, in physical pixels, after a size or DPI change.
  std::function<void(const RECT& content)> content_resized;
  // The user closes the window: called before it is destroyed, to let go of its content.
  std::function<void()> closing;
  // The window has the keyboard focus (it was opened, activated again or clicked).
  std::function<void()> focused;
  // The window has moved on the screen.
  std::function<void()> moved;
  // The window was minimized (false) or shown again (true).
  std::function<void(bool shown)> shown_changed;
  // The user switched the apps' colour mode (light or dark), or a high-contrast theme on, off or
  // to another, while the window is open.
  std::function<void()> theme_changed;
};

// The colours of the window's own surface: what shows before and around its content, and the
// message that may stand in the content's place.
struct MainWindowLook {
  COLORREF background = RGB(0xf6, 0xf6, 0xf6);
  COLORREF text = RGB(0x30, 0x31, 0x33);
  // The title bar and frame the desktop draws in its dark colours.
  bool dark_title_bar = false;
};

// One top-level window made from its configuration: the title, the content area in logical
// pixels at its monitor's DPI (kept through DPI changes), centred on the primary monitor's work
// area, the styles its flags ask for and the icon. Destroying it (by closing it) ends the
// message loop with status 0. Needs a per-monitor DPI aware process for its sizes to be exact.
class MainWindow {
 public:
  static Result<std::unique_ptr<MainWindow>, std::string> create(const WindowConfig& config,
                                                                 const WindowIcon& icon,
                                                                 MainWindowEvents events,
                                                                 MainWindowLook look = {},
                                                                 WindowAttributeSetter set_attribute =
                                                                     system_window_attribute_setter());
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
  // Runs `task` on the window's thread after `delay` milliseconds, unless the window is gone.
  void post_after(unsigned delay, std::function<void()> task);
  // Shows `text` (UTF-8) centred in the content area, in place of whatever filled it.
  void show_message(const std::string& text);
  // Takes on other colours (a new theme): the background, the message and the title bar.
  void set_look(const MainWindowLook& look);
  // The message shown in the content area, or empty.
  HWND message_control() const { return message_; }

 private:
  MainWindow(WindowConfig config, MainWindowEvents events, MainWindowLook look,
             WindowAttributeSetter set_attribute)
      : config_(std::move(config)),
        events_(std::move(events)),
        look_(look),
        set_attribute_(std::move(set_attribute)) {}
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

  WindowConfig config_;
  void layout_message();
  LRESULT paint_background(HDC context);

  MainWindowEvents events_;
  MainWindowLook look_;
  WindowAttributeSetter set_attribute_;
  WindowStyles styles_;
  UniqueIcon icon_;
  UniqueBrush background_;
  UniqueFont message_font_;
  HWND window_ = nullptr;
  HWND message_ = nullptr;
  bool minimized_ = false;
  std::vector<std::function<void()>> posted_;
  std::map<UINT_PTR, std::function<void()>> timers_;
  UINT_PTR next_timer_ = 1;
};

// Makes the process per-monitor DPI aware (the best mode the system has), before any window.
void set_process_dpi_awareness();

// Runs the thread's message loop until the quit message, and gives its status.
int run_message_loop();

}  // namespace orvexa::host::win
