#pragma once

#include <string_view>

namespace orvexa::host {

// `tag` when it is a plain BCP 47 tag (letters and digits in subtags of 1 to 8, joined by
// hyphens), which may stand in a script's string literal as it is; the empty text otherwise.
std::string_view plain_language_tag(std::string_view tag);

}  // namespace orvexa::host
