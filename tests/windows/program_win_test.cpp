// The real orvexa.exe with the real WebView2 loader under Wine on a virtual display. Wine has no
// WebView2 runtime, so the program must end the way it ends wherever the runtime is missing: a
// message box telling the user, then, once it is dismissed, the "Failed to setup app: " report
// on standard error and a failing status, with nothing of it left running.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "program_run_win.h"

namespace orvexa::testing {
namespace {

std::wstring program_beside_this_one(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder + name;
}

TEST(ProgramWithoutWebViewRuntime, TellsTheUserThenEndsWithTheSetupReportAndAFailingStatus) {
  // The box speaks the user's UI language (the run's, as its ORVEXA_TEST_UI_LANGUAGE says): what
  // is missing, what to do, then the technical reason. Arguments are not the program's to read:
  // with or without them it ends the same way.
  struct Words {
    std::string language;
    std::wstring begins;
    std::wstring reason_label;
  };
  const Words words[] = {
      {"en", L"Orvexa needs the Microsoft Edge WebView2 Runtime", L"\n\nTechnical reason: "},
      {"zh-CN", L"Orvexa 需要 Microsoft Edge WebView2 运行时", L"\n\n技术原因："},
      {"de", L"Orvexa benötigt die Microsoft Edge WebView2-Runtime", L"\n\nTechnischer Grund: "},
  };
  const char* language = std::getenv("ORVEXA_TEST_UI_LANGUAGE");
  ASSERT_NE(language, nullptr) << "the run names no UI language";
  const Words* expected = nullptr;
  for (const Words& w : words) {
    if (w.language == language) expected = &w;
  }
  ASSERT_NE(expected, nullptr) << language;
  for (const std::wstring command_line :
       {L"orvexa", L"orvexa --help /? C:\\nothing \"two words\""}) {
    SCOPED_TRACE(utf8(command_line) + " in " + language);
    ProgramRun run(program_beside_this_one(L"orvexa.exe"), command_line, {});
    ASSERT_TRUE(run.started()) << "cannot start orvexa.exe: error " << GetLastError();

    const auto box = dismiss_message_box(run.process_id(), 60000);
    ASSERT_TRUE(box) << "no message box; standard error: " << run.standard_error();
    EXPECT_EQ(box->title, L"Orvexa");
    EXPECT_TRUE(box->text.starts_with(expected->begins)) << utf8(box->text);
    EXPECT_NE(box->text.find(expected->reason_label +
                             L"no Microsoft Edge WebView2 Runtime is installed"),
              std::wstring::npos)
        << utf8(box->text);
    EXPECT_NE(box->text.find(L"https://developer.microsoft.com/microsoft-edge/webview2/"),
              std::wstring::npos)
        << utf8(box->text);
    EXPECT_TRUE(box->icon_shown);

    ASSERT_TRUE(run.wait_for_exit(60000)) << "still running after the message box";
    const std::string error = run.standard_error();
    SCOPED_TRACE(error);
    EXPECT_NE(error.find("Failed to setup app: "), std::string::npos);
    // The loader beside the program was loaded and asked: the reason is its answer.
    EXPECT_NE(error.find("Failed to setup app: no Microsoft Edge WebView2 Runtime is installed"),
              std::string::npos);
    // Source locations in the report are the project's, not the build machine's.
    EXPECT_NE(error.find(" failed at native/host/win/"), std::string::npos);
    // One report, no second line of its own after the reason.
    EXPECT_EQ(error.find("Failed to setup app: "), error.rfind("Failed to setup app: "));
    // The user was told: an ordinary failing status, not the fail-fast stop's exception status
    // that Windows records as an application crash.
    EXPECT_EQ(run.exit_code(), 1u) << std::hex << run.exit_code();
    EXPECT_EQ(run.left_running(), 0u);
  }
}

}  // namespace
}  // namespace orvexa::testing
