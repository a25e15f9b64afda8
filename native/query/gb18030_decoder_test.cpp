#include "query/gb18030_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "query/decode_report_bytes.h"
#include "query/decode_test_text.h"

namespace orvexa::query {
namespace {

using testing::code_points;
using testing::text_of;

struct DecodeCase {
  const char* what;
  std::vector<unsigned char> input;
  std::u32string expected;
};

// What a current browser's TextDecoder('gbk') gives for these bytes.
const DecodeCase browser_cases[] = {
    {"single byte 0x80 is the euro sign", {0x80}, U"\u20AC"},
    {"first four-byte pointer", {0x81, 0x30, 0x81, 0x30}, U"\u0080"},
    {"four-byte pointer beyond every range", {0xFE, 0x39, 0xFE, 0x39}, U"\uFFFD"},
    {"ASCII trail byte is read again", {0x81, 0x7F}, U"\uFFFD\u007F"},
    {"lead byte at the end", {0x81}, U"\uFFFD"},
    {"last BMP four-byte pointer", {0x84, 0x31, 0xA4, 0x39}, U"\uFFFF"},
    {"pointer in the gap after the BMP", {0x84, 0x31, 0xA5, 0x30}, U"\uFFFD"},
    {"first supplementary pointer", {0x90, 0x30, 0x81, 0x30}, U"\U00010000"},
    {"last supplementary pointer", {0xE3, 0x32, 0x9A, 0x35}, U"\U0010FFFF"},
    {"one past the last pointer", {0xE3, 0x32, 0x9A, 0x36}, U"\uFFFD"},
    {"bad third byte puts back the digit", {0x81, 0x30, 0x41}, U"\uFFFD\u0030\u0041"},
    {"byte 0xFF", {0xFF}, U"\uFFFD"},
    {"GB18030-2022 mapping A6D9", {0xA6, 0xD9}, U"\uFE10"},
    {"GB18030-2022 mapping FE59", {0xFE, 0x59}, U"\u9FB4"},
    {"FE51 stays in the private use area", {0xFE, 0x51}, U"\uE816"},
    {"two common characters", {0xC4, 0xE3, 0xBA, 0xC3}, U"\u4F60\u597D"},
    {"pointer 7457 left out of the ranges", {0x81, 0x35, 0xF4, 0x37}, U"\uE7C7"},
};

// Sequences cut short or broken, where the decoder reads some bytes again.
const DecodeCase reread_cases[] = {
    {"lead and digit at the end", {0x81, 0x30}, U"\uFFFD"},
    {"three bytes of four at the end", {0x81, 0x30, 0x81}, U"\uFFFD"},
    {"bad fourth byte puts back digit and lead", {0x81, 0x30, 0x81, 0x41}, U"\uFFFD0\u4E04"},
    {"bad third byte 0x7F", {0x81, 0x30, 0x7F, 0x30}, U"\uFFFD0\u007F0"},
    {"ASCII trail starts over", {0x81, 0x20, 0x81, 0x40}, U"\uFFFD \u4E02"},
    {"trail 0xFF is consumed", {0x81, 0xFF, 0x41}, U"\uFFFDA"},
    {"complete four-byte then cut one", {0x81, 0x30, 0x81, 0x30, 0x81}, U"\u0080\uFFFD"},
    {"first two-byte pointer", {0x81, 0x40}, U"\u4E02"},
    {"trail 0x80 is a trail", {0x81, 0x80}, U"\u4E90"},
    {"last two-byte pointer", {0xFE, 0xFE}, U"\uE4C5"},
    {"ideographic space", {0xA1, 0xA1}, U"\u3000"},
};

TEST(Gb18030Decoder, MatchesBrowserDecoding) {
  for (const DecodeCase& c : browser_cases) {
    EXPECT_EQ(code_points(decode_gb18030(text_of(c.input))), c.expected) << c.what;
    // None of these is valid UTF-8, so the report decoder falls back to GBK for each.
    EXPECT_EQ(code_points(decode_report_bytes(text_of(c.input))), c.expected) << c.what;
  }
}

TEST(Gb18030Decoder, ReadsPutBackBytesAgain) {
  for (const DecodeCase& c : reread_cases) {
    EXPECT_EQ(code_points(decode_gb18030(text_of(c.input))), c.expected) << c.what;
  }
}

TEST(Gb18030Decoder, RangesCodePointAtTheBoundaries) {
  const struct {
    std::uint32_t pointer;
    std::optional<char32_t> expected;
  } cases[] = {
      {0, U'\u0080'},          {7456, U'\u1E3E'},       {7457, U'\uE7C7'},
      {7458, U'\u1E40'},       {39419, U'\uFFFF'},      {39420, std::nullopt},
      {188999, std::nullopt},  {189000, U'\U00010000'}, {1237575, U'\U0010FFFF'},
      {1237576, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gb18030_ranges_code_point(c.pointer), c.expected) << "pointer " << c.pointer;
  }
}

// The ASCII runs are skipped in blocks; a character at any offset must still be found.
TEST(Gb18030Decoder, FindsATwoByteCharacterAtEveryOffsetOfAnAsciiRun) {
  for (std::size_t offset = 0; offset < 200; ++offset) {
    const std::size_t after = 198 - std::min<std::size_t>(offset, 198);
    const std::string input = std::string(offset, 'a') + "\xC4\xE3" + std::string(after, 'a');
    const std::u32string expected =
        std::u32string(offset, U'a') + U'\u4F60' + std::u32string(after, U'a');
    ASSERT_EQ(code_points(decode_gb18030(input)), expected) << "offset " << offset;
  }
}

// Long ASCII runs and many characters go through the output buffer's block appends.
TEST(Gb18030Decoder, DecodesTextLongerThanItsOutputBuffer) {
  std::string input;
  std::u32string expected;
  for (int block = 0; block < 12; ++block) {
    input += std::string(5000 + block, 'x');
    expected += std::u32string(5000 + block, U'x');
    for (int k = 0; k < 1500; ++k) {
      input += "\xC4\xE3\x81\x30\x81\x30";
      expected += U"\u4F60\u0080";
    }
  }
  EXPECT_EQ(code_points(decode_gb18030(input)), expected);
}

}  // namespace
}  // namespace orvexa::query
