#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the window and web-view command groups may ask about the host's windows. Each platform
// backend implements WindowState over its own toolkit; sizes and positions are in physical
// pixels, positions in the desktop's coordinate space.
namespace orvexa::host {

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct PhysicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

enum class Theme { light, dark };

struct MonitorInfo {
  std::string name;  // "" when the system names none
  PhysicalSize size;
  PhysicalPosition position;
  double scale_factor = 1.0;
  bool is_primary = false;
};

struct WindowFlags {
  bool always_on_top = false;
  bool closable = true;
  bool decorated = true;
  bool enabled = true;
  bool focused = false;
  bool fullscreen = false;
  bool maximizable = true;
  bool maximized = false;
  bool minimizable = true;
  bool minimized = false;
  bool resizable = true;
  bool visible = true;
};

// One window as it is now. "inner" is the content area, "outer" includes the frame.
struct WindowFacts {
  std::string title;
  PhysicalSize inner_size;
  PhysicalSize outer_size;
  PhysicalPosition inner_position;
  PhysicalPosition outer_position;
  double scale_factor = 1.0;
  Theme theme = Theme::light;
  WindowFlags flags;
};

struct WebviewFacts {
  std::string label;
  std::string window_label;
  PhysicalPosition position;  // within its window's content area
  PhysicalSize size;
};

class WindowState {
 public:
  virtual ~WindowState() = default;
  virtual std::vector<std::string> window_labels() const = 0;
  // Nothing when no window has `label`.
  virtual std::optional<WindowFacts> window(std::string_view label) const = 0;
  virtual std::vector<WebviewFacts> webviews() const = 0;
  virtual std::vector<MonitorInfo> monitors() const = 0;
  // Nothing when the system does not tell where the pointer is.
  virtual std::optional<PhysicalPosition> cursor_position() const = 0;
};

}  // namespace orvexa::host
