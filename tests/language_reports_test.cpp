// Real reports in the languages Windows prints ipconfig in (tests/fixtures/languages/), and real
// reports whose accented letters were garbled on their way (tests/fixtures/garbled/: "?" from a
// reverse shell, another code page's letters), each beside the records a person reads from it
// (<name>.expected.json).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "query/decode_report_bytes.h"
#include "query/layout_line.h"
#include "query/parse_interface_report.h"
#include "query/report_text.h"
#include "query/report_vocabulary.h"
#include "query/test_records.h"
#include "query/write_interface_list.h"

namespace orvexa::query {
namespace {

namespace fs = std::filesystem;

const fs::path kReportDirs[] = {fs::path(ORVEXA_FIXTURES_DIR) / "languages",
                                fs::path(ORVEXA_FIXTURES_DIR) / "garbled"};

bool is_white_space_start(std::string_view line) {
  return trim_white_space(line).size() != line.size() && !line.starts_with(trim_white_space(line));
}

std::vector<fs::path> language_reports() {
  std::vector<fs::path> reports;
  for (const fs::path& folder : kReportDirs) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".txt") reports.push_back(entry.path());
    }
  }
  std::sort(reports.begin(), reports.end());
  return reports;
}

NetworkInterfaceList expected_records(const fs::path& report) {
  fs::path expected = report;
  expected.replace_extension(".expected.json");
  NetworkInterfaceList records;
  for (const auto& record : nlohmann::json::parse(test::file_bytes(expected))) {
    records.push_back(interface_record(record.at("name"), record.at("ip"), record.at("ipv6"),
                                       record.at("subnet_mask"), record.at("gateway")));
  }
  if (records.empty()) records.push_back(placeholder_interface());
  return records;
}

TEST(LanguageReports, EachRealReportGivesTheRecordsAPersonReadsFromIt) {
  const std::vector<fs::path> reports = language_reports();
  ASSERT_GE(reports.size(), 30u);
  for (const fs::path& path : reports) {
    const std::string file = test::file_bytes(path);
    // The first line names the report's public source; the report follows.
    ASSERT_TRUE(file.starts_with("source: ")) << path.filename();
    const std::string text = decode_report_bytes(file.substr(file.find('\n') + 1));

    std::vector<std::string> trace;
    const NetworkInterfaceList parsed =
        parse_interface_report(text, [&](std::string_view line) { trace.emplace_back(line); });
    EXPECT_EQ(parsed, expected_records(path)) << path.filename();
    for (const std::string& line : trace) {
      EXPECT_TRUE(line.starts_with("IPv4 Address: ") && line.ends_with("\n")) << line;
    }
    // Every adapter with an IPv4 address had its IPv4 line traced.
    EXPECT_GE(trace.size(), parsed.front().name == "Error" ? 0u : parsed.size()) << path.filename();
    EXPECT_TRUE(nlohmann::json::accept(write_interface_list(parsed))) << path.filename();

    // Windows writes adapter headers unindented and ending in a colon, and nothing else so: a
    // header the parser missed would let the next adapter's lines fall into the one before.
    const std::vector<std::string_view> lines = split_report_lines(text);
    for (std::size_t at = 0; at < lines.size(); ++at) {
      const std::string_view line = lines[at];
      const std::string_view trimmed = trim_white_space(line);
      if (line.empty() || is_white_space_start(line) || !trimmed.ends_with(':')) continue;
      EXPECT_TRUE(is_header_line(report_vocabulary(), trimmed) ||
                  is_layout_header(report_vocabulary(), lines, at))
          << path.filename() << ": " << line;
    }
  }
}

}  // namespace
}  // namespace orvexa::query
