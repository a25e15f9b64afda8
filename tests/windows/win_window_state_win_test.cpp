// The window and web-view queries read from a real window on Wine's display.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "host/win/main_window.h"
#include "host/win/win_window_state.h"
#include "shell/configuration.h"
#include "shell/window_icon.h"

namespace orvexa::host::win {
namespace {

TEST(WinWindowState, AnswersFromTheOpenWindow) {
  set_process_dpi_awareness();
  MSG left{};
  while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
  }
  auto created = MainWindow::create(shell::main_window_config(), shell::window_icon(), {});
  ASSERT_TRUE(created) << created.error();
  auto window = std::move(created).value();
  window->show();

  WinWindowState state;
  const RECT webview{0, 0, 500, 650};
  state.set("main", {window->handle(), true, webview});
  EXPECT_EQ(state.window_labels(), std::vector<std::string>{"main"});
  EXPECT_FALSE(state.window("other"));

  const auto facts = state.window("main");
  ASSERT_TRUE(facts);
  const double scale = GetDpiForWindow(window->handle()) / 96.0;
  EXPECT_EQ(facts->title, "Orvexa");
  EXPECT_EQ(facts->inner_size.width, static_cast<std::uint32_t>(500 * scale));
  EXPECT_EQ(facts->inner_size.height, static_cast<std::uint32_t>(650 * scale));
  EXPECT_GT(facts->outer_size.height, facts->inner_size.height) << "the title bar";
  EXPECT_GE(facts->inner_position.y, facts->outer_position.y);
  EXPECT_DOUBLE_EQ(facts->scale_factor, scale);
  EXPECT_FALSE(facts->flags.resizable);
  EXPECT_TRUE(facts->flags.maximizable);
  EXPECT_TRUE(facts->flags.minimizable);
  EXPECT_TRUE(facts->flags.closable);
  EXPECT_TRUE(facts->flags.decorated);
  EXPECT_TRUE(facts->flags.visible);
  EXPECT_FALSE(facts->flags.maximized);
  EXPECT_FALSE(facts->flags.minimized);

  ShowWindow(window->handle(), SW_MINIMIZE);
  EXPECT_TRUE(state.window("main")->flags.minimized);

  const auto views = state.webviews();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].window_label, "main");
  EXPECT_EQ(views[0].size.width, 500u);
  EXPECT_EQ(views[0].size.height, 650u);

  const auto monitors = state.monitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_EQ(std::count_if(monitors.begin(), monitors.end(),
                          [](const MonitorInfo& monitor) { return monitor.is_primary; }),
            1);
  EXPECT_GT(monitors[0].size.width, 0u);
  EXPECT_TRUE(state.cursor_position());
}

}  // namespace
}  // namespace orvexa::host::win
