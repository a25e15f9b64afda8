#include "shell/serve_page_request.h"

#include <optional>
#include <utility>

#include "host/application_origin.h"
#include "shell/request_path.h"

namespace orvexa::shell {
namespace {

constexpr std::string_view start_page = "/index.html";

std::string_view content_type_for(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::string_view extension =
      dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos
          ? std::string_view()
          : path.substr(dot + 1);
  if (extension == "html") return "text/html";
  if (extension == "js") return "text/javascript";
  if (extension == "css") return "text/css";
  if (extension == "svg") return "image/svg+xml";
  return "application/octet-stream";
}

PageResponse response_for(std::string_view served_path, std::string body) {
  PageResponse response;
  response.headers = {{"Content-Type", std::string(content_type_for(served_path))},
                      {"Access-Control-Allow-Origin", std::string(host::asset_origin)}};
  response.body = std::move(body);
  return response;
}

}  // namespace

PageResponse serve_page_request(const PageAssetTable& table, std::string_view url) {
  const std::optional<std::string> path = request_path(url);
  if (path && !path->empty() && *path != "/") {
    if (auto body = unpack_page_asset(table, *path)) return response_for(*path, std::move(*body));
  }
  // A table without a start page is a build fault; the web view then gets an empty document.
  return response_for(start_page, unpack_page_asset(table, start_page).value_or(std::string()));
}

}  // namespace orvexa::shell
