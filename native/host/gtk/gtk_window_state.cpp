#include "host/gtk/gtk_window_state.h"

#include <gtk/gtk.h>

#include <cmath>

#include "host/gtk/colour_scheme.h"

namespace orvexa::host::gtk {

namespace {

std::uint32_t physical_length(int logical, int scale) {
  return logical <= 0 ? 0 : static_cast<std::uint32_t>(logical) * static_cast<std::uint32_t>(scale);
}

PhysicalSize physical_size(int width, int height, int scale) {
  return {physical_length(width, scale), physical_length(height, scale)};
}

PhysicalPosition physical_position(int x, int y, int scale) { return {x * scale, y * scale}; }

Theme current_theme(GtkWidget* widget) {
  return prefers_dark(gtk_widget_get_settings(widget)) ? Theme::dark : Theme::light;
}

// The window's geometry in physical pixels: from the X window once it is realized, else from
// what GTK was asked for.
void read_geometry(GtkWindow* window, int scale, WindowFacts& facts) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  if (native == nullptr) {
    int width = 0, height = 0, x = 0, y = 0;
    gtk_window_get_size(window, &width, &height);
    gtk_window_get_position(window, &x, &y);
    facts.inner_size = facts.outer_size = physical_size(width, height, scale);
    facts.inner_position = facts.outer_position = physical_position(x, y, scale);
    return;
  }
  int x = 0, y = 0;
  gdk_window_get_origin(native, &x, &y);
  facts.inner_size =
      physical_size(gdk_window_get_width(native), gdk_window_get_height(native), scale);
  facts.inner_position = physical_position(x, y, scale);
  GdkRectangle frame{};
  gdk_window_get_frame_extents(native, &frame);
  facts.outer_size = physical_size(frame.width, frame.height, scale);
  facts.outer_position = physical_position(frame.x, frame.y, scale);
}

WindowFlags read_flags(GtkWindow* window, const WindowConfig& config) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  const GdkWindowState state =
      native != nullptr ? gdk_window_get_state(native) : static_cast<GdkWindowState>(0);
  const bool resizable = gtk_window_get_resizable(window);
  return {
      .always_on_top = (state & GDK_WINDOW_STATE_ABOVE) != 0,
      .closable = gtk_window_get_deletable(window) != FALSE,
      .decorated = gtk_window_get_decorated(window) != FALSE,
      .enabled = gtk_widget_get_sensitive(GTK_WIDGET(window)) != FALSE,
      .focused = gtk_window_is_active(window) != FALSE,
      .fullscreen = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0,
      // Window managers offer no maximize control for a window of fixed size.
      .maximizable = config.maximizable && resizable,
      .maximized = gtk_window_is_maximized(window) != FALSE,
      .minimizable = config.minimizable,
      .minimized = (state & GDK_WINDOW_STATE_ICONIFIED) != 0,
      .resizable = resizable,
      .visible = gtk_widget_get_visible(GTK_WIDGET(window)) != FALSE,
  };
}

}  // namespace

void GtkWindowState::add(const WindowConfig& config, HostWindow window) {
  const auto entry = windows_.insert_or_assign(config.label, Entry{&config, window}).first;
  struct Leaving {
    GtkWindowState* state;
    std::string label;
    GtkWindow* window;
  };
  g_signal_connect_data(
      window.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
        auto* leaving = static_cast<Leaving*>(data);
        auto found = leaving->state->windows_.find(leaving->label);
        if (found != leaving->state->windows_.end() &&
            found->second.window.window == leaving->window) {
          leaving->state->windows_.erase(found);
        }
      }),
      new Leaving{this, entry->first, window.window},
      [](gpointer data, GClosure*) { delete static_cast<Leaving*>(data); }, G_CONNECT_DEFAULT);
}

std::vector<std::string> GtkWindowState::window_labels() const {
  std::vector<std::string> labels;
  for (const auto& [label, entry] : windows_) labels.push_back(label);
  return labels;
}

std::optional<WindowFacts> GtkWindowState::window(std::string_view label) const {
  const auto found = windows_.find(label);
  if (found == windows_.end()) return std::nullopt;
  GtkWindow* window = found->second.window.window;
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
  WindowFacts facts;
  const char* title = gtk_window_get_title(window);
  facts.title = title != nullptr ? title : "";
  facts.scale_factor = scale;
  read_geometry(window, scale, facts);
  facts.theme = current_theme(GTK_WIDGET(window));
  facts.flags = read_flags(window, *found->second.config);
  return facts;
}

std::vector<WebviewFacts> GtkWindowState::webviews() const {
  std::vector<WebviewFacts> views;
  for (const auto& [label, entry] : windows_) {
    GtkWidget* view = GTK_WIDGET(entry.window.view);
    const int scale = gtk_widget_get_scale_factor(view);
    GtkAllocation area{};
    gtk_widget_get_allocation(view, &area);
    views.push_back({.label = label,
                     .window_label = label,
                     .position = physical_position(area.x, area.y, scale),
                     .size = physical_size(area.width, area.height, scale)});
  }
  return views;
}

std::vector<MonitorInfo> GtkWindowState::monitors() const {
  std::vector<MonitorInfo> monitors;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return monitors;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    const char* model = gdk_monitor_get_model(monitor);
    monitors.push_back({.name = model != nullptr ? model : "",
                        .size = physical_size(area.width, area.height, scale),
                        .position = physical_position(area.x, area.y, scale),
                        .scale_factor = static_cast<double>(scale),
                        .is_primary = gdk_monitor_is_primary(monitor) != FALSE});
  }
  return monitors;
}

std::optional<PhysicalPosition> GtkWindowState::cursor_position() const {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return std::nullopt;
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
  const int scale = monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
  return physical_position(x, y, scale);
}

}  // namespace orvexa::host::gtk
