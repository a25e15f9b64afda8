// The installer as a user meets it, run by tests/windows/installer_test.sh in a Wine prefix of
// its own: the Start-menu entry an install leaves (InstalledShortcut, after a silent install),
// the question the installer asks when the Edge WebView2 runtime is not registered
// (InstallerPrompt, with nothing installed), and its first page in the user's language
// (InstallerLanguage, with nothing installed; it saves the page's image where
// ORVEXA_INSTALLER_IMAGES names a folder).
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/win/com_ptr.h"
#include "installer_run_win.h"

namespace orvexa::testing {
namespace {

using orvexa::host::win::ComPtr;

std::string narrow(const std::wstring& text) { return utf8(text); }

struct ComApartment {
  ComApartment() { EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  ~ComApartment() { CoUninitialize(); }
};

TEST(InstalledShortcut, StartMenuEntryStartsTheInstalledProgramInItsFolderWithItsIcon) {
  ComApartment apartment;
  const std::wstring shortcut =
      known_folder(FOLDERID_CommonPrograms) + L"\\" + product_name() + L".lnk";
  ComPtr<IShellLinkW> link;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IShellLinkW, reinterpret_cast<void**>(link.put()))));
  auto file = link.query<IPersistFile>(IID_IPersistFile);
  ASSERT_TRUE(file);
  ASSERT_TRUE(SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ))) << narrow(shortcut);

  const std::wstring program = install_folder() + L"\\orvexa.exe";
  wchar_t text[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH)));
  EXPECT_EQ(narrow(text), narrow(program));
  ASSERT_TRUE(SUCCEEDED(link->GetArguments(text, MAX_PATH)));
  EXPECT_EQ(narrow(text), "");
  ASSERT_TRUE(SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH)));
  EXPECT_EQ(narrow(text), narrow(install_folder()));
  int icon_index = -1;
  ASSERT_TRUE(SUCCEEDED(link->GetIconLocation(text, MAX_PATH, &icon_index)));
  EXPECT_EQ(narrow(text), narrow(program));
  EXPECT_EQ(icon_index, 0);
}

struct PromptCase {
  const char* name;
  std::vector<std::pair<const RegistrationPlace*, std::optional<std::wstring>>> registrations;
  bool asks;
};

void PrintTo(const PromptCase& prompt_case, std::ostream* out) { *out << prompt_case.name; }

class InstallerPrompt : public ::testing::TestWithParam<PromptCase> {};

// Where it asks, "No" stops the installer before it installs anything; where it does not, the
// installer's own window comes first, and is cancelled.
TEST_P(InstallerPrompt, AsksOnlyWhenNoRuntimeVersionIsRegistered) {
  ASSERT_FALSE(exists(install_folder())) << "run this with nothing installed";
  std::vector<std::unique_ptr<RuntimeRegistration>> registrations;
  for (const auto& [place, version] : GetParam().registrations) {
    registrations.push_back(std::make_unique<RuntimeRegistration>(*place, version));
  }
  InstallerRun installer;
  const HWND first = installer.wait_for_dialog(
      [](HWND dialog) { return is_question(dialog) || is_install_window(dialog); });
  ASSERT_NE(first, nullptr) << "neither the question nor the installer's window showed";
  const std::wstring texts = window_texts(first);
  SCOPED_TRACE(narrow(texts));

  if (!GetParam().asks) {
    EXPECT_TRUE(is_install_window(first)) << "asked though a runtime is registered";
    press(first, IDCANCEL);
    EXPECT_NE(installer.wait_for_exit(), static_cast<DWORD>(STILL_ACTIVE));
    return;
  }
  ASSERT_TRUE(is_question(first)) << "went on without asking";
  // In plain words, in the user's language: what is needed, that it is missing, where to get
  // it, and the choice.
  const std::wstring question = installer_texts().runtime_question;
  EXPECT_NE(texts.find(question), std::wstring::npos) << narrow(question);
  press(first, IDNO);
  // NSIS ends an installer its script stopped with 2.
  EXPECT_EQ(installer.wait_for_exit(), 2u);
  EXPECT_FALSE(exists(install_folder()));
}

