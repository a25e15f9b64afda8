// Installing and uninstalling over a running Orvexa, run by tests/windows/installer_test.sh after
// a silent install: copies that close when asked (RunningProgram), and files held by a process
// that does not (HeldProgramFiles). ORVEXA_RUNTIME_SIM_LOADER names the simulated WebView2 loader
// (tests/windows/runtime_sim/), with which the installed program shows its window.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "installer_run_win.h"

namespace orvexa::testing {
namespace {

std::wstring installed(const wchar_t* file) { return install_folder() + L"\\" + file; }

// The uninstall entry's QuietUninstallString, what winget and deployment tools run: the program
// (quoted) and its command line.
struct Command {
  std::wstring program;
  std::wstring command_line;
};
Command quiet_uninstall_command() {
  wchar_t text[1024] = {};
  DWORD size = sizeof text;
  const std::wstring key =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product_name();
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"QuietUninstallString", RRF_RT_REG_SZ, nullptr,
                   text, &size) != ERROR_SUCCESS) {
    return {};
  }
  const std::wstring command(text);
  if (!command.starts_with(L"\"")) return {};
  return {command.substr(1, command.find(L'"', 1) - 1), command};
}

// The installed program, started as from its Start-menu entry.
ProgramRun start_installed_program() {
  const std::wstring program = installed(L"orvexa.exe");
  return ProgramRun(program, L"\"" + program + L"\"", {}, StandardHandles::none);
}

enum class Copy {
  window,       // with a runtime: its main window is open
  failure_box,  // without one: its box says the runtime is missing
};
enum class Over { install, uninstall };

struct RunningCase {
  const char* name;
  Copy copy;
  Over over;
};

void PrintTo(const RunningCase& running_case, std::ostream* out) { *out << running_case.name; }

class RunningProgram : public ::testing::TestWithParam<RunningCase> {};

// A silent install or uninstall closes the running copy as the user would (its window's close,
// or the box's OK) instead of failing on its locked files; the script then checks every file.
TEST_P(RunningProgram, SilentRunClosesItAndGoesOn) {
  const RunningCase& running = GetParam();
  ASSERT_TRUE(exists(installed(L"orvexa.exe"))) << "run this after an install";
  if (running.copy == Copy::window) {
    ASSERT_TRUE(CopyFileW(environment(L"ORVEXA_RUNTIME_SIM_LOADER").c_str(),
                          installed(L"WebView2Loader.dll").c_str(), FALSE))
        << "cannot put the simulated loader in place: error " << GetLastError();
  }
  ProgramRun program = start_installed_program();
  ASSERT_TRUE(program.started()) << "cannot start the installed program: error " << GetLastError();
  const HWND shown = wait_for_window(
      program.process_id(), running.copy == Copy::window ? L"OrvexaMainWindow" : L"#32770", 60000);
  ASSERT_NE(shown, nullptr) << "the installed program showed nothing";
  if (running.copy == Copy::failure_box) {
    ASSERT_EQ(window_text(shown), product_name());
  }

  if (running.over == Over::install) {
    InstallerRun installer(L"/S");
    EXPECT_EQ(installer.wait_for_exit(180000), 0u);
  } else {
    // As the uninstall entry says: the uninstaller ends once its work is done, with its status.
    const Command uninstall = quiet_uninstall_command();
    ASSERT_EQ(uninstall.program, installed(L"Uninstall.exe"));
    ProgramRun run(uninstall.program, uninstall.command_line, {}, StandardHandles::none);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.wait_for_exit(180000));
    EXPECT_EQ(run.exit_code(), 0u);
    // The last copy removes the uninstaller's own file once it has ended, and ends too.
    for (int waited = 0; run.left_running() > 0 && waited < 300; ++waited) Sleep(100);
    EXPECT_EQ(run.left_running(), 0u) << "a copy of the uninstaller still runs after 30 s";
    EXPECT_FALSE(exists(install_folder())) << "the install folder is still there";
    EXPECT_FALSE(exists(installed(L"orvexa.exe")));
  }
  ASSERT_TRUE(program.wait_for_exit(30000)) << "the program still runs";
  if (running.copy == Copy::window) {
    EXPECT_EQ(program.exit_code(), 0u) << "ended otherwise than by closing its window";
  } else {
    // The box's OK leads to the program's told-failure status, 1; a program that was killed
    // would end with the killer's code.
    EXPECT_EQ(program.exit_code(), 1u) << std::hex << program.exit_code();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, RunningProgram,
    ::testing::Values(RunningCase{"WindowInstall", Copy::window, Over::install},
                      RunningCase{"FailureBoxInstall", Copy::failure_box, Over::install},
                      RunningCase{"WindowUninstall", Copy::window, Over::uninstall}),
    [](const auto& test) { return std::string(test.param.name); });

// A process that holds the installed loader as a running copy does, and does not close: the
// test itself, which loads it. The installed orvexa.exe is marked first, so that replacing it
// (what a half-done install would do) shows.
class HeldProgramFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(exists(installed(L"orvexa.exe"))) << "run this after an install";
    std::vector<char> program = file_bytes(installed(L"orvexa.exe"));
    program.insert(program.end(), std::begin(kMark), std::end(kMark));
    HANDLE file = CreateFileW(installed(L"orvexa.exe").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot mark orvexa.exe: error " << GetLastError();
    const platform::UniqueHandle owned(file);
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(file, program.data(), static_cast<DWORD>(program.size()), &written, nullptr));
    loader_ = LoadLibraryW(installed(L"WebView2Loader.dll").c_str());
    ASSERT_NE(loader_, nullptr) << "cannot load the installed loader: error " << GetLastError();
  }
  void TearDown() override { release(); }
  void release() {
    if (loader_ != nullptr) FreeLibrary(loader_);
    loader_ = nullptr;
  }
  static bool marked(const std::vector<char>& program) {
    return program.size() > sizeof kMark &&
           std::equal(std::begin(kMark), std::end(kMark), program.end() - sizeof kMark);
  }

  static constexpr char kMark[] = "held program files";
  HMODULE loader_ = nullptr;
};

