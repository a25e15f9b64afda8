#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/executable_directory.h"
#include "platform/system_message.h"
#include "platform/test_environment_win.h"

namespace orvexa::platform {
namespace {

TEST(SystemMessage, IsTheSystemsTextWithoutTheTrailingLineBreak) {
  for (const DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT}) {
    const std::string message = system_message(static_cast<int>(code));
    EXPECT_EQ(message, test::format_message_text(code));
    ASSERT_FALSE(message.empty());
    EXPECT_NE(message.back(), '\n');
    EXPECT_NE(message.back(), '\r');
  }
}

TEST(SystemMessage, CodeWithoutATextGetsAFixedOneAndKeepsTheLastError) {
  ::SetLastError(ERROR_FILE_EXISTS);
  EXPECT_EQ(system_message(0x2BADBEEF), "Unknown error " + std::to_string(0x2BADBEEF));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
}

TEST(ExecutableDirectory, IsTheFolderThatHoldsTheRunningProgram) {
  auto directory = executable_directory();
  ASSERT_TRUE(directory.ok()) << directory.error().description;
  const std::string& folder = directory.value();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '\\');
  EXPECT_NE(::GetFileAttributesA((folder + "\\platform_tests.exe").c_str()),
            INVALID_FILE_ATTRIBUTES)
      << folder;
}

}  // namespace
}  // namespace orvexa::platform
