#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "host/groups/window_state.h"

namespace orvexa::host::win {

// WindowState over the host's open Win32 windows, read from the system at each question; sizes
// and positions are physical pixels, as Windows measures them in a DPI-aware process.
class WinWindowState final : public WindowState {
 public:
  struct Entry {
    HWND window = nullptr;
    bool closable = true;
    RECT webview_bounds{};  // within the content area
  };
  void set(const std::string& label, const Entry& entry) { windows_[label] = entry; }
  void remove(const std::string& label) { windows_.erase(label); }

  std::vector<std::string> window_labels() const override;
  std::optional<WindowFacts> window(std::string_view label) const override;
  std::vector<WebviewFacts> webviews() const override;
  std::vector<MonitorInfo> monitors() const override;
  std::optional<PhysicalPosition> cursor_position() const override;

 private:
  std::map<std::string, Entry, std::less<>> windows_;
};

}  // namespace orvexa::host::win
