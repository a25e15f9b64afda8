#include "uri_text.h"

#include <regex>

#include "com_object.h"

namespace orvexa::runtime_sim {

std::wstring origin_of(const std::wstring& uri) {
  const std::size_t scheme_end = uri.find(L"://");
  if (scheme_end == std::wstring::npos) return {};
  const std::size_t path = uri.find_first_of(L"/?#", scheme_end + 3);
  return uri.substr(0, path);
}

std::wstring resolve_uri(const std::wstring& base, const std::wstring& reference) {
  std::wstring resolved;
  if (reference.find(L"://") != std::wstring::npos) {
    resolved = reference;
  } else if (reference.starts_with(L"//")) {
    resolved = base.substr(0, base.find(L':') + 1) + reference;
  } else if (reference.starts_with(L"/")) {
    resolved = origin_of(base) + reference;
  } else {
    std::wstring folder = base.substr(0, base.find_first_of(L"?#"));
    folder.resize(folder.find_last_of(L'/') + 1);
    resolved = folder + reference;
  }
  return resolved.substr(0, resolved.find(L'#'));
}

bool wildcard_match(std::wstring_view pattern, std::wstring_view text) {
  // Greedy matching with one backtrack point, the last '*' seen.
  std::size_t p = 0, t = 0, star = std::wstring_view::npos, star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      star = p++;
      star_text = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::wstring_view::npos) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

std::vector<std::wstring> named_files(const std::string& html) {
  static const std::regex attribute(R"re(\b(?:src|href)\s*=\s*"([^"]*)")re");
  std::vector<std::wstring> files;
  for (auto match = std::sregex_iterator(html.begin(), html.end(), attribute);
       match != std::sregex_iterator(); ++match) {
    files.push_back(wide((*match)[1].str()));
  }
  return files;
}

}  // namespace orvexa::runtime_sim
