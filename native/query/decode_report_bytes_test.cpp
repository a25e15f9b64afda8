#include "query/decode_report_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "query/decode_test_text.h"

namespace orvexa::query {
namespace {

using testing::code_points;
using testing::strict_code_points;
using testing::text_of;

std::string read_fixture(const std::string& name) {
  std::ifstream file(std::string(ORVEXA_FIXTURES_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << "cannot open fixture " << name;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(DecodeReportBytes, ByteOrderMarkChoosesTheDecoder) {
  const struct {
    const char* what;
    std::vector<unsigned char> input;
    std::u32string expected;
  } cases[] = {
      {"UTF-8 mark, invalid bytes after it",
       {0xEF, 0xBB, 0xBF, 0x41, 0xC0, 0xE4, 0xBD, 0xA0, 0x80},
       U"A\uFFFD\u4F60\uFFFD"},
      {"UTF-8 mark wins over GBK", {0xEF, 0xBB, 0xBF, 0xC4, 0xE3}, U"\uFFFD\uFFFD"},
      {"UTF-8 mark alone", {0xEF, 0xBB, 0xBF}, U""},
      {"only the first UTF-8 mark is dropped", {0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF}, U"\uFEFF"},
      {"UTF-16LE mark: pair, lone trail, odd byte",
       {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xDC, 0x41, 0x00, 0x42},
       U"\U0001F600\uFFFDA\uFFFD"},
      {"UTF-16BE mark: pair, lone lead, odd byte",
       {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00, 0xD8, 0x00, 0x00, 0x41, 0x42},
       U"\U0001F600\uFFFDA\uFFFD"},
      {"UTF-16LE mark alone", {0xFF, 0xFE}, U""},
      {"half a UTF-16 mark is GBK", {0xFE}, U"\uFFFD"},
      {"two thirds of a UTF-8 mark is GBK", {0xEF, 0xBB}, U"\u9518"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_points(decode_report_bytes(text_of(c.input))), c.expected) << c.what;
  }
}

// A UTF-8 report without a mark must keep its Chinese labels; reading it as GBK would
// garble them.
TEST(DecodeReportBytes, KeepsValidUtf8WithoutAMarkAsUtf8) {
  const std::string line = "   IPv4 \xE5\x9C\xB0\xE5\x9D\x80 . . . . . . : 192.168.1.5\r\n";
  EXPECT_EQ(decode_report_bytes(line), line);

  const std::string report = read_fixture("decode-zh-report.txt");
  EXPECT_EQ(decode_report_bytes(report), report);
  EXPECT_NE(decode_report_bytes(report).find("IPv4 \xE5\x9C\xB0\xE5\x9D\x80"), std::string::npos);
}

TEST(DecodeReportBytes, DecodesInvalidUtf8WithoutAMarkAsGbk) {
  const struct {
    const char* what;
    std::vector<unsigned char> input;
    std::u32string expected;
  } cases[] = {
      {"label in GBK",
       {0x49, 0x50, 0x76, 0x34, 0x20, 0xB5, 0xD8, 0xD6, 0xB7},
       U"IPv4 \u5730\u5740"},
      // The first two bytes alone would be valid UTF-8; the input as a whole is not.
      {"UTF-8-looking start of GBK text", {0xC3, 0xA9, 0xC4, 0xE3}, U"\u8305\u4F60"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_points(decode_report_bytes(text_of(c.input))), c.expected) << c.what;
  }
}

TEST(DecodeReportBytes, LeavesAsciiUnchanged) {
  std::string ascii;
  for (int byte = 0; byte < 0x80; ++byte) ascii.push_back(static_cast<char>(byte));
  EXPECT_EQ(decode_report_bytes(ascii), ascii);
  EXPECT_EQ(decode_report_bytes(""), "");
}

// Real reports as the console wrote them, against the same reports as UTF-8.
TEST(DecodeReportBytes, DecodesRealReportsToTheirUtf8Text) {
  const struct {
    const char* raw;
    const char* utf8;
  } pairs[] = {
      {"decode-zh-report.gbk.txt", "decode-zh-report.txt"},
      {"decode-zh-all-report.gbk.txt", "decode-zh-all-report.txt"},
      {"decode-en-labels-zh-names.gbk.txt", "decode-en-labels-zh-names.txt"},
      {"decode-zh-crlf-report.utf16le-bom.txt", "decode-zh-crlf-report.txt"},
  };
  for (const auto& pair : pairs) {
    EXPECT_EQ(decode_report_bytes(read_fixture(pair.raw)), read_fixture(pair.utf8)) << pair.raw;
  }
  const std::string with_mark = read_fixture("decode-en-report.utf8-bom.txt");
  ASSERT_TRUE(with_mark.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(decode_report_bytes(with_mark), with_mark.substr(3));
}

TEST(DecodeReportBytes, AlwaysProducesValidUtf8) {
  // Bytes drawn mostly from the values that start, continue or break sequences.
  const unsigned char interesting[] = {0x00, 0x30, 0x39, 0x41, 0x7F, 0x80, 0x81,
                                       0x84, 0x90, 0xA0, 0xBF, 0xC2, 0xD8, 0xDC,
                                       0xE3, 0xED, 0xEF, 0xF0, 0xF4, 0xFE, 0xFF};
  const std::vector<unsigned char> marks[] = {{}, {0xEF, 0xBB, 0xBF}, {0xFF, 0xFE}, {0xFE, 0xFF}};
  std::mt19937 random(20240601);
  for (int round = 0; round < 4000; ++round) {
    std::string input = text_of(marks[random() % 4]);
    const std::size_t length = random() % 40;
    for (std::size_t i = 0; i < length; ++i) {
      const bool pick_interesting = random() % 2 == 0;
      input.push_back(static_cast<char>(
          pick_interesting ? interesting[random() % std::size(interesting)] : random() % 256));
    }
    const std::string output = decode_report_bytes(input);
    ASSERT_TRUE(strict_code_points(output).has_value())
        << "input " << ::testing::PrintToString(input);
  }
}

}  // namespace
}  // namespace orvexa::query
