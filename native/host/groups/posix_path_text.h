#pragma once

#include <string>
#include <string_view>
#include <vector>

// POSIX path texts, worked on as text alone: nothing here touches the file system. The
// results follow the path functions page scripts commonly know (Node's path.posix), except
// that dirname never keeps a trailing slash.
namespace orvexa::host::posix_path {

inline constexpr char separator = '/';

// The last component, trailing slashes ignored; `suffix` is cut off when the name ends with
// it and is longer than it. "/a/b.txt" -> "b.txt", "/" -> "".
std::string basename(std::string_view path, std::string_view suffix = {});

// Everything before the last component. "/a/b/" -> "/a", "a" -> ".", "/a" -> "/".
std::string dirname(std::string_view path);

// The last component's extension with its dot: "a.tar.gz" -> ".gz", ".profile" -> "", "a." -> ".".
std::string extname(std::string_view path);

bool is_absolute(std::string_view path);

// Collapses repeated slashes, "." and "..", keeping a trailing slash. "" -> ".".
std::string normalize(std::string_view path);

// Joins the non-empty parts with "/" and normalizes; no parts -> ".".
std::string join(const std::vector<std::string>& parts);

// An absolute path: the parts from the right up to the last absolute one, on top of
// `current_directory` when none is absolute, normalized and without trailing slash.
std::string resolve(const std::vector<std::string>& parts, std::string_view current_directory);

}  // namespace orvexa::host::posix_path
