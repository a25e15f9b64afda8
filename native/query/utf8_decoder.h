#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvexa::query {

// Length of the longest prefix of bytes that is made of whole, well-formed UTF-8 sequences
// (no overlong forms, no surrogates, nothing above U+10FFFF).
std::size_t valid_utf8_prefix_length(std::string_view bytes);

// Whether bytes are well-formed UTF-8 as a whole; uses AVX2 where the processor has it.
bool is_valid_utf8(std::string_view bytes);

// The Encoding Standard's UTF-8 decoder in replacement mode: each maximal invalid subpart of
// a sequence becomes one U+FFFD. A leading byte-order mark is not special here.
std::string decode_utf8(std::string_view bytes);

}  // namespace orvexa::query
