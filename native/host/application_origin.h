#pragma once

#include <string_view>

namespace orvexa::host {

// The origin the host serves the application's own page from: a scheme of its own that no
// network origin can take.
inline constexpr std::string_view application_scheme = "orvexa";
inline constexpr std::string_view application_host = "localhost";
inline constexpr std::string_view application_origin = "orvexa://localhost";

}  // namespace orvexa::host
