#pragma once

// The built page folder the table was made from, read directly, so the tests compare the
// table against the files themselves. ORVEXA_DIST_DIR is set by the build.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace orvexa::shell::testing {

inline std::filesystem::path built_page_folder() { return ORVEXA_DIST_DIR; }

// Every file of the folder by its request path ("/index.html", "/assets/..."), with its bytes.
inline std::map<std::string, std::string> built_page_files() {
  std::map<std::string, std::string> files;
  const std::filesystem::path folder = built_page_folder();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files["/" + std::filesystem::relative(entry.path(), folder).generic_string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

}  // namespace orvexa::shell::testing
