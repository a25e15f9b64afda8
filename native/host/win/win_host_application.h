#pragma once

#include <string>
#include <vector>

#include "host/host_app.h"

namespace orvexa::host::win {

// The application over Win32 and WebView2. run() makes the process per-monitor DPI aware,
// opens the configured windows with their web views and runs the message loop until the last
// window is closed, then ends the process with status 0. A missing WebView2 runtime, or a
// window or web view that cannot be made, is told in a message box; then the process ends
// through the fatal path with "Failed to setup app: " and the reason.
class WinHostApplication final : public HostApplication {
 public:
  WinHostApplication(HostContext context, std::vector<Plugin> plugins,
                     ApplicationCommandHandler handler, std::vector<PageEventSource> event_sources);
  [[noreturn]] void run() override;

 private:
  HostContext context_;
  std::vector<Plugin> plugins_;
  ApplicationCommandHandler handler_;
  std::vector<PageEventSource> event_sources_;
};

}  // namespace orvexa::host::win
