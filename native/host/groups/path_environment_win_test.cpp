/*
 * Checks the folders read from the running Windows system against what the system itself reports,
 * since they differ from user to user. The known folders are compared with the process's
 * variables. The temporary folder and the current directory are changed for a moment, read back
 * and restored.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "host/groups/path_environment.h"
#include "host/groups/windows_path_text.h"
#include "platform/wide_text_win.h"

namespace orvexa::host {
namespace {

// On success the call returns the length without the terminating null; when the buffer is too
// small it returns the size needed, hence the second test. Zero stands for an unset variable, and
// an empty one is treated the same way.
std::optional<std::wstring> variable(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  const DWORD length =
      ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  if (length == 0 || length >= value.size()) return std::nullopt;
  value.resize(length);
  return value;
}

std::string variable_text(const wchar_t* name) {
  const auto value = variable(name);
  return value ? platform::to_utf8(*value) : "";
}

// Sets an environment variable for one scope and puts the old value back after.
class ScopedVariable {
 public:
  // The old value is read in the initializer list, before the body overwrites it. The name is kept
  // as a pointer only, so it must outlive the object, as a string literal does.
  ScopedVariable(const wchar_t* name, const std::string& value)
      : name_(name), saved_(variable(name)) {
    ::SetEnvironmentVariableW(name_, platform::to_wide(value).value().c_str());
  }
  // A null value removes the variable, so one that was unset before is unset again.
  ~ScopedVariable() { ::SetEnvironmentVariableW(name_, saved_ ? saved_->c_str() : nullptr); }
  // A copy would put the old value back a second time, when its own scope ends.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const wchar_t* name_;
  std::optional<std::wstring> saved_;
};

// The system names the same folders in the variables it gives every process.
TEST(PathEnvironment, TakesTheUsersKnownFolders) {
  const PathEnvironment environment = current_path_environment();
  const std::string profile = variable_text(L"USERPROFILE");
  const std::string roaming = variable_text(L"APPDATA");
  const std::string local = variable_text(L"LOCALAPPDATA");
  // Without these checks, a variable and a folder that are both empty would compare as equal.
  ASSERT_FALSE(profile.empty());
  ASSERT_FALSE(roaming.empty());
  ASSERT_FALSE(local.empty());
  EXPECT_EQ(environment.home, profile);
  EXPECT_EQ(environment.config_home, roaming);
  EXPECT_EQ(environment.data_home, roaming);
  EXPECT_EQ(environment.local_data_home, local);
  EXPECT_EQ(environment.cache_home, local);

  const std::vector<std::pair<std::string, std::string>> kinds = {
      {"home", profile},
      {"app_config", roaming + "\\com.orvexa.app"},
      {"app_data", roaming + "\\com.orvexa.app"},
      {"app_local_data", local + "\\com.orvexa.app"},
      {"app_cache", local + "\\com.orvexa.app"},
      {"app_log", local + "\\com.orvexa.app\\logs"},
  };
  for (const auto& [kind, folder] : kinds) {
    // An empty optional does not equal a string, so a kind without a folder fails here too.
    EXPECT_EQ(directory_of_kind(kind, environment, "com.orvexa.app"), folder) << kind;
  }
}

TEST(PathEnvironment, TakesTheTemporaryFolderWithoutItsTrailingSeparator) {
  // The root "C:\" must keep its separator, because "C:" alone means the current folder of that
  // drive. The second case has no separator to begin with, but GetTempPathW adds one, so it is
  // stripped as well.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"(C:\orvexa temp\)", R"(C:\orvexa temp)"},
      {R"(C:\orvexa temp)", R"(C:\orvexa temp)"},
      {R"(C:\Dätä\日本\)", R"(C:\Dätä\日本)"},
      {R"(C:\)", R"(C:\)"},
  };
  for (const auto& [tmp, expected] : cases) {
    // TMP is the first variable GetTempPathW looks at. The object ends with each pass, so the old
    // value is back before the next case.
    const ScopedVariable set(L"TMP", tmp);
    EXPECT_EQ(current_path_environment().temp, expected) << "TMP=" << tmp;
  }
}

TEST(PathEnvironment, TakesTheCurrentDirectoryInUtf8) {
  // The process id keeps test runs at the same time apart, and the letters outside ASCII would
  // show a wrong conversion to UTF-8.
  const std::string folder = current_path_environment().temp + "\\orvexa-cwd-ü日本-" +
                             std::to_string(::GetCurrentProcessId());
  const std::wstring wide_folder = platform::to_wide(folder).value();
  ASSERT_TRUE(::CreateDirectoryW(wide_folder.c_str(), nullptr)) << folder;
  const std::string before = current_path_environment().current_directory;
  ASSERT_TRUE(::SetCurrentDirectoryW(wide_folder.c_str()));
  const std::string inside = current_path_environment().current_directory;
  ::SetCurrentDirectoryW(platform::to_wide(before).value().c_str());
  ::RemoveDirectoryW(wide_folder.c_str());
  // Compared only after the old directory is set again and the test folder removed. That order
  // matters, as Windows does not remove a folder that is a process's current directory.
  EXPECT_EQ(inside, folder);
  EXPECT_TRUE(windows_path::is_absolute(before)) << before;
}

}  // namespace
}  // namespace orvexa::host
