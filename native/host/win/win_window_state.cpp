#include "host/win/win_window_state.h"

#include <shellscalingapi.h>

#include "platform/wide_text_win.h"

namespace orvexa::host::win {

namespace {

PhysicalSize size_of(const RECT& rect) {
  return {static_cast<std::uint32_t>(std::max<LONG>(0, rect.right - rect.left)),
          static_cast<std::uint32_t>(std::max<LONG>(0, rect.bottom - rect.top))};
}

double scale_of(UINT dpi) { return static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI; }

// Apps follow the "apps use light theme" choice of the user's personalisation settings.
Theme system_theme() {
  DWORD light = 1;
  DWORD size = sizeof light;
  const LSTATUS status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  return status == ERROR_SUCCESS && light == 0 ? Theme::dark : Theme::light;
}

std::string window_title(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring title(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  const int got = GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
  title.resize(static_cast<std::size_t>(std::max(got, 0)));
  return platform::to_utf8(title);
}

BOOL CALLBACK add_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* monitors = reinterpret_cast<std::vector<MonitorInfo>*>(data);
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  UINT dpi_x = USER_DEFAULT_SCREEN_DPI, dpi_y = USER_DEFAULT_SCREEN_DPI;
  if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y))) {
    dpi_x = GetDpiForSystem();
  }
  monitors->push_back(MonitorInfo{.name = platform::to_utf8(info.szDevice),
                                  .size = size_of(info.rcMonitor),
                                  .position = {info.rcMonitor.left, info.rcMonitor.top},
                                  .scale_factor = scale_of(dpi_x),
                                  .is_primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  return TRUE;
}

}  // namespace

std::vector<std::string> WinWindowState::window_labels() const {
  std::vector<std::string> labels;
  for (const auto& [label, entry] : windows_) labels.push_back(label);
  return labels;
}

std::optional<WindowFacts> WinWindowState::window(std::string_view label) const {
  const auto found = windows_.find(label);
  if (found == windows_.end() || !IsWindow(found->second.window)) return std::nullopt;
  const Entry& entry = found->second;
  HWND window = entry.window;

  WindowFacts facts;
  facts.title = window_title(window);
  RECT outer{}, inner{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &inner);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  facts.outer_size = size_of(outer);
  facts.outer_position = {outer.left, outer.top};
  facts.inner_size = size_of(inner);
  facts.inner_position = {origin.x, origin.y};
  facts.scale_factor = scale_of(GetDpiForWindow(window));
  facts.theme = system_theme();

  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
  facts.flags = WindowFlags{.always_on_top = (extended & WS_EX_TOPMOST) != 0,
                            .closable = entry.closable,
                            .decorated = (style & WS_CAPTION) == WS_CAPTION,
                            .enabled = IsWindowEnabled(window) != 0,
                            .focused = GetForegroundWindow() == window,
                            .fullscreen = false,
                            .maximizable = (style & WS_MAXIMIZEBOX) != 0,
                            .maximized = IsZoomed(window) != 0,
                            .minimizable = (style & WS_MINIMIZEBOX) != 0,
                            .minimized = IsIconic(window) != 0,
                            .resizable = (style & WS_THICKFRAME) != 0,
                            .visible = IsWindowVisible(window) != 0};
  return facts;
}

std::vector<WebviewFacts> WinWindowState::webviews() const {
  std::vector<WebviewFacts> views;
  for (const auto& [label, entry] : windows_) {
    views.push_back(WebviewFacts{.label = label,
                                 .window_label = label,
                                 .position = {entry.webview_bounds.left, entry.webview_bounds.top},
                                 .size = size_of(entry.webview_bounds)});
  }
  return views;
}

std::vector<MonitorInfo> WinWindowState::monitors() const {
  std::vector<MonitorInfo> monitors;
  EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

std::optional<PhysicalPosition> WinWindowState::cursor_position() const {
  POINT point{};
  if (!GetCursorPos(&point)) return std::nullopt;
  return PhysicalPosition{point.x, point.y};
}

}  // namespace orvexa::host::win
