#include "shell/request_path.h"

namespace orvexa::shell {
namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of a leading "scheme:", or 0 when the URL does not start with one.
std::size_t scheme_length(std::string_view url) {
  if (url.empty() || !is_alpha(url[0])) return 0;
  for (std::size_t i = 1; i < url.size(); ++i) {
    const char c = url[i];
    if (c == ':') return i + 1;
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

// The raw path: after the scheme and authority, before the query or fragment.
std::string_view raw_path(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const std::size_t scheme = scheme_length(url);
  url.remove_prefix(scheme);
  if (scheme > 0 && url.starts_with("//")) {
    const std::size_t path_start = url.find('/', 2);
    url = path_start == std::string_view::npos ? std::string_view() : url.substr(path_start);
  }
  return url;
}

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percent_decode(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '%') {
      out += raw[i];
      continue;
    }
    if (raw.size() - i < 3) return std::nullopt;
    const int high = hex_value(raw[i + 1]);
    const int low = hex_value(raw[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace

std::optional<std::string> request_path(std::string_view url) {
  const std::string_view raw = raw_path(url);
  // No key is this long; such a path is refused before any work is spent on it.
  if (raw.size() > max_request_path_length) return std::nullopt;
  return percent_decode(raw);
}

}  // namespace orvexa::shell
