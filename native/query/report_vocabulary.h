#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "query/report_language.h"

namespace orvexa::query {

enum class ReportField { ipv4, subnet_mask, ipv6, gateway };
inline constexpr std::size_t kReportFieldCount = 4;

// A label that starts a line: its field, and where in the line it ends.
struct LeadingLabel {
  ReportField field;
  std::size_t end;
};

// The texts of every report language, arranged for a quick scan of each line: the texts that
// count anywhere in a line apart, the leading labels indexed by their first byte.
struct ReportVocabulary {
  struct Label {
    std::string_view text;
    ReportField field;
  };
  std::vector<std::string_view> anywhere_header_words;
  std::array<std::vector<std::string_view>, kReportFieldCount> anywhere_labels;
  std::vector<std::string_view> leading_header_words;
  // Longest first within a byte, so that the first label a line starts with is its longest.
  std::array<std::vector<Label>, 256> leading_labels;
};

// Built once from the language tables.
const ReportVocabulary& report_vocabulary();

// The vocabulary of the given languages alone (the tests read reports with one table left out).
ReportVocabulary build_report_vocabulary(std::span<const ReportLanguage> languages);

// The scan's tests, made on every line of a report: defined here so that the parser's loop
// can inline them.

inline bool contains_any(std::string_view line, const std::vector<std::string_view>& texts) {
  for (std::string_view text : texts) {
    if (line.find(text) != std::string_view::npos) return true;
  }
  return false;
}

// A header line by a leading language's header word: one ending in a colon that holds such a
// word. Its adapter name loses the blank its language puts before the colon ("Carte Ethernet
// Ethernet :").
inline bool is_leading_header_line(const ReportVocabulary& words, std::string_view line) {
  return line.ends_with(':') && contains_any(line, words.leading_header_words);
}

// A header line: one holding an anywhere header word, or a leading language's header line.
inline bool is_header_line(const ReportVocabulary& words, std::string_view line) {
  return contains_any(line, words.anywhere_header_words) || is_leading_header_line(words, line);
}

inline bool has_anywhere_label(const ReportVocabulary& words, ReportField field,
                               std::string_view line) {
  return contains_any(line, words.anywhere_labels[static_cast<std::size_t>(field)]);
}

// The longest leading label that `line` starts with, if any.
inline std::optional<LeadingLabel> find_leading_label(const ReportVocabulary& words,
                                                      std::string_view line) {
  if (line.empty()) return std::nullopt;
  for (const ReportVocabulary::Label& label :
       words.leading_labels[static_cast<unsigned char>(line.front())]) {
    if (line.starts_with(label.text)) return LeadingLabel{label.field, label.text.size()};
  }
  return std::nullopt;
}

// Whether the line carries any field's label, in any language.
inline bool carries_label(const ReportVocabulary& words, std::string_view line) {
  for (const auto& labels : words.anywhere_labels) {
    if (contains_any(line, labels)) return true;
  }
  return find_leading_label(words, line).has_value();
}

}  // namespace orvexa::query
