#include "page_response.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "content_type.h"

namespace orvexa::bench {

namespace {

PageResponse plain(int status, const char* reason) {
  return {status, reason, "text/plain", std::string(reason) + "\n"};
}

// The regular file that `target` names inside `root`, once dot segments and links are resolved;
// nothing for a name that leads outside it. Names in a built page need no percent-decoding.
std::optional<std::filesystem::path> file_inside(const std::filesystem::path& root,
                                                 std::string_view target) {
  if (!target.starts_with('/') || target.find('%') != std::string_view::npos) return std::nullopt;
  std::error_code error;
  const std::filesystem::path file = std::filesystem::weakly_canonical(
      root / std::filesystem::path(target).relative_path(), error);
  if (error) return std::nullopt;
  const auto [root_end, file_part] =
      std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (root_end != root.end() || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

// A script element that cannot be closed early by a "</" inside the script text.
std::string script_element(std::string_view script) {
  std::string element = "<script>";
  for (std::size_t i = 0; i < script.size(); ++i) {
    element += script[i];
    if (script[i] == '<' && i + 1 < script.size() && script[i + 1] == '/') element += '\\';
  }
  return element + "</script>";
}

std::string with_head_script(std::string html, std::string_view script) {
  const std::size_t head = html.find("<head");
  const std::size_t head_end = head == std::string::npos ? head : html.find('>', head);
  html.insert(head_end == std::string::npos ? 0 : head_end + 1, script_element(script));
  return html;
}

}  // namespace

PageResponse respond_to(std::string_view request_head, const std::filesystem::path& root,
                        std::string_view head_script) {
  std::istringstream request_line(std::string(request_head.substr(0, request_head.find("\r\n"))));
  std::string method, target, version;
  if (!(request_line >> method >> target >> version) || !version.starts_with("HTTP/")) {
    return plain(400, "Bad Request");
  }
  if (method != "GET") return plain(405, "Method Not Allowed");
  target = target.substr(0, target.find_first_of("?#"));
  if (target == "/") target = "/index.html";

  const std::optional<std::filesystem::path> file = file_inside(root, target);
  if (!file) return plain(404, "Not Found");
  std::ifstream in(*file, std::ios::binary);
  if (!in) return plain(500, "Internal Server Error");
  std::string body(std::istreambuf_iterator<char>(in), {});
  if (file->filename() == "index.html" && file->parent_path() == root) {
    body = with_head_script(std::move(body), head_script);
  }
  // The charset travels with the type: the inserted script may push the page's own <meta
  // charset> beyond the first 1024 bytes, where a browser looks for it.
  std::string type = content_type_of(file->string());
  if (type.starts_with("text/")) type += "; charset=utf-8";
  return {200, "OK", std::move(type), std::move(body)};
}

}  // namespace orvexa::bench
