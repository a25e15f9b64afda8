#include "host/win/main_window.h"

#include <shellscalingapi.h>

#include <utility>

#include "platform/system_message.h"
#include "platform/wide_text_win.h"

namespace orvexa::host::win {

namespace {

constexpr wchar_t window_class_name[] = L"OrvexaMainWindow";
constexpr UINT run_posted_tasks = WM_APP + 1;

using WindowResult = Result<std::unique_ptr<MainWindow>, std::string>;

std::string last_error_text(const char* what) {
  const int code = static_cast<int>(GetLastError());
  return std::string(what) + ": " + platform::system_message(code) + " (os error " +
         std::to_string(code) + ")";
}

bool register_window_class(WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = window_class_name;
  return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The primary monitor, where the window opens.
HMONITOR primary_monitor() { return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY); }

UINT monitor_dpi(HMONITOR monitor) {
  UINT x = USER_DEFAULT_SCREEN_DPI, y = USER_DEFAULT_SCREEN_DPI;
  if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y))) return GetDpiForSystem();
  return x;
}

}  // namespace

void set_process_dpi_awareness() {
  if (SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
  if (SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) return;
  SetProcessDpiAwareness(PROCESS_PER_MONITOR_DPI_AWARE);
}

int run_message_loop() {
  MSG message{};
  BOOL got = 0;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

WindowResult MainWindow::create(const WindowConfig& config, const WindowIcon& icon,
                                MainWindowEvents events) {
  if (!register_window_class(&MainWindow::procedure)) {
    return WindowResult::failure(last_error_text("cannot register the window class"));
  }
  auto title = platform::to_wide(config.title);
  if (!title) return WindowResult::failure("the window title is not valid UTF-8");

  std::unique_ptr<MainWindow> window(new MainWindow(config, std::move(events)));
  window->styles_ = window_styles(config.resizable, config.maximizable, config.minimizable);
  if (!icon.rgba.empty()) {
    window->icon_ = icon_from_rgba(icon);
    if (!window->icon_) return WindowResult::failure("the window icon cannot be made");
  }

  HMONITOR monitor = primary_monitor();
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  const UINT dpi = monitor_dpi(monitor);
  const SIZE outer = outer_size_for_content(physical_size(config.width, config.height, dpi),
                                            window->styles_, dpi);
  const POINT position = config.centered ? centred_position(outer, info.rcWork)
                                         : POINT{CW_USEDEFAULT, CW_USEDEFAULT};

  HWND handle = CreateWindowExW(window->styles_.extended, window_class_name, title.value().c_str(),
                                window->styles_.style, position.x, position.y, outer.cx, outer.cy,
                                nullptr, nullptr, GetModuleHandleW(nullptr), window.get());
  if (handle == nullptr) return WindowResult::failure(last_error_text("cannot create the window"));
  if (window->icon_) {
    SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(window->icon_.get()));
    SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(window->icon_.get()));
  }
  if (!config.closable) {
    EnableMenuItem(GetSystemMenu(handle, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }
  return WindowResult::success(std::move(window));
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void MainWindow::show() {
  if (!config_.visible) return;
  ShowWindow(window_, config_.focus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
  UpdateWindow(window_);
  if (config_.focus) {
    SetForegroundWindow(window_);
    SetFocus(window_);
  }
}

RECT MainWindow::content_bounds() const {
  RECT bounds{};
  GetClientRect(window_, &bounds);
  return bounds;
}

void MainWindow::post(std::function<void()> task) {
  posted_.push_back(std::move(task));
  if (posted_.size() == 1) PostMessageW(window_, run_posted_tasks, 0, 0);
}

LRESULT CALLBACK MainWindow::procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* window = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    window->window_ = handle;
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcW(handle, message, wparam, lparam);
  return window->handle_message(handle, message, wparam, lparam);
}

LRESULT MainWindow::handle_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DPICHANGED: {
      // Keeps the content area at its logical size on the new monitor, where the system put it.
      const UINT dpi = HIWORD(wparam);
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      const SIZE outer = outer_size_for_content(physical_size(config_.width, config_.height, dpi),
                                                styles_, dpi);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, outer.cx, outer.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE:
      if (wparam != SIZE_MINIMIZED && events_.content_resized) {
        events_.content_resized(content_bounds());
      }
      return 0;
    case run_posted_tasks: {
      auto tasks = std::exchange(posted_, {});
      for (auto& task : tasks) task();
      return 0;
    }
    case WM_CLOSE:
      if (!config_.closable) return 0;
      break;
    case WM_DESTROY:
      // The window is gone: nothing is left for the destructor to destroy.
      SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(handle, message, wparam, lparam);
}

}  // namespace orvexa::host::win
