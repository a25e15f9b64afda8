#pragma once

// What the installer's tests share: where the installer puts things, a runtime registration that
// lasts as long as a test, the installer run as a user runs it and its dialogs, and the texts a
// user reads in each of the installer's languages. tests/windows/installer_test.sh names the
// installer (ORVEXA_INSTALLER), the product (ORVEXA_PRODUCT_NAME), the language catalogs
// (ORVEXA_CATALOGS), the installer language the Wine process was given (ORVEXA_INSTALLER_LANGUAGE:
// English, the default, SimpChinese, German…) and, for a region's UI language that the installer
// reads in that language, the UI language's ID in hex (ORVEXA_INSTALLER_UI_LANGUAGE).

#include <shlobj.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "program_run_win.h"

namespace orvexa::testing {

std::wstring environment(const wchar_t* name);
std::wstring known_folder(REFKNOWNFOLDERID id);
std::wstring product_name();
std::wstring install_folder();
bool exists(const std::wstring& path);
std::vector<char> file_bytes(const std::wstring& path);

// Where the Evergreen runtime registers its version ("pv"): per machine by its 32-bit updater,
// which lands under WOW6432Node, and per user in the user's own hive (HKCU for the test, which
// runs as the user logged on).
struct RegistrationPlace {
  const char* name;
  HKEY root;
  REGSAM view;
  const wchar_t* software;
};
extern const RegistrationPlace kPerMachine;
extern const RegistrationPlace kPerUser;
// Some runtime version as the runtime registers it.
extern const std::wstring kRegisteredVersion;

// A runtime registration that lasts as long as the object: the client key with "pv" set to
// `version`, or without "pv" when there is no version. Only keys it created are removed after,
// the client key and the parents it had to create for it.
class RuntimeRegistration {
 public:
  RuntimeRegistration(const RegistrationPlace& place, std::optional<std::wstring> version);
  ~RuntimeRegistration();
  RuntimeRegistration(const RuntimeRegistration&) = delete;
  RuntimeRegistration& operator=(const RuntimeRegistration&) = delete;

 private:
  const RegistrationPlace& place_;
  std::wstring key_path_;
  // The outermost key it created, or empty when it created none.
  std::wstring created_from_;
};

// What the installer says in one language, with the product's name in place.
struct InstallerTexts {
  std::string language;  // as ORVEXA_INSTALLER_LANGUAGE names it
  std::string catalog;   // its language catalog
  LANGID ui_language;    // the user's UI language that selects it
  std::wstring caption;  // the wizard's title
  std::wstring directory_title;
  std::wstring install_button;
  std::wstring cancel_button;
  std::wstring finish_button;
  // What the question about a missing WebView2 runtime says: its catalog's text, whole.
  std::wstring runtime_question;
  // What the question about a running program says, in parts (the folder is added by the test),
  // in English and Simplified Chinese.
  std::vector<std::wstring> running_question;
};
// The texts of the language ORVEXA_INSTALLER_LANGUAGE names.
InstallerTexts installer_texts();
// A catalog's text with the product's name and the runtime's page in place of {program} and
// {page}.
std::wstring catalog_text(const std::string& catalog, const std::string& key);

// Every text a window and its controls show, one per line.
std::wstring window_texts(HWND window);
std::wstring control_text(HWND dialog, int id);
bool has_control(HWND dialog, int id);
// The question about the runtime has Yes and No; the question about a running program Retry and
// Cancel; the installer's own window has Back (3), Next or Install (1) and Cancel (2).
bool is_question(HWND dialog);
bool is_retry_question(HWND dialog);
bool is_install_window(HWND dialog);
void press(HWND dialog, int id);

// The lines of the installer's details list ("Show details"), read from the installer's process.
std::vector<std::wstring> detail_lines(HWND install_window);

// Saves what the screen shows of `window` as a 24-bit BMP file.
bool save_window_image(HWND window, const std::wstring& path);

// The string form of the SID of the user this process runs as ("S-1-5-21-…").
std::wstring own_user_sid();

// The installer started as a user starts it (with `arguments`, e.g. /S).
class InstallerRun {
 public:
  explicit InstallerRun(const std::wstring& arguments = L"");

  bool started() const { return run_.started(); }
  // The installer's visible dialog that `wanted` accepts, waiting up to a minute; null when the
  // installer ended first or showed no such dialog.
  HWND wait_for_dialog(bool (*wanted)(HWND));
  // Its exit code, or STILL_ACTIVE when it is still running after `timeout_ms`.
  DWORD wait_for_exit(DWORD timeout_ms = 60000);

 private:
  ProgramRun run_;
};

}  // namespace orvexa::testing
