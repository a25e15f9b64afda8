/*
 * Checks what the Windows opener hands to the shell, without opening anything. A RecordingShell
 * supplies the two shell calls, copies what each is given and answers as the test has set it; some
 * tests go through the plug-in and its URL scope, the others call the opener directly. Path tests
 * use real files, because the opener refuses a path that does not exist before it gets to the
 * shell. The recorder has to outlive the opener built on it.
 */
#include "host/opener/system_opener_win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/application_origin.h"
#include "host/opener/opener_plugin.h"
#include "host/call/recording_responder.h"
#include "platform/test_environment_win.h"
#include "platform/wide_text_win.h"

namespace orvexa::host {
namespace {

namespace fs = std::filesystem;

// What one ShellExecuteExW call was given.
struct ExecuteCall {
  DWORD size = 0;
  ULONG mask = 0;
  HWND window = nullptr;
  // Held as copies, since the texts the shell is pointed to need only last for the duration of the
  // call.
  std::wstring verb;
  std::wstring file;
  // For this and the next two only the presence of a pointer is kept; the tests expect none, so
  // the contents do not matter.
  bool has_parameters = false;
  bool has_directory = false;
  bool has_class = false;
  int show = 0;
};

// What one SHOpenFolderAndSelectItems call was given; the item list read back as a path.
struct SelectCall {
  // Empty when the item list cannot be turned back into a path.
  std::wstring item;
  UINT count = 0;
  bool has_children = false;
  DWORD flags = 0;
};

// Shell calls that write down what they are given instead of reaching the system, and answer
// as told.
struct RecordingShell {
  std::vector<ExecuteCall> executed;
  std::vector<SelectCall> selected;
  // Zero lets requests succeed; another value makes them fail with it as the last error. It is
  // read at each call, so a test may set it after building the opener.
  DWORD execute_error = 0;
  HRESULT select_result = S_OK;

