/*
 * Compares two URLs by splitting both in the same way and matching scheme and authority as whole
 * texts.
 */
#include "host/call/url_origin.h"

#include <optional>

namespace orvexa::host {

namespace {

// Both views point into the URL that was split.
struct SchemeAndAuthority {
  std::string_view scheme;
  std::string_view authority;
};

// Splits "scheme://authority/rest"; a URL without "://" after its scheme has no authority.
std::optional<SchemeAndAuthority> split_url(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);
  const std::size_t end = rest.find_first_of("/?#");
  return SchemeAndAuthority{url.substr(0, colon), rest.substr(0, end)};
}

}  // namespace

bool lies_on_origin(std::string_view url, std::string_view origin) {
  const auto page = split_url(url);
  const auto own = split_url(origin);
  if (!page || !own || own->authority.empty()) return false;
  return page->scheme == own->scheme && page->authority == own->authority;
}

}  // namespace orvexa::host
