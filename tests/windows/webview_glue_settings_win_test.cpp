#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

#include "host/win/co_task_text.h"
#include "host/win/webview_settings.h"
#include "webview2_doubles.h"

namespace orvexa::host::win {
namespace {

// Every browser feature the runtime turns on by default, off; developer tools only when asked
// for; what the page needs (scripts, web messages) and the context menu (filtered per request)
// left on.
TEST(WebViewSettingsTest, AnApplicationsSettingsNotABrowsers) {
  for (const bool developer_tools : {false, true}) {
    SCOPED_TRACE(developer_tools);
    auto settings = make_double<SettingsDouble>();
    EXPECT_EQ(apply_webview_settings(settings.get(), developer_tools), S_OK);
    for (const char* off : {"IsZoomControlEnabled", "IsStatusBarEnabled",
                            "AreBrowserAcceleratorKeysEnabled", "IsPinchZoomEnabled",
                            "IsSwipeNavigationEnabled"}) {
      EXPECT_EQ(settings->values.at(off), false) << off;
    }
    EXPECT_EQ(settings->values.at("AreDevToolsEnabled"), developer_tools);
    for (const char* on : {"IsScriptEnabled", "IsWebMessageEnabled", "AreDefaultContextMenusEnabled"}) {
      EXPECT_EQ(settings->values.at(on), true) << on;
    }
    EXPECT_EQ(settings->references(), 1u);
  }
}

// A runtime with only the first settings interface still gets what that interface offers.
TEST(WebViewSettingsTest, OlderRuntimeGetsTheSettingsItHas) {
  auto settings = make_double<SettingsDouble>(false);
  EXPECT_EQ(apply_webview_settings(settings.get(), false), S_OK);
  EXPECT_EQ(settings->values.at("IsZoomControlEnabled"), false);
  EXPECT_EQ(settings->values.at("IsStatusBarEnabled"), false);
  EXPECT_EQ(settings->values.at("AreDevToolsEnabled"), false);
  EXPECT_FALSE(settings->last_put("IsPinchZoomEnabled").has_value());
  EXPECT_EQ(settings->references(), 1u);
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
