#include "page_refresh.h"

#include "main_loop.h"
#include "page_script.h"
#include "pointer_click.h"

namespace orvexa::soak {

namespace {

using PageRead = Result<PageState, std::string>;

// One script reads all of it, returning at once: the web process accrues memory for each
// script call (more for one that clicks or waits in the page), which the figures would count
// as the program's.
constexpr char read_page_script[] =
    "const settled = document.querySelectorAll('.interface-card').length > 0 &&\n"
    "    !document.querySelector('.el-button.is-loading');\n"
    "const button = [...document.querySelectorAll('.button-group .el-button')][1];\n"
    "const box = button ? button.getBoundingClientRect() : null;\n"
    "return {settled, cards: document.querySelectorAll('.interface-card').length,\n"
    "        button: box ? [box.left + box.width / 2, box.top + box.height / 2] : null};";

constexpr std::chrono::milliseconds step_timeout{10000};

PageRead read_page(WebKitWebView* view) {
  auto outcome = e2e::run_page_script(view, read_page_script);
  if (!outcome) return PageRead::failure(outcome.error());
  const nlohmann::json& value = outcome.value();
  if (!value.is_object() || !value.contains("settled") || !value.contains("cards") ||
      !value.contains("button")) {
    return PageRead::failure("unexpected page answer " + value.dump());
  }
  if (!value["button"].is_array()) return PageRead::failure("the page has no refresh button");
  // CSS pixels to the widget's: the page may be zoomed.
  const double zoom = webkit_web_view_get_zoom_level(view);
  return PageRead::success({.settled = value["settled"].get<bool>(),
                            .cards = value["cards"].get<int>(),
                            .button_x = value["button"][0].get<double>() * zoom,
                            .button_y = value["button"][1].get<double>() * zoom});
}

PageRead settled_page(WebKitWebView* view, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    auto page = read_page(view);
    if (!page || page.value().settled) return page;
    if (std::chrono::steady_clock::now() >= deadline) {
      return PageRead::failure("the page did not settle");
    }
    e2e::run_loop_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

PageRead wait_until_page_settled(WebKitWebView* view, std::chrono::milliseconds timeout) {
  // The first scripts may meet the document before the start page; they fail and are retried.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    auto page = read_page(view);
    if (page && page.value().settled) return page;
    if (std::chrono::steady_clock::now() >= deadline) {
      return PageRead::failure(page ? "the page did not settle" : page.error());
    }
    e2e::run_loop_for(std::chrono::milliseconds(50));
  }
}

PageRead refresh_through_page(WebKitWebView* view, const PageState& page, const ReplyLog& replies) {
  const long before = replies.replies;
  if (!click_widget_at(GTK_WIDGET(view), page.button_x, page.button_y)) {
    return PageRead::failure("the click could not be sent to the window");
  }
  if (!e2e::run_loop_until([&] { return replies.replies > before; }, step_timeout)) {
    return PageRead::failure("the click brought no call to the command");
  }
  // The page showed its loading state before its call left it, so it settles only once the
  // answer has reached it.
  return settled_page(view, step_timeout);
}

}  // namespace orvexa::soak
