/*
 * Checks how requests for the page's files are answered, using the real embedded file table and
 * doubles for the web view's environment and event. A request goes through the glue to the serving
 * handler, whose result the glue turns into a response made by the environment and puts on the
 * event; request() gathers that into an Answer. Files, fallbacks to the start page, addresses off
 * the origin and a failing environment are covered, and then the filter that selects which
 * requests arrive at all.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/call/wildcard_match.h"
#include "host/win/page_requests.h"
#include "shell/page_asset_table.h"
#include "shell/serve_page_request.h"
#include "webview2_doubles_resources.h"

namespace orvexa::host::win {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// What the web view would send back for one request.
struct Answer {
  // Stays false, with status 0, when no response was put on the event.
  bool answered = false;
  int status = 0;
  std::wstring reason;
  Headers headers;
  std::string body;
};

// The real handler the program serves its page with.
SchemeResponse serve_from_table(std::string_view url) {
  shell::PageResponse page = shell::serve_page_request(shell::embedded_page_asset_table(), url);
  SchemeResponse response{.status = page.status, .headers = {}, .body = std::move(page.body)};
  for (auto& header : page.headers) response.headers.emplace_back(header.name, header.value);
  return response;
}

// The raw header text as the engine takes it: one "Name: value" per line.
Headers parse_header_lines(const std::wstring& text) {
  Headers headers;
  std::string lines = utf8(text);
  std::size_t start = 0;
  // Reads "A: 1\r\nB: 2" as two pairs. The "\r" is optional and the last line may lack its
  // newline. A newline at the very end adds nothing, but a blank line in between has no colon and
  // is kept as malformed, so a comparison with the expected headers fails.
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      headers.emplace_back("<malformed line>", line);
      continue;
    }
    // For "Content-Type: text/html" the colon is at 12 and the value starts at 14. A name with
    // nothing but spaces after it gives an empty value.
    const std::size_t value = line.find_first_not_of(' ', colon + 1);
    headers.emplace_back(line.substr(0, colon),
                         value == std::string::npos ? std::string() : line.substr(value));
  }
  return headers;
}

// Keeps one environment double for the whole test, so its list of created responses grows with
// each request and the newest is the one to look at.
class PageRequestTest : public testing::Test {
 protected:
  // Hands one request for `url` to the glue and collects what it answered.
  Answer request(const std::string& url) {
    auto arguments = make_double<WebResourceRequestedEventArgsDouble>(wide(url));
    EXPECT_EQ(answer_page_request(environment_.get(), arguments.get(), serve_), S_OK) << url;
    // Whatever the glue took from the doubles it gave back.
    EXPECT_EQ(environment_->references(), 1u) << url;
    EXPECT_EQ(arguments->request->references(), 1u) << url;

    Answer answer;
    if (arguments->response_puts.empty()) return answer;
    EXPECT_EQ(arguments->response_puts.size(), 1u) << url;
    EXPECT_FALSE(environment_->created.empty()) << url;
    // The check above does not end the function, and back() on an empty list would be undefined.
    if (environment_->created.empty()) return answer;
    const EnvironmentDouble::CreatedResponse& created = environment_->created.back();
    EXPECT_EQ(arguments->response_puts.back().get(), created.response.get())
        << url << ": the response put is not the one the environment made";
    // The environment's record and the event's response hold it; the glue keeps none.
    EXPECT_EQ(created.response->references(), 2u) << url;
    answer.answered = true;
    answer.status = created.status;
    answer.reason = created.reason;
    answer.headers = parse_header_lines(created.headers);
    // Headers can be given as text at creation or appended afterwards; both are gathered, text
    // first, so the tests hold for either way.
    for (const auto& [name, value] : created.response->headers->appended) {
      answer.headers.emplace_back(utf8(name), utf8(value));
    }
    answer.body = created.body;
    return answer;
  }

  ComPtr<EnvironmentDouble> environment_ = make_double<EnvironmentDouble>();
  int served_ = 0;
  SchemeRequestHandler serve_ = [this](std::string_view url) {
    // Counted so that a test can show the handler was not asked at all.
    ++served_;
    return serve_from_table(url);
  };
};

std::string content_type_of(std::string_view path) {
  // Without a dot, rfind gives npos and adding 1 wraps to 0, so the whole path is taken as the
  // extension and matches none. A page file of a new type fails the tests until it is listed here.
  const std::string_view extension = path.substr(path.rfind('.') + 1);
  if (extension == "html") return "text/html";
  if (extension == "js") return "text/javascript";
  if (extension == "css") return "text/css";
  if (extension == "svg") return "image/svg+xml";
  return "unexpected extension";
}

std::string start_page() {
  // Empty when the table has no start page, so a caller comparing against it has to check for that
  // first.
  return shell::unpack_page_asset(shell::embedded_page_asset_table(), "/index.html").value_or("");
}

TEST_F(PageRequestTest, EveryPageFileIsServedWithItsTypeTheOriginHeaderAndItsExactBytes) {
  const shell::PageAssetTable table = shell::embedded_page_asset_table();
  // An empty table would let the loop below pass without checking anything.
  ASSERT_FALSE(table.entries.empty());
  for (const shell::PageAsset& entry : table.entries) {
    const std::string path(entry.path);
    const auto bytes = shell::unpack_page_asset(table, path);
    ASSERT_TRUE(bytes.has_value()) << path;
    const Answer answer = request("http://orvexa.localhost" + path);
    ASSERT_TRUE(answer.answered) << path;
    EXPECT_EQ(answer.status, 200) << path;
    EXPECT_EQ(answer.reason, L"OK") << path;
    // Headers is a vector of pairs, so the order of the two counts as well, and any extra header
    // fails.
    const Headers expected = {{"Content-Type", content_type_of(path)},
                              {"Access-Control-Allow-Origin", "http://orvexa.localhost"}};
    EXPECT_EQ(answer.headers, expected) << path;
    // Compared outside EXPECT_EQ so that a mismatch prints the sizes, not two whole files.
    EXPECT_TRUE(answer.body == *bytes)
        << path << ": " << answer.body.size() << " bytes served, " << bytes->size() << " expected";
  }
}

TEST_F(PageRequestTest, AddressesNamingNoFileGetTheStartPage) {
  const std::string index = start_page();
  ASSERT_FALSE(index.empty());
  // A missing script gets the start page with status 200 and type text/html, not a 404. Lookup
  // minds capitals, so INDEX.HTML names no file, and the broken escape in "%zz" is no error
  // either.
  for (const char* url : {
           "http://orvexa.localhost/",
           "http://orvexa.localhost",
           "http://orvexa.localhost?tab=2",
           "http://orvexa.localhost/?tab=2#cards",
           "http://orvexa.localhost#cards",
           "http://orvexa.localhost/assets/missing.js",
           "http://orvexa.localhost/INDEX.HTML",
           "http://orvexa.localhost/%zz.js",
       }) {
    const Answer answer = request(url);
    ASSERT_TRUE(answer.answered) << url;
    EXPECT_EQ(answer.status, 200) << url;
    const Headers expected = {{"Content-Type", "text/html"},
                              {"Access-Control-Allow-Origin", "http://orvexa.localhost"}};
    EXPECT_EQ(answer.headers, expected) << url;
    EXPECT_TRUE(answer.body == index) << url;
  }
}

TEST_F(PageRequestTest, PercentEncodedPathFindsTheSameFile) {
  const shell::PageAssetTable table = shell::embedded_page_asset_table();
  for (const shell::PageAsset& entry : table.entries) {
    const std::string path(entry.path);
    // The first letter after the slash, written as an escape: "/index.html" as "/%69ndex.html".
    char escape[4];
    // Three characters and the terminating zero fill the buffer. The cast keeps a negative char
    // from being widened to more than two hex digits, which would be cut off.
    std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(path[1]));
    // substr(2) skips the slash and the letter that the escape replaces.
    const std::string encoded = "/" + std::string(escape) + path.substr(2);
    const Answer answer = request("http://orvexa.localhost" + encoded + "?v=1");
    ASSERT_TRUE(answer.answered) << encoded;
    ASSERT_FALSE(answer.headers.empty()) << encoded;
    // A path that was not decoded would still get status 200 with the start page, so the type and
    // the body are what show that the right file was found.
    EXPECT_EQ(answer.headers.front().second, content_type_of(path)) << encoded;
    EXPECT_TRUE(answer.body == shell::unpack_page_asset(table, path)) << encoded;
  }
}

// The filter hands over only the application origin; should anything else come through, it is
// refused here rather than left to go on to the network, and the page's files are not given out.
TEST_F(PageRequestTest, RequestsOffTheApplicationOriginAreRefusedWithoutTheHandler) {
  for (const char* url : {
           "https://example.com/x.js",
           "http://orvexa.localhost.evil/",
           "http://orvexa.localhost.evil/index.html",
           "https://orvexa.localhost/index.html",
           "http://orvexa.localhost:8080/index.html",
           "http://user@orvexa.localhost/index.html",
           "http://orvexa.localhost@evil.example/index.html",
           "http://evil.example/http://orvexa.localhost/index.html",
           "orvexa://localhost/index.html",
           "file:///C:/index.html",
           "data:text/html,x",
           "about:blank",
           "",
       }) {
    const Answer answer = request(url);
    EXPECT_TRUE(answer.answered) << url;
    EXPECT_EQ(answer.status, 404) << url;
    EXPECT_EQ(answer.reason, L"Not Found") << url;
    EXPECT_TRUE(answer.body.empty()) << url;
  }
  // The fixture is new for each test, so the count covers just the addresses above.
  EXPECT_EQ(served_, 0) << "the handler was asked for a request off the application origin";
}

TEST_F(PageRequestTest, ResponseTheEnvironmentCannotMakeLeavesTheRequestUnanswered) {
  // Makes the double fail to create a response. The glue is called directly because request()
  // takes any put for a finished response, while here a put of null is accepted as well.
  environment_->create_result = E_OUTOFMEMORY;
  auto arguments =
      make_double<WebResourceRequestedEventArgsDouble>(L"http://orvexa.localhost/index.html");
  EXPECT_EQ(answer_page_request(environment_.get(), arguments.get(), serve_), S_OK);
  EXPECT_TRUE(arguments->response_puts.empty() || !arguments->response_puts.back());
}

// The web view matches its filters with "*" standing for any run of characters.
TEST(PageRequestFilterTest, FilterCoversTheApplicationOriginOnly) {
  const std::string filter = utf8(page_request_filter());
  for (const shell::PageAsset& entry : shell::embedded_page_asset_table().entries) {
    const std::string url = "http://orvexa.localhost" + std::string(entry.path);
    EXPECT_TRUE(matches_wildcard(filter, url)) << filter << " misses " << url;
  }
  EXPECT_TRUE(matches_wildcard(filter, "http://orvexa.localhost/?tab=2")) << filter;
  // The slash after the host matters: a filter ending in "localhost*" would also match the ".evil"
  // host and the port 8080 address.
  for (const char* url : {"http://orvexa.localhost.evil/", "https://orvexa.localhost/",
                          "https://example.com/x.js", "http://orvexa.localhost:8080/"}) {
    EXPECT_FALSE(matches_wildcard(filter, url)) << filter << " takes " << url;
  }
}

}  // namespace
}  // namespace orvexa::host::win
