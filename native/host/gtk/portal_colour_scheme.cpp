#include "host/gtk/portal_colour_scheme.h"

#include <filesystem>

#include "host/gtk/gtk_settings_file.h"

namespace orvexa::host::gtk {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";
constexpr const char* kDarkPreference = "gtk-application-prefer-dark-theme";
// A running portal answers at once and a bus without one says so at once; only a portal the bus
// has to start can take longer, and the first paint does not wait longer than this for it.
constexpr int kFirstReadTimeoutMs = 250;
// One switch of the desktop's style can send a signal from each of the portal's backends, a few
// milliseconds apart: the scheme is read once they have stopped for this long.
constexpr guint kBurstMs = 100;

// Whether the session bus can be reached without starting one (GLib would launch a bus of the
// program's own when there is none).
bool session_bus_known() {
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtime != nullptr && *runtime != '\0' &&
         std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

GVariant* read_arguments() { return g_variant_new("(ss)", kNamespace, kKey); }

struct FirstRead {
  GVariant* reply = nullptr;  // "(v)", owned
  bool unknown_method = false;
  bool timed_out = false;
};

FirstRead read_waiting(GDBusConnection* bus, const char* method) {
  FirstRead result;
  GError* error = nullptr;
  result.reply = g_dbus_connection_call_sync(
      bus, kPortalName, kPortalPath, kSettingsInterface, method, read_arguments(),
      G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kFirstReadTimeoutMs, nullptr, &error);
  if (error != nullptr) {
    result.unknown_method = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
    result.timed_out = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
    g_error_free(error);
  }
  return result;
}

std::optional<PortalColourScheme> scheme_of(GVariant* reply) {
  GVariant* value = g_variant_get_child_value(reply, 0);
  std::optional<PortalColourScheme> scheme = colour_scheme_from_reply(value);
  g_variant_unref(value);
  return scheme;
}

// One read on its way; the follower is reached only while the read has not been cancelled.
struct ReadRequest {
  PortalColourSchemeFollower* follower;
  GCancellable* cancellable;
  bool read_one;
};

}  // namespace

std::optional<PortalColourScheme> colour_scheme_from_reply(GVariant* value) {
  GVariant* inner = g_variant_ref(value);
  while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
    GVariant* next = g_variant_get_variant(inner);
    g_variant_unref(inner);
    inner = next;
  }
  std::optional<PortalColourScheme> scheme;
  if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32) && g_variant_get_uint32(inner) <= 2) {
    scheme = static_cast<PortalColourScheme>(g_variant_get_uint32(inner));
  }
  g_variant_unref(inner);
  return scheme;
}

std::unique_ptr<PortalColourSchemeFollower> PortalColourSchemeFollower::start(
    GtkSettings* settings) {
  if (!session_bus_known()) return nullptr;
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    g_error_free(error);
    return nullptr;
  }
  std::unique_ptr<PortalColourSchemeFollower> follower(
      new PortalColourSchemeFollower(settings, bus));
  // Subscribed before the read, so that a change between the two is not lost.
  follower->setting_changed_ = g_dbus_connection_signal_subscribe(
      bus, kPortalName, kSettingsInterface, "SettingChanged", kPortalPath, kNamespace,
      G_DBUS_SIGNAL_FLAGS_NONE, on_setting_changed, follower.get(), nullptr);
  follower->name_owner_changed_ = g_dbus_connection_signal_subscribe(
      bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
      "/org/freedesktop/DBus", kPortalName, G_DBUS_SIGNAL_FLAGS_NONE, on_name_owner_changed,
      follower.get(), nullptr);

  FirstRead first = read_waiting(bus, "ReadOne");
  // Portals before version 2 have only Read, whose value is wrapped in one more variant.
  if (first.unknown_method) {
    follower->read_one_unknown_ = true;
    first = read_waiting(bus, "Read");
  }
  if (first.reply != nullptr) {
    follower->apply(scheme_of(first.reply));
    g_variant_unref(first.reply);
  } else if (first.timed_out) {
    // The bus is starting the portal: its answer is applied once it comes.
    follower->read();
  }
  return follower;
}

