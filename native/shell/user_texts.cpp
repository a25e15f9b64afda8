#include "shell/user_texts.h"

#include <vector>

#include "shell/catalog.h"
#include "shell/language_choice.h"

namespace orvexa::shell {

host::HostTexts user_texts(std::span<const std::string> preferences) {
  std::vector<std::string_view> codes;
  for (const CatalogTexts& catalog : catalogs()) codes.push_back(catalog.code);
  const std::string_view chosen = choose_language(preferences, codes);
  for (const CatalogTexts& catalog : catalogs()) {
    if (catalog.code != chosen) continue;
    return {.language = std::string(catalog.code),
            .page_lost = std::string(catalog.page_lost),
            .page_load_failed = std::string(catalog.page_load_failed),
            .runtime_missing = std::string(catalog.runtime_missing),
            .other_setup_failure = std::string(catalog.other_setup_failure),
            .technical_reason = std::string(catalog.technical_reason)};
  }
  return {};
}

}  // namespace orvexa::shell
