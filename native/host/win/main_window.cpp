#include "host/win/main_window.h"

#include <shellscalingapi.h>

#include <algorithm>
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
  // Each window paints its own background (WM_ERASEBKGND), in its theme's colour.
  window_class.hbrBackground = nullptr;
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
                                MainWindowEvents events, MainWindowLook look,
                                WindowAttributeSetter set_attribute) {
  if (!register_window_class(&MainWindow::procedure)) {
    return WindowResult::failure(last_error_text("cannot register the window class"));
  }
  auto title = platform::to_wide(config.title);
  if (!title) return WindowResult::failure("the window title is not valid UTF-8");

  std::unique_ptr<MainWindow> window(
      new MainWindow(config, std::move(events), look, std::move(set_attribute)));
  window->background_.reset(CreateSolidBrush(look.background));
  if (!window->background_) return WindowResult::failure(last_error_text("cannot make the window's brush"));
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
  // Before the window is first shown, so that a dark title bar never flashes light.
  set_title_bar_dark(handle, look.dark_title_bar, window->set_attribute_);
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

void MainWindow::post_after(unsigned delay, std::function<void()> task) {
  if (window_ == nullptr) return;
  const UINT_PTR id = next_timer_++;
  if (SetTimer(window_, id, delay, nullptr) != 0) timers_.emplace(id, std::move(task));
}

void MainWindow::show_message(const std::string& text) {
  auto wide = platform::to_wide(text);
  if (window_ == nullptr || !wide) return;
  if (message_ == nullptr) {
    message_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX,
                               0, 0, 0, 0, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (message_ == nullptr) return;
  }
  SetWindowTextW(message_, wide.value().c_str());
  layout_message();
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::set_look(const MainWindowLook& look) {
  if (window_ == nullptr) return;
  if (UniqueBrush brush{CreateSolidBrush(look.background)}) background_ = std::move(brush);
  look_ = look;
  if (set_title_bar_dark(window_, look.dark_title_bar, set_attribute_)) {
    // The frame is drawn again at once, not at the next activation.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The message in the system's message font at the window's DPI, wrapped within the content
// area's margins and centred in it both ways.
void MainWindow::layout_message() {
  if (message_ == nullptr) return;
  const UINT dpi = GetDpiForWindow(window_);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    message_font_.reset(CreateFontIndirectW(&metrics.lfMessageFont));
  }
  if (message_font_) SendMessageW(message_, WM_SETFONT, reinterpret_cast<WPARAM>(message_font_.get()), FALSE);

  const RECT content = content_bounds();
  const int margin = MulDiv(24, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  RECT text{0, 0, std::max<LONG>(content.right - 2 * margin, 1), 0};
  std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(message_)) + 1, L'\0');
  shown.resize(static_cast<std::size_t>(GetWindowTextW(message_, shown.data(), static_cast<int>(shown.size()))));
  if (HDC context = GetDC(message_)) {
    const HGDIOBJ old = message_font_ ? SelectObject(context, message_font_.get()) : nullptr;
    DrawTextW(context, shown.c_str(), static_cast<int>(shown.size()), &text,
              DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    if (old != nullptr) SelectObject(context, old);
    ReleaseDC(message_, context);
  }
  const LONG height = text.bottom - text.top;
  MoveWindow(message_, margin, std::max<LONG>((content.bottom - height) / 2, 0),
             content.right - 2 * margin, height, TRUE);
}

LRESULT MainWindow::paint_background(HDC context) {
  RECT area{};
  GetClientRect(window_, &area);
  FillRect(context, &area, background_.get());
  return 1;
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
      // A maximised window takes the system's suggested rectangle whole: it fills its monitor at
      // the new scale, and keeps its restored size for when it is restored.
      const UINT dpi = HIWORD(wparam);
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SIZE outer{suggested->right - suggested->left, suggested->bottom - suggested->top};
      if (!IsZoomed(window_)) {
        outer = outer_size_for_content(physical_size(config_.width, config_.height, dpi), styles_, dpi);
      }
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, outer.cx, outer.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      layout_message();
      return 0;
    }
    case WM_SIZE:
      if (wparam == SIZE_MINIMIZED) {
        minimized_ = true;
        if (events_.shown_changed) events_.shown_changed(false);
        return 0;
      }
      if (events_.content_resized) events_.content_resized(content_bounds());
      if (std::exchange(minimized_, false) && events_.shown_changed) events_.shown_changed(true);
      layout_message();
      return 0;
    case WM_MOVE:
      if (events_.moved) events_.moved();
      return 0;
    case WM_SETFOCUS:
      if (events_.focused) events_.focused();
      return 0;
    case WM_SYSCOLORCHANGE:
      // A high-contrast theme was switched on, off or to another: the system colours changed.
      if (events_.theme_changed) events_.theme_changed();
      break;
    case WM_SETTINGCHANGE:
      // The high-contrast reference: the switch itself is told as SPI_SETHIGHCONTRAST.
      if (wparam == SPI_SETHIGHCONTRAST) {
        if (events_.theme_changed) events_.theme_changed();
        break;
      }
      // Windows' Settings broadcasts "ImmersiveColorSet" when the apps' colour mode changes.
      if (lparam != 0 &&
          CompareStringOrdinal(reinterpret_cast<const wchar_t*>(lparam), -1, L"ImmersiveColorSet",
                               -1, TRUE) == CSTR_EQUAL &&
          events_.theme_changed) {
        events_.theme_changed();
      }
      break;
    case WM_ERASEBKGND:
      return paint_background(reinterpret_cast<HDC>(wparam));
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lparam) != message_) break;
      SetTextColor(reinterpret_cast<HDC>(wparam), look_.text);
      SetBkColor(reinterpret_cast<HDC>(wparam), look_.background);
      return reinterpret_cast<LRESULT>(background_.get());
    case WM_TIMER: {
      KillTimer(handle, wparam);
      auto found = timers_.find(wparam);
      if (found == timers_.end()) return 0;
      auto task = std::move(found->second);
      timers_.erase(found);
      task();
      return 0;
    }
    case run_posted_tasks: {
      auto tasks = std::exchange(posted_, {});
      for (auto& task : tasks) task();
      return 0;
    }
    case WM_CLOSE:
      if (!config_.closable) return 0;
      // The content lets go of what it holds while the window still exists; DefWindowProc
      // then destroys the window.
      if (events_.closing) events_.closing();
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
