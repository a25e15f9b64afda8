#include "shell/serve_page_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "shell/built_page_files.h"

namespace orvexa::shell {
namespace {

using testing::built_page_files;

// The one key that starts with `prefix` and ends with `suffix`; the hashed names change with
// every page build.
std::string key_like(const std::map<std::string, std::string>& files, std::string_view prefix,
                     std::string_view suffix) {
  for (const auto& [key, bytes] : files) {
    if (key.starts_with(prefix) && key.ends_with(suffix)) return key;
  }
  ADD_FAILURE() << "no built page file " << prefix << "*" << suffix;
  return std::string(prefix) + "missing" + std::string(suffix);
}

// Every byte as a percent escape, upper- or lower-case hex.
std::string escaped(std::string_view text, bool lower) {
  std::string out;
  for (const char c : text) {
    char escape[4];
    std::snprintf(escape, sizeof escape, lower ? "%%%02x" : "%%%02X",
                  static_cast<unsigned char>(c));
    out += escape;
  }
  return out;
}

struct Case {
  std::string what;
  std::string url;
  std::string served;  // the built file whose bytes form the body
  std::string content_type;
};

TEST(ServePageRequest, AnswersEveryRequestWithATableFileTypeAndOrigin) {
  const auto files = built_page_files();
  const std::string script = key_like(files, "/assets/index-", ".js");
  const std::string runtime = key_like(files, "/assets/vue-", ".js");
  const std::string style = key_like(files, "/assets/index-", ".css");
  const std::string html = "text/html";
  const std::string js = "text/javascript";
  const std::string svg = "image/svg+xml";
  const std::string start = "/index.html";
  const std::string origin = "orvexa://localhost";

  const std::vector<Case> cases = {
      {"empty URL", "", start, html},
      {"bare slash", "/", start, html},
      {"bare origin", origin, start, html},
      {"origin with slash", origin + "/", start, html},
      {"start page", origin + "/index.html", start, html},
      {"start page with query and fragment", origin + "/index.html?a=1&b#top", start, html},
      {"bare path with fragment", "/index.html#/../x", start, html},
      {"file with fragment", origin + "/logo.svg#top", "/logo.svg", svg},
      {"query on the bare origin", origin + "?x=/logo.svg", start, html},
      {"page icon", origin + "/page-icon.svg", "/page-icon.svg", svg},
      {"logo", "/logo.svg", "/logo.svg", svg},
      {"page script", origin + script, script, js},
      {"view runtime", runtime, runtime, js},
      {"style sheet", origin + style + "?v=2", style, "text/css"},
      {"another origin form", "http://orvexa.localhost" + script, script, js},
      {"malformed query is ignored", "/logo.svg?%zz%", "/logo.svg", svg},
      {"one letter escaped", "/%70age-icon.svg", "/page-icon.svg", svg},
      {"slash escaped", "/assets%2F" + script.substr(8), script, js},
      {"every byte escaped, upper hex", origin + "/" + escaped(style.substr(1), false), style,
       "text/css"},
      {"every byte escaped, lower hex", "/" + escaped(runtime.substr(1), true), runtime, js},
      {"first slash escaped is part of the host", origin + escaped(style, false), start, html},
      {"unknown file", "/favicon.ico", start, html},
      {"unknown script", origin + "/assets/missing-abc123.js", start, html},
      {"script name with another extension", script.substr(0, script.size() - 3) + ".mjs", start,
       html},
      {"start page in capitals", "/INDEX.HTML", start, html},
      {"logo in capitals", origin + "/LOGO.SVG", start, html},
      {"script in capitals",
       [&] {
         std::string upper = script;
         std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
         return upper;
       }(),
       start, html},
      {"relative path", "logo.svg", start, html},
      {"scheme without authority", "orvexa:logo.svg", start, html},
      {"empty first segment", "//logo.svg", start, html},
      {"empty first segment after the origin", origin + "//logo.svg", start, html},
      {"trailing slash", "/logo.svg/", start, html},
      {"parent segment", "/assets/../logo.svg", start, html},
      {"current segment", origin + "/./logo.svg", start, html},
      {"parent segment at the end", "/logo.svg/..", start, html},
      {"escaped parent segment", "/assets/%2e%2e%2flogo.svg", start, html},
      {"half-escaped parent segment", "/assets/.%2E/logo.svg", start, html},
      {"escaped NUL", "/logo.svg%00", start, html},
      {"escaped NUL before an extension", "/logo.svg%00.js", start, html},
      {"lone percent", "/logo.svg%", start, html},
      {"truncated escape", "/logo.svg%4", start, html},
      {"invalid escape", "/%zzlogo.svg", start, html},
      {"escape with one hex digit", "/%6gogo.svg", start, html},
      {"raw bytes that are not text", std::string("/\xFF\xFE\0.svg", 8), start, html},
      {"overlong path", "/" + std::string(100000, 'a'), start, html},
      {"overlong path of escapes", "/" + std::string(30000, '%'), start, html},
      {"overlong query after a file", "/logo.svg?" + std::string(100000, 'q'), "/logo.svg", svg},
  };

  const PageAssetTable table = embedded_page_asset_table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PageResponse response = serve_page_request(table, c.url);
    EXPECT_EQ(response.status, 200);
    ASSERT_EQ(response.headers.size(), 2u);
    EXPECT_EQ(response.headers[0].name, "Content-Type");
    EXPECT_EQ(response.headers[0].value, c.content_type);
    EXPECT_EQ(response.headers[1].name, "Access-Control-Allow-Origin");
    EXPECT_EQ(response.headers[1].value, origin);
    ASSERT_TRUE(files.contains(c.served)) << c.served;
    EXPECT_TRUE(response.body == files.at(c.served))
        << response.body.size() << " bytes in the body, " << files.at(c.served).size() << " in "
        << c.served;
  }
}

}  // namespace
}  // namespace orvexa::shell
