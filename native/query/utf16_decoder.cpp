#include "query/utf16_decoder.h"

#include <cstddef>

#include "query/utf8_output.h"

namespace orvexa::query {
namespace {

bool is_lead_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_trail_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string decode_utf16(std::string_view bytes, Utf16ByteOrder order) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  const bool little = order == Utf16ByteOrder::little_endian;
  auto unit_at = [&](std::size_t i) -> char32_t {
    return little ? static_cast<char32_t>(data[i] | (data[i + 1] << 8))
                  : static_cast<char32_t>((data[i] << 8) | data[i + 1]);
  };

  Utf8Output output(size + size / 2);
  std::size_t i = 0;
  while (i + 2 <= size) {
    const char32_t unit = unit_at(i);
    i += 2;
    if (!is_lead_surrogate(unit)) {
      if (is_trail_surrogate(unit)) {
        output.replacement();
      } else {
        output.code_point(unit);
      }
      continue;
    }
    if (i + 2 > size) {
      // The input ends inside a pair (perhaps with one odd byte): a single error.
      output.replacement();
      return output.take();
    }
    const char32_t next = unit_at(i);
    if (is_trail_surrogate(next)) {
      output.code_point(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
      i += 2;
    } else {
      // The unit after an unpaired lead surrogate is read again on its own.
      output.replacement();
    }
  }
  if (i < size) output.replacement();
  return output.take();
}

}  // namespace orvexa::query
