#pragma once

#include <string>
#include <string_view>

namespace orvexa::host {

// `text` as a JSON string value; bytes that are not UTF-8 become U+FFFD rather than failing.
std::string json_string(std::string_view text);

}  // namespace orvexa::host
