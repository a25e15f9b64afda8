#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace orvexa::host::gtk {

// The folders whose gtk-3.0/settings.ini GTK reads at start, the one that wins first: the
// user's configuration folder, the system's configuration folders in order, then /etc and
// /usr/share.
std::vector<std::filesystem::path> gtk_settings_folders();

// The dark preference (gtk-application-prefer-dark-theme) that the first of `folders` to set it
// holds now; nothing when none sets it. GTK 3 reads these files only once, at start, while a
// desktop such as Plasma rewrites them when its style changes.
std::optional<bool> settings_file_prefers_dark(const std::vector<std::filesystem::path>& folders);

}  // namespace orvexa::host::gtk
