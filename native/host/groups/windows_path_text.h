#pragma once

#include <string>
#include <string_view>
#include <vector>

// Windows path texts, worked on as text alone: nothing here touches the file system. Both "\"
// and "/" separate components; results use "\". A path may start with a root: a drive ("C:",
// drive-relative, or "C:\"), a UNC share ("\\server\share\") or a lone separator. The results
// follow Node's path.win32, except that dirname never keeps a trailing separator after its root
// and that a drive-relative path on another drive than the current directory's resolves from
// that drive's root.
namespace orvexa::host::windows_path {

inline constexpr char separator = '\\';

// The last component, trailing separators ignored, a drive prefix never part of it; `suffix` is
// cut off when the name ends with it (case as written) and is longer than it.
// "C:\a\b.txt" -> "b.txt", "C:foo" -> "foo", "C:\" -> "".
std::string basename(std::string_view path, std::string_view suffix = {});

// Everything before the last component, or the root alone. "C:\a\b\" -> "C:\a",
// "C:\a" -> "C:\", "C:a" -> "C:", "\\server\share\a" -> "\\server\share\", "a" -> ".".
std::string dirname(std::string_view path);

// The last component's extension with its dot: "a.tar.gz" -> ".gz", ".profile" -> "", "a." -> ".".
std::string extname(std::string_view path);

// Starts with a separator, or with a drive and a separator: "\a", "C:\a", "\\server\share";
// not "C:a".
bool is_absolute(std::string_view path);

// Collapses repeated separators, "." and "..", writes every separator as "\" and keeps a
// trailing one; "" -> ".". A relative path never comes out as one that names a drive or ends
// in a stream name: "a\..\C:\x" -> ".\C:\x".
std::string normalize(std::string_view path);

// Joins the non-empty parts with "\" and normalizes; no parts -> ".". A first part with exactly
// two leading separators keeps its UNC root: ("//server", "share") -> "\\server\share\".
std::string join(const std::vector<std::string>& parts);

// An absolute path: the parts from the right up to the last one that is absolute and names its
// drive or share, on top of `current_directory` where that is still missing; normalized and
// without trailing separator except after a root.
std::string resolve(const std::vector<std::string>& parts, std::string_view current_directory);

// `path` without separators at its end, its root left whole: "C:\Temp\" -> "C:\Temp",
// "C:\" -> "C:\".
std::string without_trailing_separators(std::string_view path);

}  // namespace orvexa::host::windows_path
