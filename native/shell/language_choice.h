#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orvexa::shell {

// The language the user sees: of `available` catalogs (BCP 47 codes), the one that serves the
// first of `preferences` (the user's UI languages as BCP 47 tags, most wanted first) that any
// serves. Tags match case-insensitively from the whole tag down to the language alone; Chinese
// goes by script or region (Hant, TW, HK, MO: zh-TW; Hans, CN, SG, or none: zh-CN) and any
// Portuguese to pt-BR. Preferences none serves give English; no preference at all (the C or
// POSIX locale) gives Simplified Chinese, the program's first language.
std::string_view choose_language(std::span<const std::string> preferences,
                                 std::span<const std::string_view> available);

}  // namespace orvexa::shell