  // Both functions hold a pointer to this object, so it must be neither moved nor destroyed while
  // an opener uses them.
  ShellCalls calls() {
    return {
        [this](SHELLEXECUTEINFOW* info) {
          // The values stand in the order of ExecuteCall's fields and must follow it if that
          // changes. A null text is recorded as empty, because a wstring cannot be built from a
          // null pointer.
          executed.push_back({info->cbSize, info->fMask, info->hwnd,
                              info->lpVerb ? info->lpVerb : L"", info->lpFile ? info->lpFile : L"",
                              info->lpParameters != nullptr, info->lpDirectory != nullptr,
                              info->lpClass != nullptr, info->nShow});
          // The error is set directly before the return, as the opener asks for the last error
          // straight after the call and anything in between could overwrite it.
          if (execute_error == 0) return TRUE;
          ::SetLastError(execute_error);
          return FALSE;
        },
        [this](PCIDLIST_ABSOLUTE item, UINT count, PCUITEMID_CHILD_ARRAY children, DWORD flags) {
          // Longer than MAX_PATH, so that deep temporary folders fit, and zeroed, so that a failed
          // conversion reads as empty text.
          wchar_t path[MAX_PATH * 4] = {};
          ::SHGetPathFromIDListEx(item, path, static_cast<DWORD>(std::size(path)), GPFIDL_DEFAULT);
          selected.push_back({path, count, children != nullptr, flags});
          return select_result;
        }};
  }
};

// For test texts that are valid UTF-8; the result is taken without a check.
std::wstring wide(const std::string& text) { return platform::to_wide(text).value(); }

// The one way a text may reach the shell: as the file of an "open" request, with no parameters,
// no folder, no class, no window and no error dialogs, returning once handed over.
void expect_single_open_request(const RecordingShell& shell, const std::string& file) {
  // A failed ASSERT leaves only this helper, and the calling test carries on. It is needed here
  // because the next line reads the first entry.
  ASSERT_EQ(shell.executed.size(), 1u);
  const ExecuteCall& call = shell.executed[0];
  EXPECT_EQ(call.size, sizeof(SHELLEXECUTEINFOW));
  // Compared as a whole, so an additional flag fails the test just as a missing one does.
  EXPECT_EQ(call.mask, static_cast<ULONG>(SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC));
  EXPECT_EQ(call.verb, L"open");
  EXPECT_EQ(call.file, wide(file));
  EXPECT_FALSE(call.has_parameters);
  EXPECT_FALSE(call.has_directory);
  EXPECT_FALSE(call.has_class);
  EXPECT_EQ(call.window, nullptr);
  EXPECT_EQ(call.show, SW_SHOWNORMAL);
}

TEST(ShellOpener, HandsAnAllowedUrlToTheShellAsOneFileArgument) {
  // Quotes, ampersands, percent signs, carets, spaces and letters outside ASCII all have to arrive
  // as written: "%PATH%" is not expanded and "100%25" is not decoded to "100%".
  const std::vector<std::string> allowed = {
      "https://example.com/a b?q=\"x\"&r=100%25^2#top",
      "http://example.com/\" & calc.exe & \"",
      "https://example.com/%PATH%/^&^|",
      "https://bücher.example/日本?q=ü",
      "mailto:ana@example.com?subject=Hi there&body=\"a & b\"",
      "tel:+49 30 123",
  };
  PermissionTable table;
  table.opener_url_scope.allow = {"mailto:*", "tel:*", "http://*", "https://*"};
  for (const std::string& url : allowed) {
    SCOPED_TRACE(url);
    RecordingShell shell;
    const Plugin plugin = opener_plugin(shell_opener(shell.calls()));
    RecordingResponder responder;
    // Building the arguments with the JSON library escapes the quotes and backslashes in these
    // addresses, which pasting the text between quotes would not.
    const HostCall call{"plugin:opener|open_url", nlohmann::json{{"url", url}}.dump(),
                        std::string(application_origin) + "/", "main", "main"};
    ASSERT_TRUE(plugin.handle("open_url", call, {}, table, responder));
    ASSERT_EQ(responder.answers.size(), 1u);
    EXPECT_TRUE(responder.answers[0].resolved) << responder.answers[0].json;
    expect_single_open_request(shell, url);
    EXPECT_TRUE(shell.selected.empty());
  }

  // None of these begins with an allowed prefix. They are things the shell itself could open, so
  // it is the scope in the plug-in that has to stop them, before the recorder sees a request.
  for (const std::string url : {"file:///C:/Windows/win.ini", "ms-settings:privacy", "C:\\x.exe"}) {
    RecordingShell shell;
    const Plugin plugin = opener_plugin(shell_opener(shell.calls()));
    RecordingResponder responder;
    const HostCall call{"plugin:opener|open_url", nlohmann::json{{"url", url}}.dump(),
                        std::string(application_origin) + "/", "main", "main"};
    ASSERT_TRUE(plugin.handle("open_url", call, {}, table, responder));
    ASSERT_EQ(responder.answers.size(), 1u);
    EXPECT_FALSE(responder.answers[0].resolved);
    EXPECT_EQ(nlohmann::json::parse(responder.answers[0].json), "Not allowed to open url " + url);
    EXPECT_TRUE(shell.executed.empty()) << url;
  }
}

TEST(ShellOpener, RefusesOptionLikeTextsAndPassesOnTheShellsFailure) {
  RecordingShell shell;
  const auto opener = shell_opener(shell.calls());
  // These go to the opener directly, past any scope, so the refusal is its own. The second holds a
  // proper address but starts with a dash, and the empty text gives "Cannot open : not a URL or
  // absolute path".
  for (const std::string url : {"-help", "--new-window https://example.com/", ""}) {
    const OpenOutcome outcome = opener->open_url(url);
    ASSERT_FALSE(outcome.ok()) << url;
    EXPECT_EQ(outcome.error(), "Cannot open " + url + ": not a URL or absolute path");
  }
  EXPECT_TRUE(shell.executed.empty());

  // ERROR_NO_ASSOCIATION is the system's code for a file type or address without a program to open
  // it.
  shell.execute_error = ERROR_NO_ASSOCIATION;
  const OpenOutcome failed = opener->open_url("mailto:ana@example.com");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "Cannot open mailto:ana@example.com: " +
                                platform::test::format_message_text(ERROR_NO_ASSOCIATION));
  // The failed request was still handed over once and in the usual form; the count of one also
  // shows there was no second attempt.
  expect_single_open_request(shell, "mailto:ana@example.com");
}

// A file name that a command interpreter would split or expand; Windows forbids '"' in names.
constexpr const char* kFileName = "report & 'ü' 100% ^日本 (1).txt";

// A folder of its own below the temporary folder, holding such a file.
class ShellOpenerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The space and the "ü" in the folder's name take every path through the conversion between
    // UTF-8 and wide text. The tests of one process share this name, so each clears the folder
    // first.
    folder_ = fs::temp_directory_path() /
              fs::path(wide("orvexa-opener ü " + std::to_string(::GetCurrentProcessId())));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "docs" / "inner");
    // Converted to wide text explicitly, because a path built from narrow text on Windows is read
    // in the active code page and not as UTF-8.
    std::ofstream(folder_ / "docs" / fs::path(wide(kFileName))) << "x";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The opener takes UTF-8, while path::string() would give the code page's bytes and could fail
  // on the Japanese letters.
  std::string utf8(const fs::path& path) const { return platform::to_utf8(path.wstring()); }

  fs::path folder_;
};

