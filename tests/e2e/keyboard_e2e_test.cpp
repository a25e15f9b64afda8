// The page from the keyboard alone, with real key presses through the X server: Tab reaches
// About and then refresh, Enter and Space press each, Escape closes the dialog and the focus
// goes back to About; after a refresh it is on refresh again.
#include <cstdlib>
#include <string>

#include "host_session_test.h"
#include "main_loop.h"
#include "page_script.h"
#include "x11_window.h"

namespace orvexa::e2e {
namespace {

using namespace std::chrono_literals;

constexpr char focused_button[] =
    "return document.activeElement.closest('.el-button')?.textContent.trim() ?? "
    "document.activeElement.tagName;";
constexpr char dialog_open[] =
    "[...document.querySelectorAll('.el-dialog')].some((d) => d.offsetParent !== null)";

class KeyboardTest : public HostSessionTest {
 protected:
  void keys(const std::string& keys) {
    const std::string window = std::to_string(x11_window_of(session_->window()));
    const std::string command = "DISPLAY=" + session_->display_name() +
                                " xdotool windowfocus --sync " + window + " key --delay 50 " + keys;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // Key events reach the page a little later than xdotool returns.
  bool focus_reaches(const std::string& button) {
    return wait_for_page(view(),
                         "document.activeElement.closest('.el-button')?.textContent"
                         ".trim() === '" +
                             button + "'",
                         5s);
  }

  std::string focused() {
    auto name = run_page_script(view(), focused_button);
    return name ? name.value().get<std::string>() : name.error();
  }
};

TEST_F(KeyboardTest, TabReachesAboutThenRefreshAndEnterOrSpacePressesThem) {
  struct Case {
    const char* tabs;  // from a freshly loaded page
    const char* button;
    const char* press;
  };
  const Case cases[] = {
      {"Tab", "关于", "Return"},
      {"Tab", "关于", "space"},
      {"Tab Tab", "点击刷新", "Return"},
      {"Tab Tab", "点击刷新", "space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tabs) + " then " + c.press);
    // A fresh page starts the Tab order at its beginning.
    ASSERT_TRUE(session_->reload_page());
    keys(c.tabs);
    EXPECT_TRUE(focus_reaches(c.button)) << focused();
    const int calls_before = session_->command().calls;
    keys(c.press);
    if (std::string(c.button) == "点击刷新") {
      EXPECT_TRUE(
          run_loop_until([&] { return session_->command().calls == calls_before + 1; }, 5s));
      EXPECT_TRUE(wait_for_page(view(), page_settled));
      // The button is disabled while the request runs; the focus comes back to it after, so a
      // second refresh is one more key press.
      EXPECT_TRUE(focus_reaches("点击刷新")) << focused();
    } else {
      // The dialog opens; Escape closes it and the focus goes back to About.
      EXPECT_TRUE(wait_for_page(view(), dialog_open));
      keys("Escape");
      EXPECT_TRUE(wait_for_page(view(), std::string("!(") + dialog_open + ")"));
      EXPECT_TRUE(focus_reaches("关于")) << focused();
    }
  }
}

}  // namespace
}  // namespace orvexa::e2e
