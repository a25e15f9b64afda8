#include "query/utf16_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/decode_test_text.h"

namespace orvexa::query {
namespace {

using testing::code_points;

// Cases written as little-endian bytes; the big-endian input swaps each pair.
struct Utf16Case {
  const char* what;
  std::vector<unsigned char> little_endian;
  std::u32string expected;
};

const Utf16Case utf16_cases[] = {
    {"ASCII and a CJK character", {0x41, 0x00, 0x60, 0x4F}, U"A\u4F60"},
    {"surrogate pair", {0x3D, 0xD8, 0x00, 0xDE}, U"\U0001F600"},
    {"highest pair", {0xFF, 0xDB, 0xFF, 0xDF}, U"\U0010FFFF"},
    {"lone trail surrogate", {0x00, 0xDC, 0x41, 0x00}, U"\uFFFDA"},
    {"lead surrogate before ASCII keeps the ASCII", {0x00, 0xD8, 0x41, 0x00}, U"\uFFFDA"},
    {"two lead surrogates then a trail", {0x00, 0xD8, 0x00, 0xD8, 0x00, 0xDC}, U"\uFFFD\U00010000"},
    {"lead surrogate at the end", {0x41, 0x00, 0x00, 0xD8}, U"A\uFFFD"},
    {"odd trailing byte", {0x41, 0x00, 0x42}, U"A\uFFFD"},
    {"lead surrogate and odd byte at the end are one error", {0x00, 0xD8, 0x42}, U"\uFFFD"},
    {"a mark inside is an ordinary character", {0xFF, 0xFE, 0x41, 0x00}, U"\uFEFFA"},
};

std::string little_endian_text(const Utf16Case& c) {
  return std::string(c.little_endian.begin(), c.little_endian.end());
}

std::string big_endian_text(const Utf16Case& c) {
  std::string text = little_endian_text(c);
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) std::swap(text[i], text[i + 1]);
  return text;
}

TEST(Utf16Decoder, DecodesBothByteOrdersAndReplacesUnpairedSurrogates) {
  for (const Utf16Case& c : utf16_cases) {
    EXPECT_EQ(code_points(decode_utf16(little_endian_text(c), Utf16ByteOrder::little_endian)),
              c.expected)
        << c.what << " (LE)";
    EXPECT_EQ(code_points(decode_utf16(big_endian_text(c), Utf16ByteOrder::big_endian)), c.expected)
        << c.what << " (BE)";
  }
}

}  // namespace
}  // namespace orvexa::query
