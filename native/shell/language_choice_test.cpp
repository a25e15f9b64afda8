#include "shell/language_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/catalog.h"

namespace orvexa::shell {
namespace {

constexpr std::string_view kAvailable[] = {"de", "en",    "es", "fr", "it",    "ja",
                                           "ko", "pt-BR", "ru", "tr", "zh-CN", "zh-TW"};

TEST(LanguageChoice, FirstPreferenceACatalogServesByBcp47Lookup) {
  struct Case {
    std::vector<std::string> preferences;
    std::string_view chosen;
  };
  const Case cases[] = {
      {{}, "zh-CN"},  // the C or POSIX locale: the program's first language
      {{"de-DE"}, "de"},
      {{"de-AT", "en-US"}, "de"},
      {{"EN-gb"}, "en"},
      {{"es-419"}, "es"},
      {{"fr-CA"}, "fr"},
      {{"ja-JP"}, "ja"},
      {{"ko-KR"}, "ko"},
      {{"ru-RU"}, "ru"},
      {{"tr-TR"}, "tr"},
      {{"it-CH"}, "it"},
      {{"zh-TW"}, "zh-TW"},
      {{"zh-HK"}, "zh-TW"},
      {{"zh-MO"}, "zh-TW"},
      {{"zh-Hant"}, "zh-TW"},
      {{"zh-Hant-CN"}, "zh-TW"},  // the script decides before the region
      {{"zh"}, "zh-CN"},
      {{"zh-Hans"}, "zh-CN"},
      {{"zh-CN"}, "zh-CN"},
      {{"zh-SG"}, "zh-CN"},
      {{"zh-Hans-HK"}, "zh-CN"},
      {{"pt-PT"}, "pt-BR"},
      {{"pt"}, "pt-BR"},
      {{"pt-BR"}, "pt-BR"},
      {{"nl-NL", "fr-FR"}, "fr"},  // no Dutch catalog: the next preference
      {{"nl-NL", "sv-SE"}, "en"},  // none served: English
      {{"", "ja"}, "ja"},
      {{"x"}, "en"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& p : c.preferences) shown += p + " ";
    EXPECT_EQ(choose_language(c.preferences, kAvailable), c.chosen) << shown;
  }
}

// Each language the choice can give has a catalog the program was built with.
TEST(LanguageChoice, TheBuiltCatalogsAreTheLanguagesChosenFrom) {
  std::vector<std::string_view> built;
  for (const CatalogTexts& catalog : catalogs()) built.push_back(catalog.code);
  EXPECT_EQ(built, std::vector<std::string_view>(std::begin(kAvailable), std::end(kAvailable)));
}

}  // namespace
}  // namespace orvexa::shell
