#include "query/utf8_decoder.h"

#include "query/ascii_run.h"
#include "query/utf8_check_avx2.h"
#include "query/utf8_output.h"

namespace orvexa::query {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The allowed range of the byte after a lead byte; it excludes overlong forms, surrogates and
// code points above U+10FFFF.
struct SecondByteRange {
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

SecondByteRange second_byte_range(unsigned char lead) {
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};
    case 0xED:
      return {0x80, 0x9F};
    case 0xF0:
      return {0x90, 0xBF};
    case 0xF4:
      return {0x80, 0x8F};
    default:
      return {};
  }
}

// Bytes that follow a valid lead byte, or -1 for a byte that cannot start a sequence.
int trail_count(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead < 0xC2) return -1;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF5) return 3;
  return -1;
}

// Length of the well-formed multi-byte sequence at data, or 0 when there is none.
std::size_t sequence_length(const unsigned char* data, std::size_t size) {
  const int trails = trail_count(data[0]);
  if (trails <= 0 || static_cast<std::size_t>(trails) >= size) return 0;
  const SecondByteRange range = second_byte_range(data[0]);
  if (data[1] < range.low || data[1] > range.high) return 0;
  for (int k = 2; k <= trails; ++k) {
    if (!is_continuation(data[k])) return 0;
  }
  return static_cast<std::size_t>(trails) + 1;
}

// Length of the maximal subpart at data, where no well-formed sequence starts: the lead byte
// and the bytes after it that still fit a sequence. The decoder replaces it with one U+FFFD
// and goes on after it.
std::size_t maximal_subpart_length(const unsigned char* data, std::size_t size) {
  const int trails = trail_count(data[0]);
  if (trails <= 0) return 1;
  SecondByteRange range = second_byte_range(data[0]);
  std::size_t length = 1;
  while (length < size && length <= static_cast<std::size_t>(trails) && data[length] >= range.low &&
         data[length] <= range.high) {
    range = {};
    ++length;
  }
  return length;
}

}  // namespace

std::size_t valid_utf8_prefix_length(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    if (data[i] < 0x80) {
      i += ascii_run_length(data + i, size - i);
      continue;
    }
    const std::size_t length = sequence_length(data + i, size - i);
    if (length == 0) return i;
    i += length;
  }
  return i;
}

bool is_valid_utf8(std::string_view bytes) {
  if (avx2_supported()) return is_valid_utf8_avx2(bytes);
  return valid_utf8_prefix_length(bytes) == bytes.size();
}

std::string decode_utf8(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  Utf8Output output(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t valid = valid_utf8_prefix_length(bytes.substr(i));
    output.bytes(bytes.data() + i, valid);
    i += valid;
    if (i == bytes.size()) break;
    i += maximal_subpart_length(data + i, bytes.size() - i);
    output.replacement();
  }
  return output.take();
}

}  // namespace orvexa::query
