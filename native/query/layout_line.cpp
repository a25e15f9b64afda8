#include "query/layout_line.h"

#include "query/report_text.h"

namespace orvexa::query {

namespace {

bool starts_with_white_space(std::string_view text) {
  return !text.empty() && trim_white_space(text).data() != text.data();
}

// A label's dot leader, as every language writes it: "Subnet Mask . . . :", "IPv4 Address. :",
// "Adresse IPv4. . . .:".
bool has_dot_leader(std::string_view line) {
  return line.find(". .") != std::string_view::npos || line.find(". :") != std::string_view::npos ||
         line.find(".:") != std::string_view::npos;
}

// A line at the left margin that ends in a colon and has no dot leader.
bool looks_like_header(std::string_view raw_line, std::string_view line) {
  return !line.empty() && line.data() == raw_line.data() && line.ends_with(':') &&
         !has_dot_leader(line);
}

}  // namespace

std::optional<std::string_view> layout_value(std::string_view line) {
  std::size_t colon = line.size();
  while (colon > 0) {
    colon = line.rfind(':', colon - 1);
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view rest = line.substr(colon + 1);
    const bool ends_label = rest.empty() || starts_with_white_space(rest);
    if (ends_label && (colon == 0 || line[colon - 1] != ':')) {
      if (trim_white_space(line.substr(0, colon)).empty()) return std::nullopt;
      return cut_at_parenthesis(first_word(rest));
    }
  }
  return std::nullopt;
}

bool is_layout_header(const ReportVocabulary& words, const std::vector<std::string_view>& lines,
                      std::size_t at) {
  // Most lines of a block are indented: they are told apart by their first byte.
  if (lines[at].empty() || lines[at].front() == ' ' || lines[at].front() == '\t') return false;
  const std::string_view line = trim_white_space(lines[at]);
  if (!looks_like_header(lines[at], line) || is_header_line(words, line)) return false;
  for (std::size_t next = at + 1; next < lines.size(); ++next) {
    const std::string_view following = trim_white_space(lines[next]);
    if (following.empty()) continue;
    return following.data() != lines[next].data() || looks_like_header(lines[next], following) ||
           is_header_line(words, following);
  }
  return true;
}

bool is_indented_labelled_line(std::string_view raw_line) {
  const std::string_view line = trim_white_space(raw_line);
  return !line.empty() && line.data() != raw_line.data() && has_dot_leader(line) &&
         layout_value(line).has_value();
}

bool is_description_header(const ReportVocabulary& words, std::string_view raw_line) {
  return is_indented_labelled_line(raw_line) && !carries_label(words, trim_white_space(raw_line));
}

std::string_view layout_header_name(std::string_view header) {
  while (header.ends_with(':')) header.remove_suffix(1);
  return trim_white_space(header);
}

}  // namespace orvexa::query