PortalColourSchemeFollower::PortalColourSchemeFollower(GtkSettings* settings, GDBusConnection* bus)
    : settings_(GTK_SETTINGS(g_object_ref(settings))),
      bus_(bus),
      cancellable_(g_cancellable_new()) {}

PortalColourSchemeFollower::~PortalColourSchemeFollower() {
  g_cancellable_cancel(cancellable_);
  if (burst_timer_ != 0) g_source_remove(burst_timer_);
  if (setting_changed_ != 0) g_dbus_connection_signal_unsubscribe(bus_, setting_changed_);
  if (name_owner_changed_ != 0) g_dbus_connection_signal_unsubscribe(bus_, name_owner_changed_);
  g_object_unref(cancellable_);
  g_object_unref(bus_);
  g_object_unref(settings_);
}

void PortalColourSchemeFollower::apply(std::optional<PortalColourScheme> scheme) {
  if (scheme == PortalColourScheme::dark || scheme == PortalColourScheme::light) {
    g_object_set(settings_, kDarkPreference, scheme == PortalColourScheme::dark, nullptr);
    return;
  }
  // No preference: the desktop's GTK settings as they are now.
  if (const std::optional<bool> dark = settings_file_prefers_dark(gtk_settings_folders())) {
    g_object_set(settings_, kDarkPreference, *dark, nullptr);
  } else {
    gtk_settings_reset_property(settings_, kDarkPreference);
  }
}

void PortalColourSchemeFollower::read_after_burst() {
  if (burst_timer_ == 0) burst_timer_ = g_timeout_add(kBurstMs, on_burst_over, this);
}

void PortalColourSchemeFollower::read() {
  if (reading_) {
    read_again_ = true;
    return;
  }
  reading_ = true;
  const bool read_one = !read_one_unknown_;
  g_dbus_connection_call(
      bus_, kPortalName, kPortalPath, kSettingsInterface, read_one ? "ReadOne" : "Read",
      read_arguments(), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable_, on_read,
      new ReadRequest{this, G_CANCELLABLE(g_object_ref(cancellable_)), read_one});
}

void PortalColourSchemeFollower::read_finished(GVariant* reply, GError* error, bool read_one) {
  reading_ = false;
  if (read_one && g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
    read_one_unknown_ = true;
    read();
    return;
  }
  // A failed read (the portal went away meanwhile) leaves the scheme as it was.
  if (reply != nullptr) apply(scheme_of(reply));
  if (read_again_) {
    read_again_ = false;
    read();
  }
}

void PortalColourSchemeFollower::on_setting_changed(GDBusConnection*, const gchar*, const gchar*,
                                                    const gchar*, const gchar*,
                                                    GVariant* parameters, gpointer follower) {
  const gchar* name_space = nullptr;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  g_variant_get(parameters, "(&s&sv)", &name_space, &key, &value);
  // The signal's own value is one backend's; the portal's answer merges them all.
  if (g_str_equal(name_space, kNamespace) && g_str_equal(key, kKey)) {
    static_cast<PortalColourSchemeFollower*>(follower)->read_after_burst();
  }
  g_variant_unref(value);
}

void PortalColourSchemeFollower::on_name_owner_changed(GDBusConnection*, const gchar*, const gchar*,
                                                       const gchar*, const gchar*,
                                                       GVariant* parameters, gpointer data) {
  const gchar* new_owner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &new_owner);
  if (*new_owner == '\0') return;  // the portal went away: keep the scheme it gave
  auto* follower = static_cast<PortalColourSchemeFollower*>(data);
  follower->read_one_unknown_ = false;
  follower->read();
}

gboolean PortalColourSchemeFollower::on_burst_over(gpointer data) {
  auto* follower = static_cast<PortalColourSchemeFollower*>(data);
  follower->burst_timer_ = 0;
  follower->read();
  return G_SOURCE_REMOVE;
}

void PortalColourSchemeFollower::on_read(GObject* bus, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<ReadRequest*>(data);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  if (!g_cancellable_is_cancelled(request->cancellable)) {
    request->follower->read_finished(reply, error, request->read_one);
  }
  if (reply != nullptr) g_variant_unref(reply);
  if (error != nullptr) g_error_free(error);
  g_object_unref(request->cancellable);
  delete request;
}

}  // namespace orvexa::host::gtk