// Silent: nothing to ask, so it stops with a non-zero code before it writes anything.
TEST_F(HeldProgramFiles, SilentInstallStopsAndReplacesNothing) {
  const std::vector<char> program = file_bytes(installed(L"orvexa.exe"));
  const std::vector<char> loader = file_bytes(installed(L"WebView2Loader.dll"));
  const std::vector<char> uninstaller = file_bytes(installed(L"Uninstall.exe"));
  InstallerRun installer(L"/S");
  // NSIS ends an installer its script stopped with 2.
  EXPECT_EQ(installer.wait_for_exit(180000), 2u);
  EXPECT_TRUE(file_bytes(installed(L"orvexa.exe")) == program) << "orvexa.exe was replaced";
  EXPECT_TRUE(file_bytes(installed(L"WebView2Loader.dll")) == loader);
  EXPECT_TRUE(file_bytes(installed(L"Uninstall.exe")) == uninstaller);
}

// NSIS's Appendix D.1: an uninstaller started without _?= starts a copy of itself and ends at
// once with 0, whatever the copy then does. The uninstall entry's command, as winget, Intune or
// SCCM run it, ends when the work is done: with 2 when the files were held and nothing removed.
TEST_F(HeldProgramFiles, SilentUninstallAsTheEntrySaysEndsWithTwoAndRemovesNothing) {
  const std::vector<char> program = file_bytes(installed(L"orvexa.exe"));
  const std::vector<char> uninstaller = file_bytes(installed(L"Uninstall.exe"));
  const Command uninstall = quiet_uninstall_command();
  ASSERT_EQ(uninstall.program, installed(L"Uninstall.exe")) << utf8(uninstall.command_line);
  ProgramRun run(uninstall.program, uninstall.command_line, {}, StandardHandles::none);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for_exit(180000)) << "the uninstaller still runs";
  EXPECT_EQ(run.exit_code(), 2u);
  EXPECT_EQ(run.left_running(), 0u);
  EXPECT_TRUE(file_bytes(installed(L"orvexa.exe")) == program) << "orvexa.exe was removed";
  EXPECT_TRUE(exists(installed(L"WebView2Loader.dll")));
  EXPECT_TRUE(file_bytes(installed(L"Uninstall.exe")) == uninstaller);
  EXPECT_FALSE(quiet_uninstall_command().program.empty()) << "the uninstall entry was removed";
}

// Interactive: the user is told, in their language, and asked again as long as the file is held;
// once it is free, Retry goes on and replaces everything. The details name the hive in which the
// per-user runtime was found: the logged-on user's, under HKEY_USERS.
TEST_F(HeldProgramFiles, InstallAsksUntilTheFilesAreFreeThenReplacesThem) {
  const InstallerTexts texts = installer_texts();
  ASSERT_EQ(GetUserDefaultUILanguage(), texts.ui_language);
  RuntimeRegistration runtime(kPerUser, kRegisteredVersion);
  InstallerRun installer;
  const HWND window = installer.wait_for_dialog(is_install_window);
  ASSERT_NE(window, nullptr) << "the installer's window did not show";
  press(window, IDOK);

  const HWND question = installer.wait_for_dialog(is_retry_question);
  ASSERT_NE(question, nullptr) << "the installer did not ask";
  const std::wstring said = window_texts(question);
  SCOPED_TRACE(utf8(said));
  std::vector<std::wstring> parts = texts.running_question;
  parts.push_back(install_folder());
  for (const std::wstring& part : parts) {
    EXPECT_NE(said.find(part), std::wstring::npos) << utf8(part);
  }
  std::wstring details;
  for (const std::wstring& line : detail_lines(window)) details += line + L"\n";
  EXPECT_NE(details.find(L"HKEY_USERS\\" + own_user_sid()), std::wstring::npos) << utf8(details);
  EXPECT_NE(details.find(kRegisteredVersion), std::wstring::npos) << utf8(details);

  press(question, IDRETRY);
  for (int waited = 0; IsWindow(question) && waited < 100; ++waited) Sleep(100);
  const HWND again = installer.wait_for_dialog(is_retry_question);
  ASSERT_NE(again, nullptr) << "Retry went on though the loader is still held";
  EXPECT_TRUE(marked(file_bytes(installed(L"orvexa.exe")))) << "orvexa.exe was replaced";

  release();
  press(again, IDRETRY);
  const HWND finish = installer.wait_for_dialog([](HWND dialog) {
    return is_install_window(dialog) &&
           control_text(dialog, IDOK) == installer_texts().finish_button;
  });
  ASSERT_NE(finish, nullptr) << "the install did not finish";
  press(finish, IDOK);
  EXPECT_EQ(installer.wait_for_exit(), 0u);
  EXPECT_FALSE(marked(file_bytes(installed(L"orvexa.exe")))) << "orvexa.exe was not replaced";
}

}  // namespace
}  // namespace orvexa::testing
