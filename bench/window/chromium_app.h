#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvexa::bench {

// Debian's Chromium launcher, as a user starts it: a shell script that reads /etc/chromium.d and
// then execs the browser in its own process, so the window's pid is the one started.
inline constexpr char chromium_program[] = "/usr/bin/chromium";

// Chromium showing `url` alone in an app window of the program's size, in the way a user would
// run a page as a desktop program, with its profile in `profile`.
std::vector<std::string> chromium_app_arguments(const std::string& url,
                                                const std::filesystem::path& profile);

// Makes `profile` a new profile folder holding only the preferences an app window for our page
// needs; false when it cannot be written.
bool make_chromium_profile(const std::filesystem::path& profile);

}  // namespace orvexa::bench
