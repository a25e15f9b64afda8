#include "shell/user_texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvexa::shell {
namespace {

// Simplified Chinese stays as the program always said it; other languages come from their own
// catalogs.
TEST(UserTexts, TheChosenCatalogsTexts) {
  const host::HostTexts chinese = user_texts({});
  EXPECT_EQ(chinese.language, "zh-CN");
  EXPECT_EQ(chinese.page_lost, "页面无法显示：网页引擎多次意外停止。请关闭窗口后重新打开 Orvexa。");
  EXPECT_EQ(chinese.page_load_failed, "页面无法显示：页面未能加载。请关闭窗口后重新打开 Orvexa。");
  EXPECT_EQ(chinese.other_setup_failure, "Orvexa 无法打开窗口。");
  EXPECT_EQ(chinese.technical_reason, "技术原因：");
  EXPECT_TRUE(chinese.runtime_missing.starts_with("Orvexa 需要 Microsoft Edge WebView2 运行时"));

  const std::vector<std::string> german = {"de-DE"};
  const host::HostTexts texts = user_texts(german);
  EXPECT_EQ(texts.language, "de");
  EXPECT_TRUE(texts.page_lost.starts_with("Die Seite kann nicht angezeigt werden"))
      << texts.page_lost;
  EXPECT_TRUE(
      texts.runtime_missing.ends_with("https://developer.microsoft.com/microsoft-edge/webview2/"));
}

}  // namespace
}  // namespace orvexa::shell
