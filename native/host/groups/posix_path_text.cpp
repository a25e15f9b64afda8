/*
 * Works out POSIX paths purely as text, in two ways. Cutting at the last slash, once trailing
 * slashes are off, gives basename and dirname, and extname starts from basename. Folding component
 * by component serves normalize and resolve, which add the leading slash themselves because folded
 * text has none; join glues its parts together and leaves the rest to normalize.
 */
#include "host/groups/posix_path_text.h"

namespace orvexa::host::posix_path {

namespace {

std::string_view without_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

// The components without "" and ".", with ".." folded into what precedes it; above the root
// ".." is dropped, in a relative path it is kept.
std::string fold_components(std::string_view path, bool absolute) {
  std::vector<std::string_view> kept;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // The last component has no slash after it; npos + 1 would wrap to 0, remove nothing and loop
    // for ever.
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A kept ".." cannot be folded away by the next one, so "../.." stays whole.
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!absolute) {
        kept.push_back(part);
      }
      continue;
    }
    kept.push_back(part);
  }
  std::string joined;
  for (const std::string_view part : kept) {
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined;
}

}  // namespace

std::string basename(std::string_view path, std::string_view suffix) {
  path = without_trailing_slashes(path);
  if (path == "/") return "";
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  std::string_view name = path.substr(path.rfind('/') + 1);
  if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix)) {
    name.remove_suffix(suffix.size());
  }
  return std::string(name);
}

std::string dirname(std::string_view path) {
  path = without_trailing_slashes(path);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  const std::string_view parent = without_trailing_slashes(path.substr(0, slash));
  if (parent.empty() || parent == "/") return "/";
  return std::string(parent);
}

std::string extname(std::string_view path) {
  const std::string name = basename(path);
  const std::size_t dot = name.rfind('.');
  // In ".." the last dot is at index 1, so dot == 0 does not catch it.
  if (dot == std::string::npos || dot == 0 || name == "..") return "";
  return name.substr(dot);
}

bool is_absolute(std::string_view path) { return path.starts_with('/'); }

std::string normalize(std::string_view path) {
  if (path.empty()) return ".";
  const bool absolute = is_absolute(path);
  std::string folded = fold_components(path, absolute);
  // This must come before the slash is restored: "a/../" becomes "./", where the other order would
  // give ".".
  if (folded.empty() && !absolute) folded = ".";
  if (!folded.empty() && path.back() == '/') folded += '/';
  return absolute ? "/" + folded : folded;
}

std::string join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return normalize(joined);
}

std::string resolve(const std::vector<std::string>& parts, std::string_view current_directory) {
  std::string combined;
  bool absolute = false;
  for (auto part = parts.rbegin(); part != parts.rend() && !absolute; ++part) {
    if (part->empty()) continue;
    // Going right to left, each part goes in front: "log/" and then "/var" make "/var/log//", and
    // the walk ends there.
    combined = *part + "/" + combined;
    absolute = is_absolute(*part);
  }
  if (!absolute) combined = std::string(current_directory) + "/" + combined;
  return "/" + fold_components(combined, true);
}

}  // namespace orvexa::host::posix_path