INSTANTIATE_TEST_SUITE_P(
    Registrations, InstallerPrompt,
    ::testing::Values(
        PromptCase{"Nothing", {}, true},
        PromptCase{"PerMachine", {{&kPerMachine, kRegisteredVersion}}, false},
        PromptCase{"PerUser", {{&kPerUser, kRegisteredVersion}}, false},
        PromptCase{"PerMachineZeros", {{&kPerMachine, L"0.0.0.0"}}, true},
        PromptCase{"PerMachineEmpty", {{&kPerMachine, L""}}, true},
        PromptCase{"PerMachineKeyWithoutVersion", {{&kPerMachine, std::nullopt}}, true},
        PromptCase{
            "PerUserZerosAndPerMachineEmpty", {{&kPerUser, L"0.0.0.0"}, {&kPerMachine, L""}}, true},
        PromptCase{"PerMachineZerosAndPerUser",
                   {{&kPerMachine, L"0.0.0.0"}, {&kPerUser, kRegisteredVersion}},
                   false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(InstallerPromptAnswer, YesGoesOnToTheInstallWindow) {
  ASSERT_FALSE(exists(install_folder())) << "run this with nothing installed";
  InstallerRun installer;
  const HWND question = installer.wait_for_dialog(is_question);
  ASSERT_NE(question, nullptr);
  press(question, IDYES);
  const HWND window = installer.wait_for_dialog(is_install_window);
  ASSERT_NE(window, nullptr) << "the installer ended after Yes";
  EXPECT_EQ(control_text(window, IDOK), installer_texts().install_button)
      << narrow(window_texts(window));
  press(window, IDCANCEL);
  EXPECT_NE(installer.wait_for_exit(), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_FALSE(exists(install_folder()));
}

// The wizard speaks the user's UI language where the installer has it, English elsewhere. The
// environment the script gives Wine (LC_ALL) is checked first, so a run meant for one language
// cannot pass in another.
TEST(InstallerLanguage, FirstPageIsInTheUsersLanguage) {
  ASSERT_FALSE(exists(install_folder())) << "run this with nothing installed";
  const InstallerTexts texts = installer_texts();
  ASSERT_EQ(GetUserDefaultUILanguage(), texts.ui_language)
      << "Wine was not given the " << texts.language << " UI language";
  RuntimeRegistration runtime(kPerMachine, kRegisteredVersion);
  InstallerRun installer;
  const HWND window = installer.wait_for_dialog(is_install_window);
  ASSERT_NE(window, nullptr) << "the installer's window did not show";
  const std::wstring shown = window_texts(window);
  SCOPED_TRACE(narrow(shown));
  // MUI2's pages add a blank subcaption to the title.
  std::wstring title = window_text(window);
  while (title.ends_with(L' ')) title.pop_back();
  EXPECT_EQ(title, texts.caption);
  EXPECT_NE(shown.find(texts.directory_title), std::wstring::npos);
  EXPECT_EQ(control_text(window, IDOK), texts.install_button);
  EXPECT_EQ(control_text(window, IDCANCEL), texts.cancel_button);

  wchar_t folder[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"ORVEXA_INSTALLER_IMAGES", folder, MAX_PATH) > 0) {
    // Everything painted before the picture is taken.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    Sleep(300);
    // Named as ORVEXA_INSTALLER_IMAGE_NAME says (the locale), else by the language.
    wchar_t name[64] = {};
    std::wstring image_name(texts.language.begin(), texts.language.end());
    if (GetEnvironmentVariableW(L"ORVEXA_INSTALLER_IMAGE_NAME", name, 64) > 0) image_name = name;
    const std::wstring image = std::wstring(folder) + L"\\first-page-" + image_name + L".bmp";
    EXPECT_TRUE(save_window_image(window, image)) << narrow(image);
  }
  press(window, IDCANCEL);
  EXPECT_NE(installer.wait_for_exit(), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_FALSE(exists(install_folder()));
}

}  // namespace
}  // namespace orvexa::testing
