#include <windows.h>

#include "platform/ui_languages.h"
#include "platform/wide_text_win.h"

namespace orvexa::platform {

std::vector<std::string> ui_languages_from_name_list(std::wstring_view names) {
  std::vector<std::string> tags;
  while (!names.empty() && names.front() != L'\0') {
    const std::size_t end = names.find(L'\0');
    tags.push_back(to_utf8(names.substr(0, end)));
    if (end == std::wstring_view::npos) break;
    names.remove_prefix(end + 1);
  }
  return tags;
}

std::vector<std::string> preferred_ui_languages() {
  ULONG count = 0;
  ULONG length = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0) {
    return {};
  }
  std::wstring names(length, L'\0');
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length)) return {};
  return ui_languages_from_name_list(names);
}

}  // namespace orvexa::platform
