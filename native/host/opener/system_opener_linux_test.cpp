/*
 * Runs the Linux opener and its launch helpers against real processes. The fixture puts a script
 * named xdg-open alone on PATH; the opener starts it, the script writes a record of how it was
 * started, and the test polls for that record because the opener does not wait for the program.
 * PATH belongs to the whole process, so whoever changes it must put it back, and these tests must
 * not run on several threads of one process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/opener/detached_launch.h"
#include "host/opener/system_opener.h"

namespace orvexa::host {
namespace {

namespace fs = std::filesystem;

// A folder with a stand-in xdg-open that writes down how it was started: its arguments, its
// session, its open descriptors, then "end". Only shell built-ins are used, since PATH points
// at this folder alone.
class FakeXdgOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side apart; clearing the folder first
    // removes what a crashed run with the same id may have left.
    folder_ = fs::temp_directory_path() /
              ("orvexa-opener-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "bin");
    const fs::path script = folder_ / "bin" / "xdg-open";
    // The record starts with the bare argument count, then has "arg ", "stat " and "fd " lines,
    // and closes with "end". The braces send all of it through one redirection, so the closing
    // line is written last and marks the record as complete.
    std::ofstream(script)
        << "#!/bin/sh\n"
           "out="
        << (folder_ / "called").string()
        << "\n"
           "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf 'arg %s\\n' \"$a\"; done\n"
           "  read -r stat < /proc/$$/stat; printf 'stat %s\\n' \"$stat\"\n"
           "  for f in /proc/$$/fd/*; do printf 'fd %s\\n' \"${f##*/}\"; done\n"
           "  printf 'end\\n'; } > \"$out\"\n";
    // A newly written file has no execute permission, and the search on PATH accepts executable
    // files only.
    fs::permissions(script, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Copied at once, because setenv may invalidate the pointer that getenv returned. A null
    // pointer must not reach std::string, so an unset PATH is kept as empty text.
    saved_path_ = path != nullptr ? path : "";
    ::setenv("PATH", (folder_ / "bin").c_str(), 1);
  }

  void TearDown() override {
    ::setenv("PATH", saved_path_.c_str(), 1);
    fs::remove_all(folder_);
  }

  // The stand-in's record, once it is complete; "" when it did not run within ten seconds.
  std::string wait_for_record() const {
    // A steady clock keeps the limit at ten seconds even if the system's time is changed
    // meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      // The file is opened anew on each round; until the script has created it, the stream fails
      // and the text stays empty, which counts as not finished.
      std::ifstream in(folder_ / "called");
      std::stringstream text;
      text << in.rdbuf();
      // A half-written record lacks the closing line and is read again on the next round.
      if (text.str().ends_with("end\n")) return text.str();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }

  // Gives the rest of each matching line in the record's order: with the prefix "arg ", the line
  // "arg /srv/a" yields "/srv/a".
  static std::vector<std::string> lines_starting(const std::string& record,
                                                 const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with(prefix)) found.push_back(line.substr(prefix.size()));
    }
    return found;
  }

  fs::path folder_;
  std::string saved_path_;
};

TEST_F(FakeXdgOpen, HandsTheAddressOverAsOneWordWithoutAShell) {
  // Holds a space, a semicolon, both kinds of command substitution, both quotes and an ampersand.
  // A shell would split or run parts of it; as a single argument it must come back unchanged.
  const std::string url = "https://example.com/a b;$(touch pwned)`touch pwned2`'\"&x=1";
  const OpenOutcome outcome = system_opener()->open_url(url);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  const std::string record = wait_for_record();
  ASSERT_FALSE(record.empty());
  // The first line is the script's argument count, so the spaces in the address did not make
  // further words.
  EXPECT_TRUE(record.starts_with("1\n")) << record;
  EXPECT_EQ(lines_starting(record, "arg "), std::vector<std::string>{url});
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(folder_ / "bin" / "pwned"));
}

TEST_F(FakeXdgOpen, StartsTheProgramDetachedWithNothingOfOursInherited) {
  // A descriptor without close-on-exec, as a toolkit might leave one.
  const int leaked = ::fcntl(STDERR_FILENO, F_DUPFD, 60);
  // F_DUPFD gives the lowest free number from 60 up, well clear of the descriptors 0 to 2 that the
  // program should have.
  ASSERT_GE(leaked, 60);
  const OpenOutcome outcome = system_opener()->open_url("https://example.com/");
  ::close(leaked);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  const std::string record = wait_for_record();
  ASSERT_FALSE(record.empty());

  // /proc/<pid>/stat: pid (name) state ppid pgrp session ...
  const std::vector<std::string> stat = lines_starting(record, "stat ");
  ASSERT_EQ(stat.size(), 1u);
  // The name in parentheses may itself hold spaces or a parenthesis, so the fields are counted
  // from the last one. For "12 (xdg-open) S 1 12 12", skipping that character and the space after
  // it leaves "S 1 12 12".
  std::istringstream fields(stat[0].substr(stat[0].rfind(')') + 2));
  std::string state;
  long parent = 0, group = 0, session = 0;
  fields >> state >> parent >> group >> session;
  // Detached means two things here: the program is not our direct child, so we need not reap it,
  // and it runs in another session, out of reach of our terminal's signals.
  EXPECT_NE(parent, static_cast<long>(::getpid()));
  EXPECT_NE(session, static_cast<long>(::getsid(0)));

  const std::vector<std::string> descriptors = lines_starting(record, "fd ");
  EXPECT_EQ(std::count(descriptors.begin(), descriptors.end(), std::to_string(leaked)), 0)
      << record;
  // The standard three must be open even though nothing else was passed on; a program that starts
  // without them could get one of these numbers for a file it opens.
  for (const char* standard : {"0", "1", "2"}) {
    EXPECT_EQ(std::count(descriptors.begin(), descriptors.end(), standard), 1) << standard;
  }
}

