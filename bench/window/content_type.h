#pragma once

#include <string_view>

namespace orvexa::bench {

// The media type a browser expects for a file of a built page, by its name's ending; module
// scripts only run when served as JavaScript.
const char* content_type_of(std::string_view path);

}  // namespace orvexa::bench
