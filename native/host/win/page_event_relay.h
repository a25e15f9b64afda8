#pragma once

#include <WebView2.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/page_event_source.h"

namespace orvexa::host::win {

// Posts {"event": `event`} to the top frame of `view`'s page when that page is on the
// application origin; the bridge script hands it to the page's listeners. `event` must be a
// valid page event name, which needs no escaping in JSON.
void send_page_event(ICoreWebView2* view, std::string_view event);

// One window's page as the relay reaches it.
struct PageEventWindow {
  std::function<void(const std::string& event)> send;
  bool shown = true;  // neither hidden nor minimised
};

// Makes page events of the sources' changes for the application's windows: starts every
// source's watch, turns each burst of its changes into one event (on the window's timers),
// sends the event to every shown window's page, and holds it for a minimised or hidden window
// until that window is shown again. A watch that cannot start is told in one line on standard
// error. Lives on the window's thread; stop() or destroying it stops the watches, and no event
// is sent after.
class PageEventRelay {
 public:
  // Runs a task on the window's thread after a delay in milliseconds (MainWindow::post_after).
  using PostAfter = std::function<void(unsigned delay_ms, std::function<void()> task)>;

  static std::unique_ptr<PageEventRelay> start(std::vector<PageEventSource> sources,
                                               std::vector<PageEventWindow> windows,
                                               PostAfter post_after);
  ~PageEventRelay() { stop(); }
  PageEventRelay(const PageEventRelay&) = delete;
  PageEventRelay& operator=(const PageEventRelay&) = delete;

  // The window was minimised (false) or shown again (true): what it missed is sent once.
  void set_shown(std::size_t window, bool shown);
  // Stops every watch and drops what is pending, before the windows go.
  void stop();

  struct State;

 private:
  PageEventRelay() = default;
  std::shared_ptr<State> state_;
};

}  // namespace orvexa::host::win
