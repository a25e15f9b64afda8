#include "host/gtk/gtk_settings_file.h"

#include <glib.h>

namespace orvexa::host::gtk {

std::vector<std::filesystem::path> gtk_settings_folders() {
  std::vector<std::filesystem::path> folders = {g_get_user_config_dir()};
  for (const gchar* const* folder = g_get_system_config_dirs(); *folder != nullptr; ++folder) {
    folders.emplace_back(*folder);
  }
  folders.emplace_back("/etc");
  folders.emplace_back("/usr/share");
  return folders;
}

std::optional<bool> settings_file_prefers_dark(const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    const std::string file = (folder / "gtk-3.0" / "settings.ini").string();
    GKeyFile* settings = g_key_file_new();
    std::optional<bool> dark;
    if (g_key_file_load_from_file(settings, file.c_str(), G_KEY_FILE_NONE, nullptr)) {
      GError* error = nullptr;
      const gboolean value =
          g_key_file_get_boolean(settings, "Settings", "gtk-application-prefer-dark-theme", &error);
      if (error == nullptr) {
        dark = value != FALSE;
      } else {
        g_error_free(error);
      }
    }
    g_key_file_free(settings);
    if (dark) return dark;
  }
  return std::nullopt;
}

}  // namespace orvexa::host::gtk
