#include "host/opener/opener_page_script.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace orvexa::host {
namespace {

namespace fs = std::filesystem;

// Runs the page script in Node against a small stand-in of the DOM: each case builds a link,
// dispatches one click on it (or on something inside it) and prints what reached the bridge
// and whether the click's default action was prevented.
constexpr std::string_view kHarness = R"js(
const fs = require('fs');
const script = fs.readFileSync(process.argv[2], 'utf8');
const baseURI = 'orvexa://localhost/index.html';
let onClick = null;
let calls = [];
let rejectCalls = false;
globalThis.document = {
  baseURI,
  addEventListener(type, listener) { if (type === 'click') onClick = listener; },
};
globalThis.window = {
  __ORVEXA_HOST__: {
    invoke(command, args) {
      calls.push({ command, args });
      return rejectCalls ? Promise.reject('refused') : Promise.resolve(null);
    },
  },
};
(0, eval)(script);

function element(tag, attributes, parent) {
  const node = {
    nodeType: 1, tagName: tag.toUpperCase(), parentElement: parent || null,
    target: attributes.target || '',
    closest(selector) {
      for (let at = this; at; at = at.parentElement) {
        if (selector === 'a[href]' && at.tagName === 'A' && at.hasHref) return at;
      }
      return null;
    },
  };
  if (tag === 'a' && attributes.href !== undefined) {
    node.hasHref = true;
    node.href = new URL(attributes.href, baseURI).href;
  }
  return node;
}

const cases = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));
const results = [];
(async () => {
  for (const c of cases) {
    calls = [];
    rejectCalls = !!c.reject;
    const link = element('a', { href: c.href, target: c.target });
    let target = link;
    if (c.inside === 'span') target = element('span', {}, link);
    if (c.inside === 'text') target = { nodeType: 3, parentElement: link };
    const event = {
      target, button: c.button || 0, ctrlKey: !!c.ctrl, shiftKey: !!c.shift,
      isTrusted: !c.scriptMade,
      defaultPrevented: !!c.alreadyPrevented,
      preventDefault() { this.defaultPrevented = true; this.preventedHere = true; },
    };
    onClick(event);
    await new Promise((resolve) => setTimeout(resolve, 0));
    results.push({ calls, prevented: !!event.preventedHere });
  }
  process.stdout.write(JSON.stringify(results));
})();
)js";

struct ClickCase {
  std::string what;
  nlohmann::json click;
  std::string opened;  // the URL handed to open_url, "" for none
};

std::string read_all(FILE* stream) {
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) {
    text.append(buffer, got);
  }
  return text;
}

TEST(OpenerPageScript, SendsOutwardLinksToTheOpenerAndLeavesOthers) {
  const std::vector<ClickCase> cases = {
      {"new-window web link",
       {{"href", "https://example.com/a?b#c"}, {"target", "_blank"}},
       "https://example.com/a?b#c"},
      {"plain click on a web link", {{"href", "https://example.com/"}}, ""},
      {"Ctrl-click on a web link",
       {{"href", "http://example.com/"}, {"ctrl", true}},
       "http://example.com/"},
      {"Shift-click on a mail link",
       {{"href", "mailto:ana@example.com"}, {"shift", true}},
       "mailto:ana@example.com"},
      {"new-window telephone link",
       {{"href", "tel:+4930123"}, {"target", "_blank"}},
       "tel:+4930123"},
      {"new-window file link", {{"href", "file:///etc/passwd"}, {"target", "_blank"}}, ""},
      {"new-window script link", {{"href", "javascript:alert(1)"}, {"target", "_blank"}}, ""},
      {"new-window link on the own origin", {{"href", "about.html"}, {"target", "_blank"}}, ""},
      {"click on an element inside the link",
       {{"href", "https://example.com/"}, {"target", "_blank"}, {"inside", "span"}},
       "https://example.com/"},
      {"click on text inside the link",
       {{"href", "https://example.com/"}, {"target", "_blank"}, {"inside", "text"}},
       "https://example.com/"},
      {"middle button",
       {{"href", "https://example.com/"}, {"target", "_blank"}, {"button", 1}},
       ""},
      {"click the page already handled",
       {{"href", "https://example.com/"}, {"target", "_blank"}, {"alreadyPrevented", true}},
       ""},
      {"anchor without address", {{"target", "_blank"}}, ""},
      {"click made by a script",
       {{"href", "https://example.com/"}, {"target", "_blank"}, {"scriptMade", true}},
       ""},
      {"scheme in capitals",
       {{"href", "HTTPS://Example.COM/x"}, {"target", "_blank"}},
       "https://example.com/x"},
      {"bridge refuses the call",
       {{"href", "https://example.com/"}, {"target", "_blank"}, {"reject", true}},
       "https://example.com/"},
  };
  const fs::path folder =
      fs::temp_directory_path() / ("orvexa-page-script-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "harness.js") << kHarness;
  std::ofstream(folder / "opener.js") << opener_page_script();
  nlohmann::json clicks = nlohmann::json::array();
  for (const ClickCase& c : cases) clicks.push_back(c.click);
  std::ofstream(folder / "cases.json") << clicks.dump();

  const std::string command = "node " + (folder / "harness.js").string() + " " +
                              (folder / "opener.js").string() + " " +
                              (folder / "cases.json").string() + " 2>/dev/null";
  FILE* node = ::popen(command.c_str(), "r");
  ASSERT_NE(node, nullptr);
  const std::string output = read_all(node);
  const int status = ::pclose(node);
  fs::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "node (Debian's nodejs) must run the harness; output: " << output;

  const nlohmann::json results = nlohmann::json::parse(output);
  ASSERT_EQ(results.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const nlohmann::json& result = results[i];
    if (cases[i].opened.empty()) {
      EXPECT_TRUE(result["calls"].empty()) << result.dump();
      EXPECT_FALSE(result["prevented"].get<bool>());
    } else {
      const nlohmann::json expected = {
          {{"command", "plugin:opener|open_url"}, {"args", {{"url", cases[i].opened}}}}};
      EXPECT_EQ(result["calls"], expected);
      EXPECT_TRUE(result["prevented"].get<bool>());
    }
  }
}

}  // namespace
}  // namespace orvexa::host
