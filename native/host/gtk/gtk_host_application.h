#pragma once

#include <string>
#include <vector>

#include "host/host_app.h"

namespace orvexa::host::gtk {

// The application over GTK. run() initialises GTK, opens the configured windows and runs the
// GTK main loop until the last window is closed, then ends the process with status 0. Any
// failure to get there ends it through the fatal path with "Failed to setup app: ".
class GtkHostApplication final : public HostApplication {
 public:
  GtkHostApplication(HostContext context, std::vector<Plugin> plugins,
                     ApplicationCommandHandler handler, std::vector<PageEventSource> event_sources);
  [[noreturn]] void run() override;

 private:
  HostContext context_;
  std::vector<Plugin> plugins_;
  ApplicationCommandHandler handler_;
  std::vector<PageEventSource> event_sources_;
};

}  // namespace orvexa::host::gtk
