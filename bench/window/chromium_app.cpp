#include "chromium_app.h"

#include <fstream>

namespace orvexa::bench {

std::vector<std::string> chromium_app_arguments(const std::string& url,
                                                const std::filesystem::path& profile) {
  return {
      // A window of its own for the page, without tabs, address bar or browser menus.
      "--app=" + url,
      // A fresh profile for each run, so that no run starts from another's caches.
      "--user-data-dir=" + profile.string(),
      "--window-size=500,650",
      // Run as root Chromium will not start its sandbox. The sandbox off, it also shows a
      // warning strip above the page, which a user's sandboxed window does not.
      "--no-sandbox",
      // Software drawing, as the WebKit windows draw without hardware acceleration (the virtual
      // display has no GPU either).
      "--disable-gpu",
      // The window is found through the X server, even where a Wayland display is set.
      "--ozone-platform=x11",
      // A new profile would otherwise start with the welcome and import steps of a first run
      // and a question about the default browser; an app window a user opens has neither.
      "--no-first-run",
      "--no-default-browser-check",
      // No fetching of field trials, safe-browsing lists or component updates while it starts:
      // network work that is not the page's.
      "--disable-background-networking",
      "--disable-component-update",
      // No keyring queries over D-Bus for a password store the page never uses.
      "--password-store=basic",
  };
}

bool make_chromium_profile(const std::filesystem::path& profile) {
  std::error_code error;
  std::filesystem::remove_all(profile, error);
  std::filesystem::create_directories(profile / "Default", error);
  if (error) return false;
  // The page is in Chinese; with translation on, a browser whose own language differs covers the
  // page with a translation offer that a program's window never shows.
  std::ofstream preferences(profile / "Default" / "Preferences");
  preferences << R"({"translate":{"enabled":false}})";
  return static_cast<bool>(preferences.flush());
}

}  // namespace orvexa::bench
