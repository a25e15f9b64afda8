#include "query/report_text.h"

namespace orvexa::query {

namespace {

// Every White_Space character is at most three bytes long in UTF-8.
constexpr std::string_view kWideWhiteSpace[] = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

bool is_ascii_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Length in bytes of the white-space character that starts `text`, or 0.
std::size_t white_space_prefix(std::string_view text) {
  if (text.empty()) return 0;
  if (is_ascii_white_space(text.front())) return 1;
  if (static_cast<unsigned char>(text.front()) < 0x80) return 0;
  for (std::string_view wide : kWideWhiteSpace) {
    if (text.starts_with(wide)) return wide.size();
  }
  return 0;
}

// Length in bytes of the white-space character that ends `text`, or 0. UTF-8 synchronises
// itself, so a matching suffix is always a whole character.
std::size_t white_space_suffix(std::string_view text) {
  if (text.empty()) return 0;
  if (is_ascii_white_space(text.back())) return 1;
  if (static_cast<unsigned char>(text.back()) < 0x80) return 0;
  for (std::string_view wide : kWideWhiteSpace) {
    if (text.ends_with(wide)) return wide.size();
  }
  return 0;
}

// Length of the character that starts `text`: the white-space length, else one UTF-8 sequence
// (a stray byte counts alone).
std::size_t character_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length > text.size()) length = 1;
  return length;
}

}  // namespace

std::vector<std::string_view> split_report_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    if (feed == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    std::string_view line = text.substr(0, feed);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(feed + 1);
  }
  return lines;
}

std::string_view trim_white_space(std::string_view text) {
  while (std::size_t n = white_space_prefix(text)) text.remove_prefix(n);
  while (std::size_t n = white_space_suffix(text)) text.remove_suffix(n);
  return text;
}

std::string_view first_word(std::string_view text) {
  while (std::size_t n = white_space_prefix(text)) text.remove_prefix(n);
  std::size_t end = 0;
  while (end < text.size() && white_space_prefix(text.substr(end)) == 0) {
    end += character_length(text.substr(end));
  }
  return text.substr(0, end);
}

bool contains_white_space(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (white_space_prefix(text.substr(at)) != 0) return true;
    at += character_length(text.substr(at));
  }
  return false;
}

std::optional<std::string_view> colon_field(std::string_view line) {
  const std::optional<std::string_view> rest = after_first_colon(line);
  if (!rest) return std::nullopt;
  return rest->substr(0, rest->find(':'));
}

std::optional<std::string_view> after_first_colon(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return line.substr(colon + 1);
}

std::string_view cut_at_parenthesis(std::string_view text) {
  return text.substr(0, text.find('('));
}

}  // namespace orvexa::query
