#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/gtk/host_window.h"
#include "host/page_event_source.h"

namespace orvexa::host::gtk {

// Sends `event` to the top frame of `view`'s page, when that page is on the application origin;
// the bridge script hands it to the page's listeners. `event` must be a valid page event name.
void send_page_event(WebKitWebView* view, std::string_view secret, std::string_view event);

// Makes page events of the sources' changes for the application's windows: starts every
// source's watch, turns each burst of its changes into one event (on the main loop's timers),
// sends the event to every shown window's page, and holds it for a hidden or minimised window
// until that window is shown again. A watch that cannot start is told in one line on standard
// error. Lives on the main loop's thread; destroying it stops the watches and timers.
class PageEventRelay {
 public:
  static std::unique_ptr<PageEventRelay> start(std::vector<PageEventSource> sources,
                                               const std::vector<HostWindow>& windows,
                                               std::string secret);
  ~PageEventRelay();
  PageEventRelay(const PageEventRelay&) = delete;
  PageEventRelay& operator=(const PageEventRelay&) = delete;

  struct Source;
  struct Window;

 private:
  PageEventRelay() = default;

  std::string secret_;
  std::vector<std::unique_ptr<Source>> sources_;
  std::vector<std::unique_ptr<Window>> windows_;
};

}  // namespace orvexa::host::gtk
