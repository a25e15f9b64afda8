#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

#include "host/win/co_task_text.h"
#include "host/win/webview_settings.h"
#include "webview2_doubles.h"

namespace orvexa::host::win {
namespace {

TEST(WebViewSettingsTest, ZoomIsOffAndDeveloperToolsOnlyWhenAskedFor) {
  for (const bool developer_tools : {false, true}) {
    auto settings = make_double<SettingsDouble>();
    EXPECT_EQ(apply_webview_settings(settings.get(), developer_tools), S_OK);
    EXPECT_EQ(settings->last_put("IsZoomControlEnabled"), false) << developer_tools;
    EXPECT_EQ(settings->last_put("AreDevToolsEnabled"), developer_tools) << developer_tools;
    // The page and its bridge need scripts and web messages.
    EXPECT_TRUE(settings->values.at("IsScriptEnabled")) << developer_tools;
    EXPECT_TRUE(settings->values.at("IsWebMessageEnabled")) << developer_tools;
    EXPECT_EQ(settings->references(), 1u);
  }
}

TEST(WebViewSettingsTest, EngineDataFolderIsTheIdentifierInLocalApplicationData) {
  CoTaskText local;
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, local.put()),
            S_OK);
  std::wstring expected = local.get();
  ASSERT_FALSE(expected.empty());
  if (expected.back() != L'\\') expected += L'\\';
  expected += L"com.orvexa.app";

  const std::optional<std::wstring> folder = engine_data_folder("com.orvexa.app");
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(*folder, expected) << utf8(*folder);
  EXPECT_TRUE(folder->ends_with(L"\\com.orvexa.app")) << utf8(*folder);
  EXPECT_EQ(folder->find(L"\\\\"), std::wstring::npos) << utf8(*folder);
}

TEST(WebViewSettingsTest, EmptyIdentifierNamesNoFolder) {
  EXPECT_FALSE(engine_data_folder("").has_value());
}

}  // namespace
}  // namespace orvexa::host::win
