#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvexa::query {

// The Encoding Standard's gb18030 decoder (also its decoder for "GBK") in replacement mode:
// one- and two-byte GBK plus four-byte GB18030 sequences; every error becomes one U+FFFD and
// the bytes the Standard puts back are read again.
std::string decode_gb18030(std::string_view bytes);

// The code point of a four-byte pointer by the Standard's ranges index, or none for a pointer
// outside the mapped ranges.
std::optional<char32_t> gb18030_ranges_code_point(std::uint32_t pointer);

}  // namespace orvexa::query
