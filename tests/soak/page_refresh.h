#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <string>

#include "common/result.h"
#include "recorded_command.h"

namespace orvexa::soak {

// What the page shows: whether it has settled (its list rendered, no call in flight), how many
// cards, and where its refresh button's centre is, in the web view's logical pixels.
struct PageState {
  bool settled = false;
  int cards = 0;
  double button_x = 0;
  double button_y = 0;
};

// Waits until the page has settled, and reads it.
Result<PageState, std::string> wait_until_page_settled(WebKitWebView* view,
                                                       std::chrono::milliseconds timeout);

// Clicks the refresh button where `page` shows it, with the pointer, as a user does; waits until
// the call it starts has been answered (`replies` counts up) and the page has settled again, and
// reads the page then.
Result<PageState, std::string> refresh_through_page(WebKitWebView* view, const PageState& page,
                                                    const ReplyLog& replies);

}  // namespace orvexa::soak