TEST_F(FakeXdgOpen, RevealsTheFolderThatHoldsAnExistingPath) {
  fs::create_directories(folder_ / "docs" / "inner");
  std::ofstream(folder_ / "docs" / "report.txt") << "x";
  const std::string file = (folder_ / "docs" / "report.txt").string();
  ASSERT_TRUE(system_opener()->reveal_item_in_dir(file).ok());
  EXPECT_EQ(lines_starting(wait_for_record(), "arg "),
            std::vector<std::string>{(folder_ / "docs").string()});

  // Without this, the next wait would find the finished record of the first call and return it at
  // once.
  fs::remove(folder_ / "called");
  // With its trailing slash the path has no file name of its own. Taking the parent just once
  // would give "docs/inner"; the expected folder is "docs", the same as without the slash.
  const std::string folder_with_slash = (folder_ / "docs" / "inner").string() + "/";
  ASSERT_TRUE(system_opener()->reveal_item_in_dir(folder_with_slash).ok());
  EXPECT_EQ(lines_starting(wait_for_record(), "arg "),
            std::vector<std::string>{(folder_ / "docs").string()});
}

TEST_F(FakeXdgOpen, RefusesWhatItCannotHandOverSafely) {
  const auto opener = system_opener();
  struct Case {
    std::string what;
    OpenOutcome outcome;
    std::string message_start;
  };
  // The four calls run while this array is being filled, so all of them are over before the first
  // check.
  const Case cases[] = {
      {"address read as an option", opener->open_url("--help"), "Cannot open --help"},
      {"empty address", opener->open_url(""), "Cannot open "},
      {"relative path", opener->open_path("docs/report.txt"), "Not an absolute path"},
      {"missing path", opener->reveal_item_in_dir((folder_ / "nothing").string()), "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.outcome.ok());
    EXPECT_TRUE(c.outcome.error().starts_with(c.message_start)) << c.outcome.error();
  }
  // Launches are not waited for, so a program started by mistake would leave its record only after
  // a moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(folder_ / "called"));

  ::setenv("PATH", (folder_ / "missing").c_str(), 1);
  // The opener made earlier still notices the new PATH, because it searches for xdg-open on each
  // request.
  const OpenOutcome without = opener->open_url("https://example.com/");
  ASSERT_FALSE(without.ok());
  EXPECT_EQ(without.error(), "Cannot open https://example.com/: xdg-open was not found");
}

TEST(DetachedLaunch, ReportsAProgramThatCannotBeExecuted) {
  // The full path skips the search on PATH, so the failure comes from the attempt to execute and
  // must still reach the caller, although a started program is not waited for.
  const OpenOutcome missing = launch_detached("/nonexistent/orvexa-program", {"x"});
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos)
      << missing.error();

  const fs::path plain =
      fs::temp_directory_path() / ("orvexa-not-executable-" + std::to_string(::getpid()));
  std::ofstream(plain) << "not a program";
  fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
  const OpenOutcome refused = launch_detached(plain.string(), {});
  fs::remove(plain);
  ASSERT_FALSE(refused.ok());
  // The launch must fail for every user, but the wording of the reason is checked only when not
  // running as root.
  if (::geteuid() != 0) {
    EXPECT_NE(refused.error().find("Permission denied"), std::string::npos) << refused.error();
  }
}

TEST(DetachedLaunch, FindsOnlyExecutableFilesInAbsolutePathEntries) {
  const char* saved = std::getenv("PATH");
  const std::string saved_path = saved != nullptr ? saved : "";
  ::setenv("PATH", "relative:/nonexistent::/bin", 1);
  // The entries before "/bin" are relative, missing and empty, and none of them may supply the
  // program.
  EXPECT_EQ(find_program_on_path("sh"), "/bin/sh");
  EXPECT_EQ(find_program_on_path("orvexa-no-such-program"), "");
  ::setenv("PATH", "/etc", 1);
  // "/etc/passwd" exists but is not executable, so being present is not enough.
  EXPECT_EQ(find_program_on_path("passwd"), "");
  ::setenv("PATH", saved_path.c_str(), 1);
}

}  // namespace
}  // namespace orvexa::host
