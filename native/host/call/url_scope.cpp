/*
 * Tests a URL against a scope's patterns: a denied match outweighs an allowed one, and an empty
 * allow list admits nothing.
 */
#include "host/call/url_scope.h"

#include <algorithm>

#include "host/call/wildcard_match.h"

namespace orvexa::host {

bool url_in_scope(const UrlScope& scope, std::string_view url) {
  const auto matches = [url](const std::string& pattern) { return matches_wildcard(pattern, url); };
  return std::any_of(scope.allow.begin(), scope.allow.end(), matches) &&
         std::none_of(scope.deny.begin(), scope.deny.end(), matches);
}

}  // namespace orvexa::host
