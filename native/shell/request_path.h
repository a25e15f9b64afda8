#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvexa::shell {

// Longer request paths name no page file.
inline constexpr std::size_t max_request_path_length = 2048;

// The percent-decoded path of a request URL, from an absolute URL ("orvexa://localhost/x?y#z")
// or a bare path ("/x"); query and fragment play no part. Nothing when an escape is invalid or
// cut short, or the path is longer than max_request_path_length. Dot segments and NUL bytes are
// kept as they are: page files are found by exact path, so such a path names no file.
std::optional<std::string> request_path(std::string_view url);

}  // namespace orvexa::shell
