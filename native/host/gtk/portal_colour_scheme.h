#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>

namespace orvexa::host::gtk {

// The desktop's colour scheme as the desktop portal gives it (org.freedesktop.appearance
// color-scheme): GNOME's and KDE's dark styles reach applications this way, not through GTK 3's
// own settings.
enum class PortalColourScheme { no_preference = 0, dark = 1, light = 2 };

// The scheme held in a portal reply: ReadOne's variant, or Read's variant in a variant.
std::optional<PortalColourScheme> colour_scheme_from_reply(GVariant* value);

// Makes GTK's settings follow the portal's colour scheme: dark or light sets the application's
// dark preference, which GTK's widgets, the page's prefers-color-scheme and the web view's
// background all follow; no preference, or no portal, leaves the preference to the desktop's
// GTK settings as they are then.
// The scheme is read once at start, waiting briefly so that the first paint has it; an answer
// that comes later (a portal the bus is still starting) is applied when it comes. It is read
// again when a portal appears on the bus and after each burst of SettingChanged signals: the
// portal merges its backends, whose signals can disagree (Plasma's and GTK's), into one answer.
class PortalColourSchemeFollower {
 public:
  // Nothing to follow without a session bus; never starts one.
  static std::unique_ptr<PortalColourSchemeFollower> start(GtkSettings* settings);
  ~PortalColourSchemeFollower();
  PortalColourSchemeFollower(const PortalColourSchemeFollower&) = delete;
  PortalColourSchemeFollower& operator=(const PortalColourSchemeFollower&) = delete;

 private:
  PortalColourSchemeFollower(GtkSettings* settings, GDBusConnection* bus);

  void apply(std::optional<PortalColourScheme> scheme);
  void read_after_burst();
  void read();
  void read_finished(GVariant* reply, GError* error, bool read_one);
  static void on_setting_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                 const gchar*, GVariant* parameters, gpointer follower);
  static void on_name_owner_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                    const gchar*, GVariant* parameters, gpointer follower);
  static gboolean on_burst_over(gpointer follower);
  static void on_read(GObject* bus, GAsyncResult* result, gpointer request);

  GtkSettings* settings_;
  GDBusConnection* bus_;
  GCancellable* cancellable_;  // cancels a read still on its way when this goes away
  guint setting_changed_ = 0;
  guint name_owner_changed_ = 0;
  guint burst_timer_ = 0;
  bool reading_ = false;
  bool read_again_ = false;        // something changed while a read was on its way
  bool read_one_unknown_ = false;  // a portal before version 2: Read only
};

}  // namespace orvexa::host::gtk
