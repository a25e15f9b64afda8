#include "query/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/decode_test_text.h"

namespace orvexa::query {
namespace {

using testing::code_points;
using testing::text_of;

TEST(Utf8Decoder, ReplacesEachMaximalSubpartWithOneReplacementCharacter) {
  const struct {
    const char* what;
    std::vector<unsigned char> input;
    std::u32string expected;
  } cases[] = {
      {"valid two-, three- and four-byte forms",
       {0xC3, 0xA9, 0xE4, 0xBD, 0xA0, 0xF0, 0x9F, 0x98, 0x80},
       U"\u00E9\u4F60\U0001F600"},
      {"overlong lead byte and stray trail", {0xC0, 0xAF}, U"\uFFFD\uFFFD"},
      {"overlong three-byte form", {0xE0, 0x80, 0xAF}, U"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", {0xED, 0xA0, 0x80}, U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated three-byte form at the end", {0xE1, 0x80}, U"\uFFFD"},
      {"truncated four-byte form at the end", {0xF0, 0x9F, 0x98}, U"\uFFFD"},
      {"truncated four-byte form with a low third byte", {0xF0, 0x90, 0x80}, U"\uFFFD"},
      {"truncated form before ASCII", {0xF1, 0x80, 0x80, 0x41}, U"\uFFFDA"},
      {"bytes that never start a sequence", {0x80, 0xF5, 0x80, 0xFF}, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"mixed example of the Unicode Standard",
       {0x61, 0xF1, 0x80, 0x80, 0xE1, 0x80, 0xC2, 0x62, 0x80, 0x63, 0x80, 0xBF, 0x64},
       U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
      {"a byte-order mark inside is an ordinary character", {0xEF, 0xBB, 0xBF, 0x41}, U"\uFEFFA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_points(decode_utf8(text_of(c.input))), c.expected) << c.what;
  }
}

TEST(Utf8Decoder, AcceptsOnlyWellFormedUtf8) {
  const struct {
    std::vector<unsigned char> input;
    bool valid;
  } cases[] = {
      {{}, true},
      {{0x41, 0x00, 0x7F}, true},
      {{0xC2, 0x80}, true},
      {{0xED, 0x9F, 0xBF}, true},         // U+D7FF, just below the surrogates
      {{0xEE, 0x80, 0x80}, true},         // U+E000, just above them
      {{0xF4, 0x8F, 0xBF, 0xBF}, true},   // U+10FFFF
      {{0xC1, 0xBF}, false},              // overlong
      {{0xE0, 0x9F, 0xBF}, false},        // overlong
      {{0xF0, 0x8F, 0xBF, 0xBF}, false},  // overlong
      {{0xED, 0xA0, 0x80}, false},        // U+D800
      {{0xF4, 0x90, 0x80, 0x80}, false},  // U+110000
      {{0xE4, 0xBD}, false},              // cut short
      {{0xE4, 0x41, 0xA0}, false},        // interrupted
      {{0x80}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_utf8(text_of(c.input)), c.valid)
        << ::testing::PrintToString(text_of(c.input));
  }
}

// ASCII is skipped in blocks; an error or a character at any offset must still be seen.
TEST(Utf8Decoder, FindsTheFirstErrorAtEveryOffsetOfAnAsciiRun) {
  for (std::size_t offset = 0; offset < 200; ++offset) {
    std::string input(200, 'a');
    input[offset] = '\x80';
    EXPECT_EQ(valid_utf8_prefix_length(input), offset);

    std::string valid(200, 'a');
    valid.replace(offset, 3, "\xE4\xBD\xA0");
    EXPECT_TRUE(is_valid_utf8(valid)) << "offset " << offset;
    EXPECT_FALSE(is_valid_utf8(valid.substr(0, offset + 2))) << "offset " << offset;
  }
}

}  // namespace
}  // namespace orvexa::query
