#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/page_asset_table.h"

namespace orvexa::shell {

struct ResponseHeader {
  std::string name;
  std::string value;
};

struct PageResponse {
  int status = 200;
  std::vector<ResponseHeader> headers;  // in the order they are sent
  std::string body;
};

// Answers a request of the page's web view from the table alone. The path of `url` names the
// file ("" and "/" the start page); a path that names no entry, or a malformed one, gets the
// start page, so the page is never left without a document. Always status 200 with
// Content-Type (by the served file's extension) and Access-Control-Allow-Origin (the page's
// origin).
PageResponse serve_page_request(const PageAssetTable& table, std::string_view url);

}  // namespace orvexa::shell
