#pragma once

#include <string_view>

namespace orvexa::host {

// Whether `text` as a whole matches `pattern`, where `*` stands for any run of characters
// (also none) and every other character stands for itself, case-sensitively. Used for window
// and web-view label patterns and for URL scopes.
bool matches_wildcard(std::string_view pattern, std::string_view text);

}  // namespace orvexa::host
