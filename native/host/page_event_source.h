#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orvexa::host {

// Keeps a watch on something outside the pages going; destroying it stops the watch, and the
// `changed` it was started with is not called after that.
class ChangeWatch {
 public:
  virtual ~ChangeWatch() = default;
};

// Starts a watch on the loop's thread. `changed` is called on that thread for every change the
// watch sees, as often as it sees them; the host makes one page event of each burst.
using StartChangeWatch =
    std::function<Result<std::unique_ptr<ChangeWatch>, std::string>(std::function<void()> changed)>;

// When a burst of changes becomes one page event: once the changes have been quiet for `quiet`,
// and no later than `bound` after the first change of the burst.
struct BurstTiming {
  std::chrono::milliseconds quiet{1000};
  std::chrono::milliseconds bound{2000};
};

// Something the pages follow. The host starts the watch once the windows are open and sends
// `event` to the top frame of each window's page once per burst of changes; a window that is
// hidden or minimised gets it once when it is shown again. The watch is stopped before any
// window is destroyed. A watch that cannot start leaves the pages as they are, with one line on
// standard error saying why.
struct PageEventSource {
  std::string event;  // the name the page listens for: lowercase ASCII letters and '-'
  StartChangeWatch start;
  BurstTiming timing;
};

// Whether `event` is a name a page event may have.
bool valid_page_event_name(std::string_view event);

}  // namespace orvexa::host
