#pragma once

#include <string_view>

namespace orvexa::host {

// The private origin the host serves the asset table from, which no network origin can take.
// WebKitGTK serves it under a scheme of its own. WebView2 answers requests to a host name of its
// own on plain http instead: custom schemes there cannot hold the page's module scripts without
// registering the scheme before the environment exists, and a ".localhost" name is never looked
// up on the network; the web view answers every request to it from the asset table.
#ifdef _WIN32
inline constexpr std::string_view asset_scheme = "http";
inline constexpr std::string_view asset_authority = "orvexa.localhost";
inline constexpr std::string_view asset_origin = "http://orvexa.localhost";
#else
inline constexpr std::string_view asset_scheme = "orvexa";
inline constexpr std::string_view asset_authority = "localhost";
inline constexpr std::string_view asset_origin = "orvexa://localhost";
#endif

// The one origin the window shows and whose pages the bridge, the navigation lock and the access
// gate trust. The program takes it from the asset table; its development variant (orvexa-dev)
// takes the page from the page's development server on this machine instead, and the asset origin
// is then as foreign as any other. Which one a program holds is chosen when it is linked
// (application_origin.cpp, built once for each), so that everything else is compiled once for
// both, and the program holds no trace of the development server's address.
extern const std::string_view application_scheme;
extern const std::string_view application_authority;
extern const std::string_view application_origin;
// True in the development variant.
extern const bool page_from_development_server;

}  // namespace orvexa::host
