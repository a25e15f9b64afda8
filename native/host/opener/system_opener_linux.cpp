#include <sys/stat.h>

#include <filesystem>

#include "host/opener/detached_launch.h"
#include "host/opener/system_opener.h"

namespace orvexa::host {

namespace {

// Every request goes to the desktop's xdg-open as one argument of its own; nothing is ever
// parsed by a shell. xdg-open reads a leading "-" as an option, so such a word is refused.
class XdgOpener final : public SystemOpener {
 public:
  OpenOutcome open_url(const std::string& url) override { return xdg_open(url); }

  OpenOutcome open_path(const std::string& path) override {
    if (auto absolute = existing_absolute_path(path); !absolute) return absolute;
    return xdg_open(path);
  }

  OpenOutcome reveal_item_in_dir(const std::string& path) override {
    if (auto absolute = existing_absolute_path(path); !absolute) return absolute;
    std::filesystem::path folder = std::filesystem::path(path).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    return xdg_open(folder.parent_path().string());
  }

 private:
  static OpenOutcome xdg_open(const std::string& target) {
    if (target.empty() || target.front() == '-') {
      return OpenOutcome::failure("Cannot open " + target + ": not a URL or absolute path");
    }
    const std::string program = find_program_on_path("xdg-open");
    if (program.empty()) {
      return OpenOutcome::failure("Cannot open " + target + ": xdg-open was not found");
    }
    return launch_detached(program, {target});
  }

  static OpenOutcome existing_absolute_path(const std::string& path) {
    if (!path.starts_with('/')) return OpenOutcome::failure("Not an absolute path: " + path);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return OpenOutcome::failure("No such file: " + path);
    return OpenOutcome::success({});
  }
};

}  // namespace

std::shared_ptr<SystemOpener> system_opener() { return std::make_shared<XdgOpener>(); }

}  // namespace orvexa::host
