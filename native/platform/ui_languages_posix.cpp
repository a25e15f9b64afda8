#include <cstdlib>

#include "platform/ui_languages.h"

namespace orvexa::platform {

namespace {

// "pt_BR.UTF-8@euro" -> "pt-BR"; empty for C and POSIX, which name no language.
std::string locale_tag(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return {};
  std::string tag(name);
  for (char& c : tag) {
    if (c == '_') c = '-';
  }
  return tag;
}

}  // namespace

std::vector<std::string> ui_languages_from_locale(const char* language, const char* lc_all,
                                                  const char* lc_messages, const char* lang) {
  const char* locale = nullptr;
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  const std::string locale_language = locale != nullptr ? locale_tag(locale) : std::string();
  if (locale_language.empty()) return {};
  std::vector<std::string> tags;
  std::string_view list = language != nullptr ? language : "";
  while (!list.empty()) {
    const std::size_t end = list.find(':');
    std::string tag = locale_tag(list.substr(0, end));
    if (!tag.empty()) tags.push_back(std::move(tag));
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
  }
  tags.push_back(locale_language);
  return tags;
}

std::vector<std::string> preferred_ui_languages() {
  return ui_languages_from_locale(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                  std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace orvexa::platform
