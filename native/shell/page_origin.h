#pragma once

#include <string_view>

namespace orvexa::shell {

// The page's private origin: a scheme of the program's own that no network origin can take.
inline constexpr std::string_view page_scheme = "orvexa";
inline constexpr std::string_view page_host = "localhost";
inline constexpr std::string_view page_origin = "orvexa://localhost";

}  // namespace orvexa::shell
