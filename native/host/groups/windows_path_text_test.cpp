#include "host/groups/windows_path_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvexa::host::windows_path {
namespace {

// Expected texts are those of Node's path.win32, except where noted.
TEST(WindowsPathText, SplitsAndFoldsDrivesSharesAndBothSeparators) {
  struct Case {
    std::string path;
    std::string basename;
    std::string dirname;
    std::string extname;
    std::string normalized;
    bool absolute;
  };
  const std::vector<Case> cases = {
      {R"(C:\Users\ana\notes.txt)", "notes.txt", R"(C:\Users\ana)", ".txt",
       R"(C:\Users\ana\notes.txt)", true},
      {"C:/Users/ana/", "ana", "C:/Users", "", R"(C:\Users\ana\)", true},
      // Node's dirname keeps one separator here: "C:\a\".
      {R"(C:\a\\b\\)", "b", R"(C:\a)", "", R"(C:\a\b\)", true},
      {R"(C:\)", "", R"(C:\)", "", R"(C:\)", true},
      {"C:", "", "C:", "", "C:.", false},
      {"C:notes.txt", "notes.txt", "C:", ".txt", "C:notes.txt", false},
      {R"(c:\A.TXT)", "A.TXT", R"(c:\)", ".TXT", R"(c:\A.TXT)", true},
      {R"(\\server\share)", "share", R"(\\server\share)", "", R"(\\server\share\)", true},
      {R"(\\server\share\dir\file.md)", "file.md", R"(\\server\share\dir)", ".md",
       R"(\\server\share\dir\file.md)", true},
      {"//server/share/x/", "x", "//server/share/", "", R"(\\server\share\x\)", true},
      {R"(\\server)", "server", R"(\)", "", R"(\server)", true},
      {R"(\)", "", R"(\)", "", R"(\)", true},
      {"/", "", "/", "", R"(\)", true},
      {"", "", ".", "", ".", false},
      {R"(dir/sub\file.tar.gz)", "file.tar.gz", "dir/sub", ".gz", R"(dir\sub\file.tar.gz)", false},
      {".profile", ".profile", ".", "", ".profile", false},
      {"name.", "name.", ".", ".", "name.", false},
      {"..", "..", ".", "", "..", false},
      {R"(a\..\..)", "..", R"(a\..)", "", "..", false},
      {R"(C:\..\..\Windows)", "Windows", R"(C:\..\..)", "", R"(C:\Windows)", true},
      {R"(.\a\.\b\.)", ".", R"(.\a\.\b)", "", R"(a\b)", false},
      {R"(a\..\C:\x)", "x", R"(a\..\C:)", "", R"(.\C:\x)", false},
      {"report:", "report:", ".", "", R"(.\report:)", false},
      {R"(C:\a b\ü.txt)", "ü.txt", R"(C:\a b)", ".txt", R"(C:\a b\ü.txt)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    EXPECT_EQ(basename(c.path), c.basename);
    EXPECT_EQ(dirname(c.path), c.dirname);
    EXPECT_EQ(extname(c.path), c.extname);
    EXPECT_EQ(normalize(c.path), c.normalized);
    EXPECT_EQ(is_absolute(c.path), c.absolute);
  }
}

TEST(WindowsPathText, CutsASuffixOnlyFromALongerName) {
  struct Case {
    std::string path;
    std::string suffix;
    std::string basename;
  };
  const std::vector<Case> cases = {
      {R"(C:\srv\page.html)", ".html", "page"},  {R"(C:\srv\.html)", ".html", ".html"},
      {R"(C:\srv\page.html\)", "html", "page."}, {R"(C:\x\a.HTML)", ".html", "a.HTML"},
      {"C:page.html", ".html", "page"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(basename(c.path, c.suffix), c.basename) << c.path << " without " << c.suffix;
  }
}

struct PartsCase {
  std::vector<std::string> parts;
  std::string expected;
};

std::string listed(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += "\"" + part + "\" ";
  return text;
}

TEST(WindowsPathText, JoinsPartsAndKeepsAnIntendedShareRoot) {
  const std::vector<PartsCase> cases = {
      {{}, "."},
      {{"", ""}, "."},
      {{R"(C:\Users)", "ana/", R"(..\bob)", "docs"}, R"(C:\Users\bob\docs)"},
      {{"//server", "share"}, R"(\\server\share\)"},
      {{"//server", "share", "x"}, R"(\\server\share\x)"},
      {{R"(\\)", "x"}, R"(\x)"},
      {{"///server", "share"}, R"(\server\share)"},
      {{"C:", "x"}, R"(C:\x)"},
      {{"a", R"(C:\b)"}, R"(.\a\C:\b)"},
      {{"a", R"(b\)"}, R"(a\b\)"},
  };
  for (const PartsCase& c : cases) EXPECT_EQ(join(c.parts), c.expected) << listed(c.parts);
}

TEST(WindowsPathText, ResolvesAgainstTheCurrentDirectoryAndEachDrive) {
  const std::string here = R"(C:\Users\ana\work)";
  const std::vector<PartsCase> cases = {
      {{}, R"(C:\Users\ana\work)"},
      {{"notes.txt"}, R"(C:\Users\ana\work\notes.txt)"},
      {{R"(C:\etc)", "x", R"(D:\var)", "log/"}, R"(D:\var\log)"},
      {{R"(..\..\..\..\..)"}, R"(C:\)"},
      {{"a", "", "b"}, R"(C:\Users\ana\work\a\b)"},
      {{R"(\x)"}, R"(C:\x)"},
      {{"D:x"}, R"(D:\x)"},
      {{"c:x"}, R"(c:\Users\ana\work\x)"},
      {{R"(D:\a)", "C:x"}, R"(C:\Users\ana\work\x)"},
      {{"//server/share", "a"}, R"(\\server\share\a)"},
      {{"//server/share"}, R"(\\server\share\)"},
      {{"D:", "b"}, R"(D:\b)"},
      {{R"(C:\a)", R"(\b)"}, R"(C:\b)"},
      {{R"(D:\a)", R"(\b)", "c"}, R"(D:\b\c)"},
      {{R"(C:\a\)"}, R"(C:\a)"},
  };
  for (const PartsCase& c : cases) EXPECT_EQ(resolve(c.parts, here), c.expected) << listed(c.parts);

  // From a share, a drive-relative path starts at its drive's root (Node leaves it relative).
  EXPECT_EQ(resolve({"D:x"}, R"(\\server\share\dir)"), R"(D:\x)");
  EXPECT_EQ(resolve({"x"}, R"(\\server\share\dir)"), R"(\\server\share\dir\x)");
}

TEST(WindowsPathText, DropsTrailingSeparatorsButNotTheRoot) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"(C:\Temp\)", R"(C:\Temp)"},
      {R"(C:\Temp\\/)", R"(C:\Temp)"},
      {R"(C:\)", R"(C:\)"},
      {"C:", "C:"},
      {R"(\\server\share\)", R"(\\server\share\)"},
      {R"(\\server\share\dir\\)", R"(\\server\share\dir)"},
      {"/", "/"},
      {R"(a\)", "a"},
      {"", ""},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(without_trailing_separators(path), expected) << path;
  }
}

}  // namespace
}  // namespace orvexa::host::windows_path
