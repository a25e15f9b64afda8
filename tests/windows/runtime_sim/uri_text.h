#pragma once

#include <string>
#include <vector>

namespace orvexa::runtime_sim {

// "scheme://host[:port]" of an absolute URI, or "" when it has none.
std::wstring origin_of(const std::wstring& uri);

// `reference` (absolute, origin-relative "/x" or document-relative "x") made absolute against
// `base`. Fragments are dropped.
std::wstring resolve_uri(const std::wstring& base, const std::wstring& reference);

// A request filter's match: '*' stands for any run of characters, every other character for
// itself.
bool wildcard_match(std::wstring_view pattern, std::wstring_view text);

// The values of every src="…" and href="…" attribute in an HTML document, in order.
std::vector<std::wstring> named_files(const std::string& html);

}  // namespace orvexa::runtime_sim
