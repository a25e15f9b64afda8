// The program's window alone, without its web view, on Wine's display: the real configuration
// and icon, at the display's DPI. ORVEXA_EXPECTED_DPI names the DPI the run was set up for, so a
// run meant for 144 DPI cannot pass at 96.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/win/main_window.h"
#include "host/win/window_theme.h"
#include "shell/configuration.h"
#include "shell/window_icon.h"

namespace orvexa::host::win {
namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { set_process_dpi_awareness(); }

  void SetUp() override {
    // A window destroyed by an earlier test left its quit message behind.
    MSG left{};
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
    config_ = shell::main_window_config();
    MainWindowEvents events{
        .content_resized = [this](const RECT& content) { resized_ = content; },
        .closing = [this] { closing_while_window_existed_ = IsWindow(window_->handle()) != FALSE; },
        .focused = [this] { ++focused_; },
        .moved = [this] { ++moved_; },
        .shown_changed = [this](bool shown) { shown_changes_.push_back(shown); },
        .theme_changed = [this] { ++theme_changes_; }};
    auto created = MainWindow::create(config_, shell::window_icon(), std::move(events), look_,
                                      recorder(title_bar_));
    ASSERT_TRUE(created) << created.error();
    window_ = std::move(created).value();
    window_->show();
  }

  UINT dpi() const { return GetDpiForWindow(window_->handle()); }

  LONG logical_to_physical(double length) const {
    return static_cast<LONG>(std::lround(length * dpi() / 96.0));
  }

  // The colour of a pixel of the content area as the screen shows it.
  COLORREF content_pixel(int x, int y) const {
    POINT at{x, y};
    ClientToScreen(window_->handle(), &at);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
  }

  // What was asked of the title bar: the attribute, its value, and whether the window showed.
  struct AttributeCall {
    DWORD attribute;
    BOOL value;
    bool visible;
    bool operator==(const AttributeCall&) const = default;
  };
  struct TitleBarRecord {
    std::vector<AttributeCall> calls;
    bool refuse_current_number = false;  // as Windows 10 before 20H1 does
  };
  static WindowAttributeSetter recorder(TitleBarRecord& record) {
    return [&record](HWND window, DWORD attribute, const void* value, DWORD size) -> HRESULT {
      if (size != sizeof(BOOL)) return E_INVALIDARG;
      record.calls.push_back({attribute, *static_cast<const BOOL*>(value),
                              IsWindowVisible(window) != FALSE});
      return record.refuse_current_number && attribute == 20 ? E_INVALIDARG : S_OK;
    };
  }

  // Waits until the content area's centre shows `colour`, briefly: Wine hands what was painted
  // on to the display on its own schedule.
  COLORREF centre_pixel_once(COLORREF colour) {
    const POINT centre{logical_to_physical(250), logical_to_physical(325)};
    COLORREF seen = CLR_INVALID;
    for (int attempt = 0; attempt < 40 && seen != colour; ++attempt) {
      pump();
      seen = content_pixel(centre.x, centre.y);
      if (seen != colour) Sleep(50);
    }
    return seen;
  }

  // Handles whatever is queued for the window, without waiting for more.
  static void pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  WindowConfig config_;
  MainWindowLook look_{.background = RGB(0x2f, 0x2f, 0x2f),
                      .text = RGB(0xf6, 0xf6, 0xf6),
                      .dark_title_bar = true};
  TitleBarRecord title_bar_;
  int theme_changes_ = 0;
  std::unique_ptr<MainWindow> window_;
  RECT resized_{};
  bool closing_while_window_existed_ = false;
  int focused_ = 0;
  int moved_ = 0;
  std::vector<bool> shown_changes_;
};

TEST_F(MainWindowTest, RunsAtTheDpiTheDisplayWasSetUpFor) {
  const char* expected = std::getenv("ORVEXA_EXPECTED_DPI");
  const UINT wanted = expected != nullptr ? static_cast<UINT>(std::atoi(expected)) : 96;
  EXPECT_EQ(dpi(), wanted);
}

TEST_F(MainWindowTest, ContentAreaIsTheLogicalSizeAtTheMonitorsDpi) {
  RECT client{};
  GetClientRect(window_->handle(), &client);
  EXPECT_EQ(client.right - client.left, logical_to_physical(500));
  EXPECT_EQ(client.bottom - client.top, logical_to_physical(650));
  // The content area the web view is given is the same.
  EXPECT_EQ(resized_.right, client.right);
  EXPECT_EQ(resized_.bottom, client.bottom);
}

