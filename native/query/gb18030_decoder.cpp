#include "query/gb18030_decoder.h"

#include <algorithm>
#include <cstddef>

#include "query/ascii_run.h"
#include "query/gb18030_index.h"
#include "query/utf8_output.h"

namespace orvexa::query {
namespace {

bool in_range(unsigned byte, unsigned low, unsigned high) { return byte >= low && byte <= high; }

// Decodes the sequence that starts with a byte of 0x81..0xFE followed by a digit: four bytes
// when complete, else one error. Returns the bytes consumed; bytes the Standard puts back
// (everything after the lead when the third or fourth byte does not fit) are not consumed.
std::size_t decode_four_byte(const unsigned char* data, std::size_t size, Utf8Output& output) {
  if (size < 4) {
    const bool third_fits = size < 3 || in_range(data[2], 0x81, 0xFE);
    output.replacement();
    return third_fits ? size : 1;
  }
  if (!in_range(data[2], 0x81, 0xFE) || !in_range(data[3], 0x30, 0x39)) {
    output.replacement();
    return 1;
  }
  const std::uint32_t pointer = (data[0] - 0x81u) * 12600 + (data[1] - 0x30u) * 1260 +
                                (data[2] - 0x81u) * 10 + (data[3] - 0x30u);
  const std::optional<char32_t> code_point = gb18030_ranges_code_point(pointer);
  if (code_point) {
    output.code_point(*code_point);
  } else {
    output.replacement();
  }
  return 4;
}

// Decodes the sequence at a byte of 0x80 or above; returns the bytes consumed.
std::size_t decode_sequence(const unsigned char* data, std::size_t size, Utf8Output& output) {
  const unsigned lead = data[0];
  if (lead == 0x80) {
    output.code_point(U'\u20AC');
    return 1;
  }
  if (lead == 0xFF || size < 2) {
    output.replacement();
    return 1;
  }
  const unsigned trail = data[1];
  if (in_range(trail, 0x30, 0x39)) return decode_four_byte(data, size, output);
  if (in_range(trail, 0x40, 0x7E) || in_range(trail, 0x80, 0xFE)) {
    const unsigned offset = trail < 0x7F ? 0x40 : 0x41;
    output.code_point(gb18030_two_byte_index[(lead - 0x81) * 190 + (trail - offset)]);
    return 2;
  }
  // An ASCII trail byte is read again on its own.
  output.replacement();
  return trail < 0x80 ? 1 : 2;
}

}  // namespace

std::optional<char32_t> gb18030_ranges_code_point(std::uint32_t pointer) {
  if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return std::nullopt;
  // The one pointer the ranges index leaves out.
  if (pointer == 7457) return U'\uE7C7';
  const auto after = std::upper_bound(
      gb18030_ranges.begin(), gb18030_ranges.end(), pointer,
      [](std::uint32_t value, const Gb18030Range& range) { return value < range.pointer; });
  const Gb18030Range& range = *(after - 1);
  return static_cast<char32_t>(range.code_point + (pointer - range.pointer));
}

std::string decode_gb18030(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  // Most text is ASCII, and a two-byte character becomes three UTF-8 bytes.
  Utf8Output output(size + size / 4);
  std::size_t i = 0;
  while (i < size) {
    if (data[i] < 0x80) {
      const std::size_t run = ascii_run_length(data + i, size - i);
      output.bytes(bytes.data() + i, run);
      i += run;
    } else {
      i += decode_sequence(data + i, size - i, output);
    }
  }
  return output.take();
}

}  // namespace orvexa::query
