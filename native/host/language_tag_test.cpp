#include "host/language_tag.h"

#include <gtest/gtest.h>

namespace orvexa::host {
namespace {

// A tag goes into a script's string literal only when it cannot end the literal or hold markup.
TEST(LanguageTag, OnlyPlainTagsPass) {
  for (std::string_view tag : {"de", "zh-CN", "pt-BR", "zh-Hant-TW", "es-419"}) {
    EXPECT_EQ(plain_language_tag(tag), tag);
  }
  for (std::string_view tag : {"", "-", "de-", "-de", "de--DE", "de_DE", "de'", "x');alert(1);('",
                               "de DE", "abcdefghi", "de\\"}) {
    EXPECT_EQ(plain_language_tag(tag), "") << tag;
  }
}

}  // namespace
}  // namespace orvexa::host
