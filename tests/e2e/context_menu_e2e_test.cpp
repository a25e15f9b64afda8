// The window's context menu, opened by real right-clicks through the X server: an application's
// menu (Copy on selected text, nothing elsewhere), and Ctrl+C copying to the clipboard, which is
// read back by another X client (xclip).
#include <gtk/gtk.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host_session_test.h"
#include "main_loop.h"
#include "page_script.h"
#include "x11_window.h"

namespace orvexa::e2e {
namespace {

using namespace std::chrono_literals;

// The labels of the web view's menus now on screen, one list per menu.
std::vector<std::vector<std::string>> shown_menus(WebKitWebView* view) {
  std::vector<std::vector<std::string>> menus;
  for (GList* m = gtk_menu_get_for_attach_widget(GTK_WIDGET(view)); m != nullptr; m = m->next) {
    if (!gtk_widget_get_mapped(GTK_WIDGET(m->data))) continue;
    std::vector<std::string>& labels = menus.emplace_back();
    GList* items = gtk_container_get_children(GTK_CONTAINER(m->data));
    for (GList* i = items; i != nullptr; i = i->next) {
      if (!gtk_widget_get_visible(GTK_WIDGET(i->data))) continue;
      const char* label =
          GTK_IS_MENU_ITEM(i->data) ? gtk_menu_item_get_label(GTK_MENU_ITEM(i->data)) : nullptr;
      labels.push_back(label != nullptr ? label : "(separator)");
    }
    g_list_free(items);
  }
  return menus;
}

// The clipboard as another X client reads it; the loop runs meanwhile, for the owner may be us.
std::string read_clipboard(const std::string& display) {
  struct Read {
    std::string text;
    bool done = false;
  } read;
  GSubprocess* xclip =
      g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, nullptr, "xclip", "-display",
                       display.c_str(), "-selection", "clipboard", "-o", nullptr);
  if (xclip == nullptr) return "(xclip could not be started)";
  g_subprocess_communicate_utf8_async(
      xclip, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* reading = static_cast<Read*>(data);
        char* out = nullptr;
        if (g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), result, &out, nullptr,
                                                 nullptr) &&
            out != nullptr) {
          reading->text = out;
        }
        g_free(out);
        reading->done = true;
      },
      &read);
  run_loop_until([&] { return read.done; }, 10s);
  g_object_unref(xclip);
  return read.text;
}

class ContextMenuTest : public HostSessionTest {
 protected:
  void TearDown() override {
    // Whatever the outcome, no menu and none of the test's elements stay for later tests.
    xdotool("key Escape");
    run_page_script(view(),
                    "document.querySelectorAll('.context-menu-target').forEach((e) => "
                    "e.remove()); window.getSelection().removeAllRanges();");
  }

  void xdotool(const std::string& actions) {
    const std::string window = std::to_string(x11_window_of(session_->window()));
    const std::string command = "DISPLAY=" + session_->display_name() +
                                " xdotool windowfocus --sync " + window + " " + actions;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // Right-clicks at the page point the script returns ([x, y]); gives the menus then shown.
  std::vector<std::vector<std::string>> right_click(const std::string& point_script) {
    auto point = run_page_script(view(), point_script);
    if (!point) {
      ADD_FAILURE() << point.error();
      return {};
    }
    const std::string window = std::to_string(x11_window_of(session_->window()));
    xdotool("mousemove --window " + window + " " + std::to_string(point.value()[0].get<int>()) +
            " " + std::to_string(point.value()[1].get<int>()) + " click 3");
    // A menu is mapped within a few frames; give it ample time to come, or not.
    run_loop_for(700ms);
    return shown_menus(view());
  }

  void close_menus() {
    xdotool("key Escape");
    EXPECT_TRUE(run_loop_until([&] { return shown_menus(view()).empty(); }, 5s));
  }

  int windows_now() { return count_viewable_windows(session_->display_name()); }
};

TEST_F(ContextMenuTest, NoMenuOnTheBackgroundAnImageOrALink) {
  ASSERT_TRUE(session_->reload_page());
  // An image and a link as the page could show them, placed where nothing else is.
  ASSERT_TRUE(run_page_script(view(), R"js(
    const image = document.createElement('img');
    image.src = 'data:image/svg+xml,' + encodeURIComponent(
        '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">' +
        '<rect width="40" height="40" fill="red"/></svg>');
    const link = document.createElement('a');
    link.href = 'https://example.com/';
    link.textContent = 'a link';
    for (const [element, left] of [[image, 20], [link, 120]]) {
      element.className = 'context-menu-target';
      element.style.cssText = `position: fixed; left: ${left}px; bottom: 4px; z-index: 9999`;
      document.body.append(element);
    }
    await image.decode();)js"));
  const int windows_before = windows_now();
  const std::size_t opened_before = session_->opener().opened.size();

  struct Case {
    const char* place;
    const char* point_script;
  };
  const Case cases[] = {
      {"background", R"js(
        const card = document.querySelector('.interface-card').getBoundingClientRect();
        const [x, y] = [Math.round(card.left / 2), Math.round(card.top + card.height / 2)];
        const below = document.elementFromPoint(x, y);
        if (below.closest('.interface-card, .el-button, .context-menu-target') || 
            [...below.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim()))
          throw new Error('no background at ' + x + ',' + y + ': ' + below.outerHTML.slice(0, 80));
        return [x, y];)js"},
      {"image", R"js(
        const r = document.querySelector('img.context-menu-target').getBoundingClientRect();
        return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];)js"},
      {"link", R"js(
        const r = document.querySelector('a.context-menu-target').getBoundingClientRect();
        return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];)js"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(right_click(c.point_script), std::vector<std::vector<std::string>>{}) << c.place;
    EXPECT_EQ(windows_now(), windows_before)
        << "a window appeared on a right-click on the " << c.place;
    close_menus();
  }
  // A right-click follows no link.
  EXPECT_EQ(session_->opener().opened.size(), opened_before);
}

TEST_F(ContextMenuTest, SelectedTextOffersOnlyCopyAndCtrlCCopiesIt) {
  ASSERT_TRUE(session_->reload_page());
  constexpr char select_address[] = R"js(
    const value = document.querySelector('.interface-card .detail-row .value');
    window.getSelection().selectAllChildren(value);
    const r = value.getBoundingClientRect();
    return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];)js";
  const int windows_before = windows_now();

  const auto menus = right_click(select_address);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], std::vector<std::string>{"_Copy"});
  EXPECT_GT(windows_now(), windows_before) << "the menu is shown in windows of its own";
  close_menus();

  // Something else on the clipboard first, so only a working Ctrl+C passes.
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "before", -1);
  ASSERT_EQ(read_clipboard(session_->display_name()), "before");
  auto selected = run_page_script(view(), "return window.getSelection().toString();");
  ASSERT_TRUE(selected) << selected.error();
  ASSERT_EQ(selected.value(), "192.168.1.20");
  xdotool("key ctrl+c");
  EXPECT_TRUE(run_loop_until(
      [&] { return read_clipboard(session_->display_name()) == "192.168.1.20"; }, 5s))
      << read_clipboard(session_->display_name());
}

}  // namespace
}  // namespace orvexa::e2e
