#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvexa::bench {

struct PageResponse {
  int status = 200;
  std::string reason = "OK";
  std::string content_type;
  std::string body;
};

// The answer to one HTTP request head for the built page in `root` (an absolute path without
// links): GET only, and only files inside `root`; index.html gets `head_script` as the first
// element of its <head>, so that it runs before the page's own scripts.
PageResponse respond_to(std::string_view request_head, const std::filesystem::path& root,
                        std::string_view head_script);

}  // namespace orvexa::bench
