// The reading by layout, proven on real reports: each report read with its own language's table
// left out gives the records that table gives, except where a row below says why not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "query/decode_report_bytes.h"
#include "query/parse_interface_report.h"
#include "query/report_language.h"
#include "query/report_vocabulary.h"
#include "query/test_records.h"

namespace orvexa::query {
namespace {

namespace fs = std::filesystem;

struct Report {
  std::string file;      // under tests/fixtures/
  std::string language;  // the code of the table left out
};

// The language of a fixture: the code its name starts with under languages/ (nb-01 is a
// Norwegian machine's report printed in English), English or Simplified Chinese elsewhere.
std::string language_of(const fs::path& path) {
  const std::string name = path.filename().string();
  if (path.parent_path().filename() != "languages") {
    return name.find("-en-") != std::string::npos ? "en" : "zh-CN";
  }
  if (name.starts_with("nb-")) return "en";
  // "pt-BR-01.txt", "zh-TW-all-01.txt": the parts before the number or "all".
  std::string code;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t dash = name.find('-', at);
    const std::string part = name.substr(at, dash - at);
    if (part == "all" || std::isdigit(static_cast<unsigned char>(part.front()))) break;
    code += (code.empty() ? "" : "-") + part;
    at = dash + 1;
  }
  return code;
}

std::vector<Report> real_reports() {
  std::vector<Report> reports;
  const fs::path fixtures = ORVEXA_FIXTURES_DIR;
  for (const fs::path& folder : {fixtures, fixtures / "languages"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || !name.ends_with(".txt")) continue;
      reports.push_back({fs::relative(entry.path(), fixtures).string(), language_of(entry.path())});
    }
  }
  std::sort(reports.begin(), reports.end(),
            [](const Report& a, const Report& b) { return a.file < b.file; });
  return reports;
}

std::string report_text(const std::string& file) {
  std::string bytes = test::file_bytes(fs::path(ORVEXA_FIXTURES_DIR) / file);
  // The reports under languages/ name their public source in their first line.
  if (bytes.starts_with("source: ")) bytes.erase(0, bytes.find('\n') + 1);
  return decode_report_bytes(bytes);
}

ReportVocabulary vocabulary_without(const std::string& code) {
  std::vector<ReportLanguage> languages;
  for (const ReportLanguage& language : report_languages()) {
    if (language.code != code) languages.push_back(language);
  }
  EXPECT_EQ(languages.size() + 1, report_languages().size()) << "no table for " << code;
  return build_report_vocabulary(languages);
}

NetworkInterfaceList parse_with(std::string_view text, const ReportVocabulary& words) {
  return parse_interface_report(
      text, [](std::string_view) {}, words);
}

// Reports whose reading without their table differs, why, and the adapter names the layout
// reading gives them; every other field is the same.
struct Difference {
  std::string file;
  std::string why;
  std::vector<std::string> names_by_layout;
};

const std::vector<std::string> kDescriptionsNotHeaders = {
    "Unknown adapter mihomo", "Ethernet adapter VMware Network Adapter VMnet1",
    "Ethernet adapter VMware Network Adapter VMnet8", "Wireless LAN adapter WLAN",
    "Ethernet adapter vEthernet (WSL (Hyper-V firewall))"};

const std::vector<std::string> kChineseDescriptionsNotHeaders = {
    "无线局域网适配器 本地连接* 2", "以太网适配器 VMware Network Adapter VMnet1",
    "以太网适配器 VMware Network Adapter VMnet8", "无线局域网适配器 WLAN"};

const Difference kDifferences[] = {
    // English header words count anywhere in a line, so in /all the Description line of a
    // VMware or Hyper-V adapter ("... : VMware Virtual Ethernet Adapter for VMnet1") opens a
    // block of its own, named after that line, in an English report and in a Chinese one alike;
    // without the report's own table, the block has no English or Chinese IPv4 line and the
    // layout reading names the adapter by its header. The layout's names are the right ones;
    // English and Chinese keep their tables' reading to the byte.
    {"decode-en-labels-zh-names.gbk.txt", "a Description line is an English header",
     kDescriptionsNotHeaders},
    {"decode-en-labels-zh-names.txt", "a Description line is an English header",
     kDescriptionsNotHeaders},
    {"decode-zh-all-report.gbk.txt", "a Description line is an English header",
     kChineseDescriptionsNotHeaders},
    {"decode-zh-all-report.txt", "a Description line is an English header",
     kChineseDescriptionsNotHeaders},
};

TEST(LeaveOneLanguageOut, EachRealReportGivesWithoutItsTableWhatItsTableGives) {
  const std::vector<Report> reports = real_reports();
  ASSERT_GE(reports.size(), 30u);
  std::map<std::string, ReportVocabulary> without;
  std::size_t differing = 0;
  for (const Report& report : reports) {
    SCOPED_TRACE(report.file + " without " + report.language);
    const std::string text = report_text(report.file);
    if (!without.contains(report.language)) {
      without.emplace(report.language, vocabulary_without(report.language));
    }
    const NetworkInterfaceList by_table = parse_with(text, report_vocabulary());
    NetworkInterfaceList by_layout = parse_with(text, without.at(report.language));
    ASSERT_NE(by_table.front(), placeholder_interface());

    const auto difference =
        std::find_if(std::begin(kDifferences), std::end(kDifferences),
                     [&](const Difference& d) { return d.file == report.file; });
    if (difference != std::end(kDifferences)) {
      ++differing;
      SCOPED_TRACE(difference->why);
      ASSERT_EQ(by_layout.size(), difference->names_by_layout.size());
      ASSERT_EQ(by_layout.size(), by_table.size());
      for (std::size_t i = 0; i < by_layout.size(); ++i) {
        EXPECT_EQ(by_layout[i].name, difference->names_by_layout[i]);
        by_layout[i].name = by_layout[i].friendly_name = by_table[i].name;
      }
    }
    EXPECT_EQ(by_layout, by_table);
  }
  EXPECT_EQ(differing, std::size(kDifferences));
}

}  // namespace
}  // namespace orvexa::query
