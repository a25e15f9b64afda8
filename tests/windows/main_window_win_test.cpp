// The program's window alone, without its web view, on Wine's display: the real configuration
// and icon, at the display's DPI. ORVEXA_EXPECTED_DPI names the DPI the run was set up for, so a
// run meant for 144 DPI cannot pass at 96.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>

#include "host/win/main_window.h"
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
    auto created = MainWindow::create(config_, shell::window_icon(),
                                      {[this](const RECT& content) { resized_ = content; }});
    ASSERT_TRUE(created) << created.error();
    window_ = std::move(created).value();
    window_->show();
  }

  UINT dpi() const { return GetDpiForWindow(window_->handle()); }

  LONG logical_to_physical(double length) const {
    return static_cast<LONG>(std::lround(length * dpi() / 96.0));
  }

  WindowConfig config_;
  std::unique_ptr<MainWindow> window_;
  RECT resized_{};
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

TEST_F(MainWindowTest, ClosingTheWindowEndsTheLoopWithStatusZero) {
  HWND handle = window_->handle();
  PostMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_EQ(run_message_loop(), 0);
  EXPECT_FALSE(IsWindow(handle));
}

}  // namespace
}  // namespace orvexa::host::win
