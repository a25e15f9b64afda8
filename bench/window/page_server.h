#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "common/result.h"
#include "platform/unique_fd.h"

namespace orvexa::bench {

// Serves a built page over HTTP on 127.0.0.1 from a thread of its own, for a browser that will not
// run the page's module scripts from file:// (their origin would be null). Written by hand: no
// library in the project serves HTTP, and a loopback server for one page needs little.
class PageServer {
 public:
  // Serves the files in `folder` at a port the system picks; see respond_to for what it answers.
  static Result<std::unique_ptr<PageServer>, std::string> start(const std::filesystem::path& folder,
                                                                std::string head_script);
  ~PageServer();  // stops the thread and closes every connection
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  std::string url() const;  // of the page

 private:
  PageServer(std::filesystem::path root, std::string head_script, platform::UniqueFd listener,
             platform::UniqueFd stop, int port);
  void serve();

  const std::filesystem::path root_;
  const std::string head_script_;
  const platform::UniqueFd listener_;
  const platform::UniqueFd stop_;  // an eventfd, written once to end the thread
  const int port_;
  std::thread thread_;
};

}  // namespace orvexa::bench