TEST_F(MainWindowTest, TitleStylesAndState) {
  wchar_t title[64] = {};
  GetWindowTextW(window_->handle(), title, 64);
  EXPECT_STREQ(title, L"Orvexa");

  const LONG_PTR style = GetWindowLongPtrW(window_->handle(), GWL_STYLE);
  EXPECT_EQ(style & WS_THICKFRAME, 0) << "no sizing border";
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_NE(style & WS_SYSMENU, 0);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0);
  EXPECT_NE(style & WS_MAXIMIZEBOX, 0);
  const LONG_PTR extended = GetWindowLongPtrW(window_->handle(), GWL_EXSTYLE);
  EXPECT_NE(extended & WS_EX_APPWINDOW, 0) << "a taskbar button";
  EXPECT_EQ(extended & WS_EX_TOPMOST, 0);

  EXPECT_TRUE(IsWindowVisible(window_->handle()));
  EXPECT_FALSE(IsZoomed(window_->handle()));
  EXPECT_FALSE(IsIconic(window_->handle()));
  EXPECT_EQ(GetForegroundWindow(), window_->handle());
}

TEST_F(MainWindowTest, OpensCentredInThePrimaryMonitorsWorkArea) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT outer{};
  GetWindowRect(window_->handle(), &outer);
  const RECT& area = monitor.rcWork;
  // Centred to the pixel: an odd difference leaves one pixel more on one side.
  EXPECT_LE(std::abs((outer.left - area.left) - (area.right - outer.right)), 1);
  EXPECT_LE(std::abs((outer.top - area.top) - (area.bottom - outer.bottom)), 1);
}