TEST_F(ShellOpenerFiles, OpensAnExistingPathWithItsSeparatorsNormalized) {
  RecordingShell shell;
  const auto opener = shell_opener(shell.calls());
  const fs::path file = folder_ / "docs" / fs::path(wide(kFileName));
  std::string written = utf8(file);
  // Replacing single bytes is sound in UTF-8, where the bytes of a longer character are never
  // equal to a backslash.
  for (char& c : written) {
    if (c == '\\') c = '/';
  }
  const OpenOutcome opened = opener->open_path(written);
  ASSERT_TRUE(opened.ok()) << opened.error();
  // The request must carry the backslash form again, although the opener was given forward
  // slashes.
  expect_single_open_request(shell, utf8(file));
}

TEST_F(ShellOpenerFiles, SelectsTheRevealedItemInItsFolder) {
  const fs::path file = folder_ / "docs" / fs::path(wide(kFileName));
  const fs::path inner = folder_ / "docs" / "inner";
  struct Case {
    std::string path;
    fs::path item;
  };
  // The last two differ from the item only in spelling: a trailing backslash, and a detour through
  // "..". Both must select "inner" itself, not something within it.
  const Case cases[] = {
      {utf8(file), file},
      {utf8(inner) + "\\", inner},
      {utf8(folder_ / "docs" / ".." / "docs" / "inner"), inner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    RecordingShell shell;
    const OpenOutcome revealed = shell_opener(shell.calls())->reveal_item_in_dir(c.path);
    ASSERT_TRUE(revealed.ok()) << revealed.error();
    ASSERT_EQ(shell.selected.size(), 1u);
    EXPECT_EQ(shell.selected[0].item, c.item.wstring());
    // The item is named by the list alone; a count or children here would make the shell take that
    // list as the folder to open.
    EXPECT_EQ(shell.selected[0].count, 0u);
    EXPECT_FALSE(shell.selected[0].has_children);
    EXPECT_EQ(shell.selected[0].flags, 0u);
    EXPECT_TRUE(shell.executed.empty());
  }
}

TEST_F(ShellOpenerFiles, RefusesMissingAndRelativePathsBeforeTheShell) {
  RecordingShell shell;
  const auto opener = shell_opener(shell.calls());
  const std::string missing = utf8(folder_ / "nothing.txt");
  struct Case {
    std::string what;
    OpenOutcome outcome;
    std::string message;
  };
  // The calls are made as the array is filled. "C:docs" names a drive but no root, so it depends
  // on that drive's current folder and counts as relative.
  const Case cases[] = {
      {"reveal a missing file", opener->reveal_item_in_dir(missing), "No such file: " + missing},
      {"open a missing file", opener->open_path(missing), "No such file: " + missing},
      {"reveal a relative path", opener->reveal_item_in_dir("docs\\inner"),
       "Not an absolute path: docs\\inner"},
      {"open a drive-relative path", opener->open_path("C:docs"), "Not an absolute path: C:docs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.outcome.ok());
    EXPECT_EQ(c.outcome.error(), c.message);
  }
  // Checked before the next call, which does reach the shell and adds an entry to `selected`.
  EXPECT_TRUE(shell.executed.empty());
  EXPECT_TRUE(shell.selected.empty());

  // The path exists, so the opener gets through its own checks and the failure is the shell's.
  shell.select_result = E_ACCESSDENIED;
  const std::string inner = utf8(folder_ / "docs" / "inner");
  const OpenOutcome denied = opener->reveal_item_in_dir(inner);
  ASSERT_FALSE(denied.ok());
  // The HRESULT is negative as a signed number; the cast keeps its bits for a function that takes
  // the code unsigned.
  EXPECT_EQ(denied.error(),
            "Cannot reveal " + inner + ": " +
                platform::test::format_message_text(static_cast<DWORD>(E_ACCESSDENIED)));
}

}  // namespace
}  // namespace orvexa::host
