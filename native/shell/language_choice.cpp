#include "shell/language_choice.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace orvexa::shell {

namespace {

std::string lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

std::vector<std::string> subtags(std::string_view tag) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= tag.size()) {
    const std::size_t end = std::min(tag.find_first_of("-_", start), tag.size());
    parts.push_back(lower(tag.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

std::optional<std::string_view> find_code(std::span<const std::string_view> available,
                                          std::string_view wanted) {
  for (std::string_view code : available) {
    if (lower(code) == wanted) return code;
  }
  return std::nullopt;
}

// The catalog codes `tag` may be served by, best first.
std::vector<std::string> candidates(std::string_view tag) {
  const std::vector<std::string> parts = subtags(tag);
  const std::string& language = parts.front();
  if (language == "zh") {
    for (std::size_t i = 1; i < parts.size(); ++i) {
      const std::string& part = parts[i];
      if (part == "hant" || part == "tw" || part == "hk" || part == "mo") return {"zh-tw"};
      if (part == "hans" || part == "cn" || part == "sg") return {"zh-cn"};
    }
    return {"zh-cn"};
  }
  if (language == "pt") return {"pt-br", "pt"};
  // Lookup: the whole tag, then shorter by one subtag at a time.
  std::vector<std::string> tried;
  std::string prefix;
  for (const std::string& part : parts) {
    prefix += prefix.empty() ? part : "-" + part;
    tried.insert(tried.begin(), prefix);
  }
  return tried;
}

}  // namespace

std::string_view choose_language(std::span<const std::string> preferences,
                                 std::span<const std::string_view> available) {
  if (preferences.empty()) return "zh-CN";
  for (const std::string& preference : preferences) {
    if (preference.empty()) continue;
    for (const std::string& candidate : candidates(preference)) {
      if (auto code = find_code(available, candidate)) return *code;
    }
  }
  return "en";
}

}  // namespace orvexa::shell
