// Any bytes as a request URL: the answer is always status 200 with exactly the two headers, and
// its body is one of the table's files, never anything else.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "shell/page_asset_table.h"
#include "shell/serve_page_request.h"

namespace {

using namespace orvexa::shell;

const std::set<std::string>& table_files() {
  static const std::set<std::string> files = [] {
    std::set<std::string> unpacked;
    const PageAssetTable table = embedded_page_asset_table();
    for (const PageAsset& asset : table.entries) {
      auto bytes = unpack_page_asset(table, asset.path);
      if (!bytes) std::abort();
      unpacked.insert(std::move(*bytes));
    }
    return unpacked;
  }();
  return files;
}

bool known_type(std::string_view type) {
  return type == "text/html" || type == "text/javascript" || type == "text/css" ||
         type == "image/svg+xml";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  const PageResponse response = serve_page_request(embedded_page_asset_table(), url);
  if (response.status != 200 || response.headers.size() != 2) std::abort();
  if (response.headers[0].name != "Content-Type" || !known_type(response.headers[0].value)) {
    std::abort();
  }
  if (response.headers[1].name != "Access-Control-Allow-Origin" ||
      response.headers[1].value != "orvexa://localhost") {
    std::abort();
  }
  if (!table_files().contains(response.body)) std::abort();
  // The only HTML file is the start page, which is also every fallback's answer.
  static const std::string start_page =
      unpack_page_asset(embedded_page_asset_table(), "/index.html").value_or("");
  if ((response.headers[0].value == "text/html") != (response.body == start_page)) std::abort();
  return 0;
}
