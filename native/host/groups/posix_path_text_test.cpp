/*
 * Checks the POSIX path functions against fixed texts. One table sends each path through basename,
 * dirname, extname and normalize, so a row shows how the four treat the same input. The second
 * test covers what needs more than one argument, namely join, resolve and the suffix of basename,
 * and also is_absolute.
 */
#include "host/groups/posix_path_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvexa::host::posix_path {
namespace {

TEST(PosixPathText, SplitsAndFoldsPathTexts) {
  struct Case {
    std::string path;
    std::string basename;
    std::string dirname;
    std::string extname;
    std::string normalized;
  };
  const std::vector<Case> cases = {
      {"/home/ana/notes.txt", "notes.txt", "/home/ana", ".txt", "/home/ana/notes.txt"},
      {"/home/ana/", "ana", "/home", "", "/home/ana/"},
      {"/home//ana///", "ana", "/home", "", "/home/ana/"},
      {"/a", "a", "/", "", "/a"},
      {"/", "", "/", "", "/"},
      {"//", "", "/", "", "/"},
      {"", "", ".", "", "."},
      {"file", "file", ".", "", "file"},
      {"dir/file.tar.gz", "file.tar.gz", "dir", ".gz", "dir/file.tar.gz"},
      {".profile", ".profile", ".", "", ".profile"},
      {"name.", "name.", ".", ".", "name."},
      {"..", "..", ".", "", ".."},
      {"./a/./b/.", ".", "./a/./b", "", "a/b"},
      {"a/../..", "..", "a/..", "", ".."},
      {"a/..", "..", "a", "", "."},
      {"a/../", "..", "a", "", "./"},
      {"/../../etc", "etc", "/../..", "", "/etc"},
      {"/a/b/../../../c/", "c", "/a/b/../../..", "", "/c/"},
  };
  for (const Case& c : cases) {
    // Names the path in a failure message, since the checks below are the same lines for each row.
    SCOPED_TRACE("path \"" + c.path + "\"");
    EXPECT_EQ(basename(c.path), c.basename);
    EXPECT_EQ(dirname(c.path), c.dirname);
    EXPECT_EQ(extname(c.path), c.extname);
    EXPECT_EQ(normalize(c.path), c.normalized);
  }
}

TEST(PosixPathText, JoinsAndResolvesParts) {
  EXPECT_EQ(join({}), ".");
  EXPECT_EQ(join({"", ""}), ".");
  EXPECT_EQ(join({"/usr", "local/", "../share", "icons"}), "/usr/share/icons");
  // In join a later leading slash does not restart the path: "a//b" is folded to "a/b".
  EXPECT_EQ(join({"a", "/b"}), "a/b");
  EXPECT_EQ(join({"a", "b/"}), "a/b/");

  // Three components deep, so the five ".." below climb past the root and the two left over are
  // dropped.
  const std::string here = "/home/ana/work";
  EXPECT_EQ(resolve({}, here), here);
  EXPECT_EQ(resolve({"notes.txt"}, here), "/home/ana/work/notes.txt");
  EXPECT_EQ(resolve({"/etc", "x", "/var", "log/"}, here), "/var/log");
  EXPECT_EQ(resolve({"../../../../.."}, here), "/");
  EXPECT_EQ(resolve({"a", "", "b"}, here), "/home/ana/work/a/b");

  EXPECT_EQ(basename("/srv/page.html", ".html"), "page");
  // Here the suffix is the whole name, and cutting it would leave nothing.
  EXPECT_EQ(basename("/srv/.html", ".html"), ".html");
  EXPECT_EQ(basename("/srv/page.html/", "html"), "page.");
  EXPECT_TRUE(is_absolute("/x"));
  EXPECT_FALSE(is_absolute("x/y"));
  EXPECT_FALSE(is_absolute(""));
}

}  // namespace
}  // namespace orvexa::host::posix_path
