#pragma once

#include <string>
#include <string_view>

namespace orvexa::query {

// Turns the report tool's standard-output bytes into UTF-8 text. A byte-order mark picks
// UTF-8, UTF-16LE or UTF-16BE (the mark is dropped); without one, input that is valid UTF-8
// as a whole is kept as it is, and anything else is decoded as GBK by the Encoding
// Standard's gb18030 decoder. Malformed sequences become U+FFFD; the result is always valid
// UTF-8 and decoding never fails.
std::string decode_report_bytes(std::string_view bytes);

}  // namespace orvexa::query
