#pragma once

#include <map>
#include <string>

#include "host/gtk/host_window.h"
#include "host/groups/window_state.h"

namespace orvexa::host::gtk {

// WindowState over the host's open GTK windows. GTK measures in logical pixels; every size and
// position here is multiplied by the scale factor of the window or monitor it belongs to.
class GtkWindowState final : public WindowState {
 public:
  // Adds an open window; it leaves the list by itself when it is destroyed. `config` is kept for
  // the settings GTK cannot tell (maximizable, minimizable) and must outlive the window.
  void add(const WindowConfig& config, HostWindow window);

  std::vector<std::string> window_labels() const override;
  std::optional<WindowFacts> window(std::string_view label) const override;
  std::vector<WebviewFacts> webviews() const override;
  std::vector<MonitorInfo> monitors() const override;
  std::optional<PhysicalPosition> cursor_position() const override;

 private:
  struct Entry {
    const WindowConfig* config;
    HostWindow window;
  };
  std::map<std::string, Entry, std::less<>> windows_;
};

}  // namespace orvexa::host::gtk
