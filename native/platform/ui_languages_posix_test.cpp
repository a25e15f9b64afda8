#include <gtest/gtest.h>

#include "platform/ui_languages.h"

namespace orvexa::platform {
namespace {

TEST(UiLanguages, GettextOrderAsTags) {
  struct Case {
    const char* language;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    std::vector<std::string> tags;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, {}},
      {nullptr, nullptr, nullptr, "C.UTF-8", {}},
      {nullptr, nullptr, nullptr, "POSIX", {}},
      {"de:fr", nullptr, nullptr, "C", {}},  // LANGUAGE is ignored beside the C locale
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de-DE"}},
      {nullptr, nullptr, nullptr, "de_DE@euro", {"de-DE"}},
      {nullptr, nullptr, "ja_JP.UTF-8", "de_DE.UTF-8", {"ja-JP"}},
      {nullptr, "pt_BR.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", {"pt-BR"}},
      {nullptr, "", "", "ko_KR.UTF-8", {"ko-KR"}},  // empty values are unset
      {"zh_TW:en", nullptr, nullptr, "en_US.UTF-8", {"zh-TW", "en", "en-US"}},
      {"::fr::", "it_IT.UTF-8", nullptr, nullptr, {"fr", "it-IT"}},
      {"C", nullptr, nullptr, "ru_RU.UTF-8", {"ru-RU"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui_languages_from_locale(c.language, c.lc_all, c.lc_messages, c.lang), c.tags)
        << (c.language ? c.language : "-") << " " << (c.lc_all ? c.lc_all : "-") << " "
        << (c.lc_messages ? c.lc_messages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace orvexa::platform
