#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvexa::platform {

// The user's preferred UI languages as BCP 47 tags, most wanted first: Windows' user-preferred
// UI languages; elsewhere the gettext order (LANGUAGE, then the locale of LC_ALL, LC_MESSAGES or
// LANG). Empty when the user has no preference: the C or POSIX locale.
std::vector<std::string> preferred_ui_languages();

#ifndef _WIN32
// The gettext order for the given values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG (each may be
// null). Locale names become tags: "pt_BR.UTF-8" is "pt-BR", "de_DE@euro" is "de-DE". As gettext
// does, LANGUAGE counts only beside a locale other than C or POSIX.
std::vector<std::string> ui_languages_from_locale(const char* language, const char* lc_all,
                                                  const char* lc_messages, const char* lang);
#else

// The tags of a list of null-terminated names ending in an empty one, as Windows gives them.
std::vector<std::string> ui_languages_from_name_list(std::wstring_view names);
#endif

}  // namespace orvexa::platform
