#pragma once

#include <string>
#include <string_view>

namespace orvexa::query {

enum class Utf16ByteOrder { little_endian, big_endian };

// The Encoding Standard's UTF-16LE/BE decoder in replacement mode: an unpaired surrogate
// becomes U+FFFD, and so does an odd byte left at the end.
std::string decode_utf16(std::string_view bytes, Utf16ByteOrder order);

}  // namespace orvexa::query
