#include "host/groups/windows_path_text.h"

#include <algorithm>

namespace orvexa::host::windows_path {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool starts_with_drive(std::string_view path) {
  return path.size() >= 2 && is_drive_letter(path[0]) && path[1] == ':';
}

std::size_t find_separator(std::string_view path, std::size_t from) {
  while (from < path.size() && !is_separator(path[from])) ++from;
  return from;
}

std::size_t skip_separators(std::string_view path, std::size_t from) {
  while (from < path.size() && is_separator(path[from])) ++from;
  return from;
}

std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

// How a path begins. `length` counts the root's characters: the separator after a drive is part
// of it, the one after a UNC share is not.
struct Root {
  std::string device;  // "C:" as written, or "\\server\share" with "\"; "" when there is none
  std::size_t length = 0;
  bool absolute = false;
  bool unc = false;
};

Root parse_root(std::string_view path) {
  Root root;
  if (path.empty()) return root;
  if (is_separator(path[0])) {
    root.absolute = true;
    root.length = 1;
    // Two separators, a server name, separators and a share name make a UNC root; "\\server"
    // alone is a path below the current drive's root.
    if (path.size() < 2 || !is_separator(path[1])) return root;
    const std::size_t server_end = find_separator(path, 2);
    if (server_end == 2 || server_end == path.size()) return root;
    const std::size_t share_start = skip_separators(path, server_end);
    if (share_start == path.size()) return root;
    const std::size_t share_end = find_separator(path, share_start);
    root.device = "\\\\" + std::string(path.substr(2, server_end - 2)) + "\\" +
                  std::string(path.substr(share_start, share_end - share_start));
    root.length = share_end;
    root.unc = true;
    return root;
  }
  if (starts_with_drive(path)) {
    root.device = std::string(path.substr(0, 2));
    root.length = 2;
    if (path.size() > 2 && is_separator(path[2])) {
      root.absolute = true;
      root.length = 3;
    }
  }
  return root;
}

// The root's characters together with the separator that ends a UNC root, when written.
std::size_t whole_root_length(const Root& root, std::string_view path) {
  return root.unc && root.length < path.size() ? root.length + 1 : root.length;
}

// The components without "" and ".", with ".." folded into what precedes it; above the root
// ".." is dropped, in a relative path it is kept. Joined with "\".
std::string fold_components(std::string_view path, bool allow_above_root) {
  std::vector<std::string_view> kept;
  std::size_t begin = 0;
  while (begin < path.size()) {
    const std::size_t end = find_separator(path, begin);
    const std::string_view part = path.substr(begin, end - begin);
    begin = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (allow_above_root) {
        kept.push_back(part);
      }
      continue;
    }
    kept.push_back(part);
  }
  std::string joined;
  for (const std::string_view part : kept) {
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

// A relative path that, once folded, would start with a drive ("a\..\C:\x") or holds a colon
// before a separator or at its end (a stream or device name, "CON:") has to stay relative: it
// gets ".\" in front.
bool needs_current_folder_prefix(std::string_view path, std::string_view folded) {
  if (path.find(':') == npos) return false;
  if (starts_with_drive(folded)) return true;
  for (std::size_t colon = path.find(':'); colon != npos; colon = path.find(':', colon + 1)) {
    if (colon + 1 == path.size() || is_separator(path[colon + 1])) return true;
  }
  return false;
}

}  // namespace

std::string basename(std::string_view path, std::string_view suffix) {
  const std::size_t start = starts_with_drive(path) ? 2 : 0;
  std::size_t end = path.size();
  while (end > start && is_separator(path[end - 1])) --end;
  std::size_t begin = end;
  while (begin > start && !is_separator(path[begin - 1])) --begin;
  std::string_view name = path.substr(begin, end - begin);
  if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix)) {
    name.remove_suffix(suffix.size());
  }
  return std::string(name);
}

std::string dirname(std::string_view path) {
  if (path.empty()) return ".";
  const Root root = parse_root(path);
  if (root.unc && root.length == path.size()) return std::string(path);
  const std::size_t root_end = whole_root_length(root, path);
  std::size_t end = path.size();
  while (end > root_end && is_separator(path[end - 1])) --end;
  while (end > root_end && !is_separator(path[end - 1])) --end;
  if (end <= root_end) return root_end == 0 ? "." : std::string(path.substr(0, root_end));
  return without_trailing_separators(path.substr(0, end));
}

std::string extname(std::string_view path) {
  const std::string name = basename(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || name == "..") return "";
  return name.substr(dot);
}

bool is_absolute(std::string_view path) {
  if (path.empty()) return false;
  return is_separator(path[0]) ||
         (starts_with_drive(path) && path.size() > 2 && is_separator(path[2]));
}

std::string normalize(std::string_view path) {
  if (path.empty()) return ".";
  if (path.size() == 1)
    return is_separator(path[0]) ? std::string(1, separator) : std::string(path);
  const Root root = parse_root(path);
  if (root.unc && root.length == path.size()) return root.device + separator;
  std::string tail = fold_components(path.substr(root.length), !root.absolute);
  if (tail.empty() && !root.absolute) tail = ".";
  if (!tail.empty() && is_separator(path.back())) tail += separator;
  if (!root.absolute && root.device.empty() && needs_current_folder_prefix(path, tail)) {
    return std::string(".") + separator + tail;
  }
  return root.device + (root.absolute ? std::string(1, separator) : "") + tail;
}

std::string join(const std::vector<std::string>& parts) {
  std::string joined;
  std::string_view first;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (joined.empty()) {
      first = part;
    } else {
      joined += separator;
    }
    joined += part;
  }
  if (joined.empty()) return ".";
  // Only a first part that starts with exactly two separators and a name means a UNC root; other
  // runs of leading separators fold into one, which normalize would otherwise take for one.
  const std::size_t leading = skip_separators(first, 0);
  const bool unc_intended = leading == 2 && first.size() > 2;
  if (!unc_intended) {
    const std::size_t run = skip_separators(joined, 0);
    if (run >= 2) joined = separator + joined.substr(run);
  }
  return normalize(joined);
}

std::string resolve(const std::vector<std::string>& parts, std::string_view current_directory) {
  std::string device;
  std::string tail;
  bool absolute = false;
  // From the right: the parts, then the current directory, then (for a drive-relative path on
  // another drive) that drive's root.
  std::vector<std::string> candidates(parts.rbegin(), parts.rend());
  candidates.emplace_back(current_directory);
  for (std::size_t index = 0; index < candidates.size(); ++index) {
    const std::string& path = candidates[index];
    if (path.empty()) continue;
    const Root root = parse_root(path);
    if (!root.device.empty()) {
      if (device.empty()) {
        device = root.device;
      } else if (lower_ascii(root.device) != lower_ascii(device)) {
        // Another drive's folder says nothing about this one; only its root is known.
        if (index + 1 == candidates.size() && !absolute) candidates.push_back(device + separator);
        continue;
      }
    }
    if (!absolute) {
      tail = path.substr(root.length) + separator + tail;
      absolute = root.absolute;
    }
    if (absolute && !device.empty()) break;
  }
  tail = fold_components(tail, !absolute);
  if (absolute) return device + separator + tail;
  const std::string relative = device + tail;
  return relative.empty() ? "." : relative;
}

std::string without_trailing_separators(std::string_view path) {
  const std::size_t keep = whole_root_length(parse_root(path), path);
  while (path.size() > keep && is_separator(path.back())) path.remove_suffix(1);
  return std::string(path);
}

}  // namespace orvexa::host::windows_path
