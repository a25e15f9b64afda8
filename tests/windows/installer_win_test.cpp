// The installer as a user meets it, run by tests/windows/installer_test.sh in a Wine prefix of
// its own: the Start-menu entry an install leaves (InstalledShortcut, after a silent install),
// and the question the installer asks when the Edge WebView2 runtime is not registered
// (InstallerPrompt, with nothing installed). ORVEXA_INSTALLER names the installer and
// ORVEXA_PRODUCT_NAME the product.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/win/com_ptr.h"
#include "platform/unique_handle_win.h"
#include "platform/wide_text_win.h"

namespace {

using orvexa::host::win::ComPtr;
using orvexa::platform::UniqueHandle;
using namespace std::chrono_literals;

std::string narrow(const std::wstring& text) { return orvexa::platform::to_utf8(text); }

std::wstring environment(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
  EXPECT_GT(length, 0u) << narrow(name) << " is not set";
  return value;
}

std::wstring known_folder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  std::wstring result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
  CoTaskMemFree(path);
  EXPECT_FALSE(result.empty());
  return result;
}

std::wstring product_name() { return environment(L"ORVEXA_PRODUCT_NAME"); }
std::wstring install_folder() {
  return known_folder(FOLDERID_ProgramFiles) + L"\\" + product_name();
}

bool exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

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

// Where the Evergreen runtime registers its version ("pv"): per machine by its 32-bit updater,
// which lands under WOW6432Node, and per user.
constexpr wchar_t kRuntimeClient[] =
    L"Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

struct RegistrationPlace {
  const char* name;
  HKEY root;
  REGSAM view;
  const wchar_t* software;
};
const RegistrationPlace kPerMachine{"per machine", HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY,
                                    L"SOFTWARE\\"};
const RegistrationPlace kPerUser{"per user", HKEY_CURRENT_USER, 0, L"Software\\"};

// A runtime registration that lasts as long as the object: the client key with "pv" set to
// `version`, or without "pv" when there is no version. Only a key it created is removed after.
class RuntimeRegistration {
 public:
  RuntimeRegistration(const RegistrationPlace& place, std::optional<std::wstring> version)
      : place_(place), key_path_(std::wstring(place.software) + kRuntimeClient) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(place.root, key_path_.c_str(), 0, nullptr, 0, KEY_SET_VALUE | place.view,
                        nullptr, &key, &disposition) != ERROR_SUCCESS) {
      ADD_FAILURE() << "cannot create the runtime's key " << place.name;
      return;
    }
    created_ = disposition == REG_CREATED_NEW_KEY;
    EXPECT_TRUE(created_) << "a runtime is registered " << place.name << " already";
    if (version) {
      const auto bytes = static_cast<DWORD>((version->size() + 1) * sizeof(wchar_t));
      EXPECT_EQ(RegSetValueExW(key, L"pv", 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(version->c_str()), bytes),
                ERROR_SUCCESS);
    }
    RegCloseKey(key);
  }
  ~RuntimeRegistration() {
    if (created_) RegDeleteKeyExW(place_.root, key_path_.c_str(), place_.view, 0);
  }
  RuntimeRegistration(const RuntimeRegistration&) = delete;
  RuntimeRegistration& operator=(const RuntimeRegistration&) = delete;

 private:
  const RegistrationPlace& place_;
  std::wstring key_path_;
  bool created_ = false;
};

// Every text a window and its controls show, one per line.
std::wstring window_texts(HWND window) {
  std::wstring texts;
  auto add = [](HWND control, LPARAM into) -> BOOL {
    wchar_t text[2048] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    *reinterpret_cast<std::wstring*>(into) += std::wstring(text) + L"\n";
    return TRUE;
  };
  add(window, reinterpret_cast<LPARAM>(&texts));
  EnumChildWindows(window, add, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

bool has_control(HWND dialog, int id) { return GetDlgItem(dialog, id) != nullptr; }

// The question has Yes and No; the installer's own window has Back (3), Next or Install (1) and
// Cancel (2).
bool is_question(HWND dialog) { return has_control(dialog, IDYES) && has_control(dialog, IDNO); }
bool is_install_window(HWND dialog) {
  return has_control(dialog, IDOK) && has_control(dialog, IDCANCEL) && has_control(dialog, 3) &&
         !is_question(dialog);
}

void press(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The installer started as a user starts it, without /S.
class InstallerRun {
 public:
  InstallerRun() {
    const std::wstring installer = environment(L"ORVEXA_INSTALLER");
    std::wstring command_line = L"\"" + installer + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(installer.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
      ADD_FAILURE() << "cannot start " << narrow(installer) << ": error " << GetLastError();
      return;
    }
    process_ = UniqueHandle(process.hProcess);
    CloseHandle(process.hThread);
    process_id_ = process.dwProcessId;
  }
  ~InstallerRun() {
    if (process_.valid() && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.get(), 1);
      WaitForSingleObject(process_.get(), 10000);
    }
  }
  InstallerRun(const InstallerRun&) = delete;
  InstallerRun& operator=(const InstallerRun&) = delete;

  // The installer's visible dialog that `wanted` accepts, waiting up to a minute; null when the
  // installer ended first or showed no such dialog.
  HWND wait_for_dialog(bool (*wanted)(HWND)) {
    struct Search {
      DWORD process_id;
      bool (*wanted)(HWND);
      HWND found;
    } search{process_id_, wanted, nullptr};
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (process_.valid() && std::chrono::steady_clock::now() < deadline) {
      EnumWindows(
          [](HWND window, LPARAM into) -> BOOL {
            auto& state = *reinterpret_cast<Search*>(into);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t class_name[16] = {};
            GetClassNameW(window, class_name, static_cast<int>(std::size(class_name)));
            if (owner != state.process_id || !IsWindowVisible(window) ||
                std::wstring(class_name) != L"#32770" || !state.wanted(window)) {
              return TRUE;
            }
            state.found = window;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&search));
      if (search.found != nullptr) return search.found;
      if (WaitForSingleObject(process_.get(), 100) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }

  // Its exit code, or STILL_ACTIVE when it is still running after a minute.
  DWORD wait_for_exit() {
    DWORD code = STILL_ACTIVE;
    if (process_.valid() && WaitForSingleObject(process_.get(), 60000) == WAIT_OBJECT_0) {
      GetExitCodeProcess(process_.get(), &code);
    }
    return code;
  }

 private:
  UniqueHandle process_;
  DWORD process_id_ = 0;
};

// Some runtime version as the runtime registers it.
const std::wstring kRegisteredVersion = L"131.0.2903.112";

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
  // In plain words: what is needed, that it is missing, where to get it, and the choice.
  for (const std::wstring& said :
       {product_name() + L" needs the Microsoft Edge WebView2 Runtime",
        std::wstring(L"not installed"),
        std::wstring(L"https://developer.microsoft.com/microsoft-edge/webview2/"),
        L"Install " + product_name() + L" anyway?"}) {
    EXPECT_NE(texts.find(said), std::wstring::npos) << narrow(said);
  }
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
  EXPECT_NE(window_texts(window).find(L"Install"), std::wstring::npos)
      << narrow(window_texts(window));
  press(window, IDCANCEL);
  EXPECT_NE(installer.wait_for_exit(), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_FALSE(exists(install_folder()));
}

}  // namespace
