#pragma once

#include <string_view>

namespace orvexa::host {

// The origin the host serves the application's own page from, which no network origin can take.
// WebKitGTK serves it under a scheme of its own. WebView2 answers requests to a host name of its
// own on plain http instead: custom schemes there cannot hold the page's module scripts without
// registering the scheme before the environment exists, and a ".localhost" name is never looked
// up on the network; the web view answers every request to it from the asset table.
#ifdef _WIN32
inline constexpr std::string_view application_scheme = "http";
inline constexpr std::string_view application_host = "orvexa.localhost";
inline constexpr std::string_view application_origin = "http://orvexa.localhost";
#else
inline constexpr std::string_view application_scheme = "orvexa";
inline constexpr std::string_view application_host = "localhost";
inline constexpr std::string_view application_origin = "orvexa://localhost";
#endif

}  // namespace orvexa::host
