// English and Simplified Chinese reports give exactly what they gave before the parser read other
// languages: the same records in the same order, the same reply JSON and the same trace lines,
// against the earlier parser kept in tests/baseline_parser/. Cut anywhere, they keep to the rule
// of baseline_parser/as_before_or_by_layout.h: only a block without an English or Chinese IPv4
// line, which the earlier parser dropped, may be read by layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "baseline_parser/as_before_or_by_layout.h"
#include "baseline_parser/baseline_parser.h"
#include "file_bytes.h"
#include "query/decode_report_bytes.h"
#include "query/parse_interface_report.h"
#include "query/test_records.h"
#include "query/write_interface_list.h"

namespace orvexa::query {
namespace {

namespace fs = std::filesystem;

void expect_unchanged(std::string_view text, const std::string& what) {
  const baseline::Parsed now = baseline::parse_now(text);
  const baseline::Parsed before = baseline::parse_before(text);
  EXPECT_EQ(now.interfaces, before.interfaces) << what;
  EXPECT_EQ(write_interface_list(now.interfaces), write_interface_list(before.interfaces)) << what;
  EXPECT_EQ(now.trace, before.trace) << what;
}

// Every English and Chinese report the tests hold: the fixtures and the fuzz targets' seeds.
std::vector<fs::path> english_and_chinese_reports() {
  std::vector<fs::path> files;
  for (const char* folder : {ORVEXA_FIXTURES_DIR, ORVEXA_FUZZ_SEEDS_DIR "/query_reply",
                             ORVEXA_FUZZ_SEEDS_DIR "/decode"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && !name.starts_with("lang-")) files.push_back(entry.path());
    }
  }
  return files;
}

TEST(EnglishChineseUnchanged, EveryFixtureAndSeedGivesWhatItGaveBefore) {
  const std::vector<fs::path> files = english_and_chinese_reports();
  ASSERT_GE(files.size(), 20u);
  for (const fs::path& file : files) {
    const std::string text = decode_report_bytes(test::file_bytes(file));
    ASSERT_FALSE(baseline::holds_other_language(text)) << file.filename();
    expect_unchanged(text, file.filename().string());
    // Each report read from each of its lines on, so that every line also meets the parser
    // outside its own block and at the start of a text.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      EXPECT_EQ(baseline::breach_of_rule(std::string_view(text).substr(at + 1)), "")
          << file.filename().string() << " from byte " << at + 1;
    }
  }
}

// The one kind of input where the layout reading adds what the earlier parser dropped: a block
// whose IPv4 line no English or Chinese label reads (Windows XP's "IP Address", here), and a
// block opened by a header no table knows; the blocks with English labels stay as they were.
TEST(EnglishChineseUnchanged, OnlyBlocksWithoutAnEnglishOrChineseIpv4LineMayGainRecords) {
  const std::string_view text =
      "Karta bezprzewodowej sieci LAN Wi-Fi:\n"
      "   Adres IPv4. . . . . . . . . . . . . : 10.9.8.7\n"
      "   Maska podsieci. . . . . . . . . . . : 255.255.0.0\n"
      "Ethernet adapter XP:\n"
      "        IP Address. . . . . . . . . . . . : 192.168.1.34\n"
      "        Subnet Mask . . . . . . . . . . . : 255.255.255.0\n"
      "        Default Gateway . . . . . . . . . : 192.168.1.1\n"
      "Ethernet adapter Today:\n"
      "   IPv4 Address. . . . . . . . . . . : 10.0.0.2\n"
      "   Subnet Mask . . . . . . . . . . . : 255.0.0.0\n";
  EXPECT_EQ(baseline::breach_of_rule(text), "");
  const baseline::Parsed now = baseline::parse_now(text);
  EXPECT_EQ(now.interfaces,
            (NetworkInterfaceList{
                interface_record("Karta bezprzewodowej sieci LAN Wi-Fi", "10.9.8.7", "",
                                 "255.255.0.0", "N/A"),
                interface_record("Ethernet adapter XP", "192.168.1.34", "", "255.255.255.0",
                                 "192.168.1.1"),
                interface_record("Ethernet adapter Today", "10.0.0.2", "", "255.0.0.0", "N/A"),
            }));
  EXPECT_EQ(baseline::parse_before(text).interfaces,
            (NetworkInterfaceList{
                interface_record("Ethernet adapter Today", "10.0.0.2", "", "255.0.0.0", "N/A")}));
}

// Found by fuzzing: an IPv4 line whose value holds an English header word is a header to the
// tables, and no Description line to join to the block above.
TEST(EnglishChineseUnchanged, HeaderWithAnIpv4LabelDoesNotJoinTheBlockAbove) {
  EXPECT_EQ(baseline::breach_of_rule("适配器\n IPv4 地址.: VMware"), "");
}

// A block with an English IPv4 line keeps the earlier reading even where the layout would read it
// otherwise: its blank before the colon, a mask line no English label reads, and a line at the
// margin that ends in a colon.
TEST(EnglishChineseUnchanged, BlockWithAnEnglishIpv4LineIsNotReadByLayout) {
  expect_unchanged(
      "Ethernet adapter Kept :\n"
      "   IPv4 Address. . . . . . . . . . . : 10.0.0.2\n"
      "   Netmask . . . . . . . . . . . . . : 255.0.0.0\n"
      "   Gateway . . . . . . . . . . . . . : 10.0.0.1\n"
      "Not a header:\n"
      "   IPv4 Address. . . . . . . . . . . : 10.0.0.3\n",
      "English block");
  EXPECT_EQ(baseline::parse_now("Ethernet adapter Kept :\n   IPv4 Address. . : 10.0.0.2\n"
                                "   Netmask . . . : 255.0.0.0\n")
                .interfaces,
            (NetworkInterfaceList{
                interface_record("Ethernet adapter Kept ", "10.0.0.2", "", "", "N/A")}));
}

}  // namespace
}  // namespace orvexa::query