TEST_F(MainWindowTest, CarriesTheProgramIconAtItsFullSize) {
  for (const WPARAM kind : {ICON_BIG, ICON_SMALL}) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(window_->handle(), WM_GETICON, kind, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 256);
    EXPECT_EQ(colour.bmHeight, 244);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

TEST_F(MainWindowTest, DpiChangeKeepsTheLogicalContentSize) {
  // The message alone does not move the window to another monitor, so the frame keeps the
  // window's own DPI: the check is that the window takes the system's suggested place and the
  // outer size that holds 500 x 650 logical pixels at the new DPI.
  const LONG_PTR style = GetWindowLongPtrW(window_->handle(), GWL_STYLE);
  const LONG_PTR extended = GetWindowLongPtrW(window_->handle(), GWL_EXSTYLE);
  for (const UINT new_dpi : {144u, 120u, 96u}) {
    RECT suggested{100, 80, 100 + 10, 80 + 10};
    SendMessageW(window_->handle(), WM_DPICHANGED, MAKEWPARAM(new_dpi, new_dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT expected{0, 0, std::lround(500.0 * new_dpi / 96), std::lround(650.0 * new_dpi / 96)};
    AdjustWindowRectExForDpi(&expected, static_cast<DWORD>(style), FALSE,
                             static_cast<DWORD>(extended), new_dpi);
    RECT outer{};
    GetWindowRect(window_->handle(), &outer);
    EXPECT_EQ(outer.left, 100) << new_dpi;
    EXPECT_EQ(outer.top, 80) << new_dpi;
    EXPECT_EQ(outer.right - outer.left, expected.right - expected.left) << new_dpi;
    EXPECT_EQ(outer.bottom - outer.top, expected.bottom - expected.top) << new_dpi;
  }
}

// The reference for WM_DPICHANGED: the suggested rectangle is where the window should go at the
// new DPI. A maximised window (the title bar's control) keeps filling its monitor: it takes the
// rectangle whole instead of being squeezed to 500 x 650 while it stays maximised.
TEST_F(MainWindowTest, DpiChangeWhileMaximisedTakesTheSuggestedRectangle) {
  ShowWindow(window_->handle(), SW_MAXIMIZE);
  pump();
  ASSERT_TRUE(IsZoomed(window_->handle()));
  // The system suggests the maximised window's place on its monitor at the new scale.
  RECT maximised{};
  GetWindowRect(window_->handle(), &maximised);
  for (const UINT new_dpi : {144u, 96u}) {
    RECT suggested = maximised;
    SendMessageW(window_->handle(), WM_DPICHANGED, MAKEWPARAM(new_dpi, new_dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT outer{};
    GetWindowRect(window_->handle(), &outer);
    EXPECT_EQ(outer.left, suggested.left) << new_dpi;
    EXPECT_EQ(outer.top, suggested.top) << new_dpi;
    EXPECT_EQ(outer.right, suggested.right) << new_dpi;
    EXPECT_EQ(outer.bottom, suggested.bottom) << new_dpi;
    EXPECT_TRUE(IsZoomed(window_->handle())) << new_dpi;
  }
  // Restored, the content area is 500 x 650 logical pixels again.
  ShowWindow(window_->handle(), SW_RESTORE);
  pump();
  RECT content{};
  GetClientRect(window_->handle(), &content);
  EXPECT_EQ(content.right, logical_to_physical(500));
  EXPECT_EQ(content.bottom, logical_to_physical(650));
}

TEST_F(MainWindowTest, ClosingTheWindowEndsTheLoopWithStatusZero) {
  HWND handle = window_->handle();
  PostMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_EQ(run_message_loop(), 0);
  EXPECT_FALSE(IsWindow(handle));
  // The content was told while the window still existed, so it could let go of it first.
  EXPECT_TRUE(closing_while_window_existed_);
}

// Before the web view paints, the window shows its theme's colour, not white.
TEST_F(MainWindowTest, ContentAreaShowsTheThemesColour) {
  RedrawWindow(window_->handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const POINT points[] = {{5, 5}, {logical_to_physical(250), logical_to_physical(325)}};
  // Wine hands what was painted on to the display on its own schedule: wait for it, briefly.
  COLORREF seen[2] = {};
  for (int attempt = 0; attempt < 40; ++attempt) {
    pump();
    for (int i = 0; i < 2; ++i) seen[i] = content_pixel(points[i].x, points[i].y);
    if (seen[0] == look_.background && seen[1] == look_.background) break;
    Sleep(50);
  }
  EXPECT_EQ(seen[0], look_.background);
  EXPECT_EQ(seen[1], look_.background);
}

// The title bar is asked dark before the window first shows, so it never flashes light, and
// follows each new look at once.
TEST_F(MainWindowTest, TitleBarIsDarkFromTheStartAndFollowsANewLook) {
  EXPECT_EQ(title_bar_.calls, (std::vector<AttributeCall>{{20, TRUE, false}}));

  const MainWindowLook light{.background = RGB(0xf6, 0xf6, 0xf6),
                             .text = RGB(0x30, 0x31, 0x33),
                             .dark_title_bar = false};
  window_->set_look(light);
  EXPECT_EQ(title_bar_.calls.back(), (AttributeCall{20, FALSE, true}));
  EXPECT_EQ(centre_pixel_once(light.background), light.background);

  window_->set_look(look_);
  EXPECT_EQ(title_bar_.calls.back(), (AttributeCall{20, TRUE, true}));
  EXPECT_EQ(centre_pixel_once(look_.background), look_.background);
}

TEST_F(MainWindowTest, OlderWindows10GetsTheDarkTitleBarThroughTheOlderAttribute) {
  TitleBarRecord older{.calls = {}, .refuse_current_number = true};
  auto created = MainWindow::create(config_, shell::window_icon(), {}, look_, recorder(older));
  ASSERT_TRUE(created) << created.error();
  EXPECT_EQ(older.calls, (std::vector<AttributeCall>{{20, TRUE, false}, {19, TRUE, false}}));
  created.value()->set_look(MainWindowLook{.dark_title_bar = false});
  ASSERT_EQ(older.calls.size(), 4u);
  EXPECT_EQ(older.calls[3], (AttributeCall{19, FALSE, false}));
}

// Windows' Settings broadcasts WM_SETTINGCHANGE with "ImmersiveColorSet" when the apps' colour
// mode changes; the same message carries every other setting's change too.
TEST_F(MainWindowTest, OnlyAColourModeChangeIsToldAsANewTheme) {
  const struct {
    const wchar_t* area;
    int told;
  } cases[] = {{L"ImmersiveColorSet", 1}, {L"immersivecolorset", 1}, {L"intl", 0},
               {L"Environment", 0},       {L"ImmersiveColorSetX", 0}, {nullptr, 0}};
  for (const auto& change : cases) {
    SCOPED_TRACE(change.area != nullptr ? change.area : L"(no area)");
    theme_changes_ = 0;
    SendMessageW(window_->handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(change.area));
    EXPECT_EQ(theme_changes_, change.told);
  }
  // As Settings sends it: to every top-level window.
  theme_changes_ = 0;
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                      reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, 5000,
                      &answer);
  EXPECT_EQ(theme_changes_, 1);
}

// The High Contrast Parameter reference: an application determines the state at start and again
// when the system says it changed, by WM_SYSCOLORCHANGE (the colours) and by WM_SETTINGCHANGE
// with SPI_SETHIGHCONTRAST (the switch). SetSysColors, as a theme switch does, broadcasts the
// first to every top-level window.
TEST_F(MainWindowTest, AHighContrastSwitchIsToldAsANewTheme) {
  const struct {
    UINT message;
    WPARAM wparam;
    int told;
  } cases[] = {{WM_SYSCOLORCHANGE, 0, 1}, {WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 1},
               {WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0}};
  for (const auto& change : cases) {
    SCOPED_TRACE(change.wparam);
    theme_changes_ = 0;
    SendMessageW(window_->handle(), change.message, change.wparam, 0);
    EXPECT_EQ(theme_changes_, change.told);
  }
  const int element = COLOR_WINDOW;
  const COLORREF before = GetSysColor(element);
  theme_changes_ = 0;
  const COLORREF black = RGB(0, 0, 0);
  ASSERT_TRUE(SetSysColors(1, &element, &black));
  pump();
  SetSysColors(1, &element, &before);
  pump();
  EXPECT_GE(theme_changes_, 1);
}

// In a high-contrast theme the window, its message and the web view's background take the
// theme's window and text colours as the system gives them (set here as Aquatic and Desert set
// them: Wine has no high-contrast switch, so the state comes in as the argument); without one,
// the panel's colours of the apps' mode.
TEST(AppColoursTest, AHighContrastThemesSystemColoursReplaceThePanelsColours) {
  const int elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
  COLORREF before[] = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
  const struct {
    const char* theme;
    COLORREF window;
    COLORREF text;
  } themes[] = {{"Aquatic", RGB(0x20, 0x20, 0x20), RGB(0xff, 0xff, 0xff)},
                {"Desert", RGB(0xff, 0xfa, 0xef), RGB(0x3d, 0x3d, 0x3d)}};
  for (const auto& theme : themes) {
    SCOPED_TRACE(theme.theme);
    const COLORREF colours[] = {theme.window, theme.text};
    ASSERT_TRUE(SetSysColors(2, elements, colours));
    for (const bool light : {true, false}) {
      const AppColours seen = app_colours(
          light, HighContrastColours{.window = GetSysColor(COLOR_WINDOW), .text = GetSysColor(COLOR_WINDOWTEXT)});
      EXPECT_EQ(seen.window.background, theme.window);
      EXPECT_EQ(seen.window.text, theme.text);
      EXPECT_FALSE(seen.window.dark_title_bar) << "the system draws a high-contrast title bar";
      EXPECT_EQ(RGB(seen.webview.R, seen.webview.G, seen.webview.B), theme.window);
      EXPECT_EQ(seen.webview.A, 255);
    }
  }
  SetSysColors(2, elements, before);
  const AppColours dark = app_colours(false, std::nullopt);
  EXPECT_EQ(dark.window.background, RGB(0x2f, 0x2f, 0x2f));
  EXPECT_TRUE(dark.window.dark_title_bar);
  // Wine's answer to SPI_GETHIGHCONTRAST: no theme on.
  EXPECT_FALSE(high_contrast_colours());
}

TEST_F(MainWindowTest, TellsItsContentOfFocusMovesMinimizingAndRestoring) {
  SetFocus(nullptr);
  SetFocus(window_->handle());
  EXPECT_GE(focused_, 1);

  const int moves = moved_;
  SetWindowPos(window_->handle(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_GT(moved_, moves);

  shown_changes_.clear();
  ShowWindow(window_->handle(), SW_MINIMIZE);
  pump();
  ShowWindow(window_->handle(), SW_RESTORE);
  pump();
  EXPECT_EQ(shown_changes_, (std::vector<bool>{false, true}));
  // The restored content area is the same size again.
  EXPECT_EQ(resized_.right, logical_to_physical(500));
  EXPECT_EQ(resized_.bottom, logical_to_physical(650));
}

TEST_F(MainWindowTest, MessageStandsCentredInTheContentArea) {
  window_->show_message("页面无法显示：网页引擎多次意外停止。请关闭窗口后重新打开 Orvexa。");
  HWND message = window_->message_control();
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(IsWindowVisible(message));
  wchar_t text[128] = {};
  GetWindowTextW(message, text, 128);
  EXPECT_STREQ(text, L"页面无法显示：网页引擎多次意外停止。请关闭窗口后重新打开 Orvexa。");
  RECT placed{};
  GetWindowRect(message, &placed);
  MapWindowPoints(nullptr, window_->handle(), reinterpret_cast<POINT*>(&placed), 2);
  const RECT content = window_->content_bounds();
  EXPECT_GT(placed.bottom - placed.top, 0);
  EXPECT_LE(std::abs((placed.left - content.left) - (content.right - placed.right)), 1);
  EXPECT_LE(std::abs((placed.top - content.top) - (content.bottom - placed.bottom)), 1);
}

}  // namespace
}  // namespace orvexa::host::win
