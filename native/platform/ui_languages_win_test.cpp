#include <gtest/gtest.h>

#include "platform/ui_languages.h"

namespace orvexa::platform {
namespace {

TEST(UiLanguages, NameListAsGivenByWindows) {
  using namespace std::string_view_literals;
  EXPECT_EQ(ui_languages_from_name_list(L"de-DE\0en-US\0\0"sv),
            (std::vector<std::string>{"de-DE", "en-US"}));
  EXPECT_EQ(ui_languages_from_name_list(L"zh-Hant-TW\0\0"sv),
            std::vector<std::string>{"zh-Hant-TW"});
  EXPECT_TRUE(ui_languages_from_name_list(L"\0\0"sv).empty());
  EXPECT_TRUE(ui_languages_from_name_list(L""sv).empty());
}

// The system's own list is well formed: each tag plain, at least one.
TEST(UiLanguages, TheSystemGivesItsUiLanguages) {
  const std::vector<std::string> tags = preferred_ui_languages();
  ASSERT_FALSE(tags.empty());
  for (const std::string& tag : tags) EXPECT_FALSE(tag.empty());
}

}  // namespace
}  // namespace orvexa::platform
