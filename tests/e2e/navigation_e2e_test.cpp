#include <gtk/gtk.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "host_session_test.h"
#include "main_loop.h"
#include "page_script.h"
#include "x11_window.h"

namespace orvexa::e2e {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr char start_page[] = "orvexa://localhost/index.html";

class NavigationTest : public HostSessionTest {
 protected:
  void SetUp() override {
    HostSessionTest::SetUp();
    if (HasFatalFailure()) return;
    if (webkit_web_view_get_uri(view()) != std::string(start_page)) {
      webkit_web_view_load_uri(view(), start_page);
    }
    ASSERT_TRUE(wait_for_page(view(), page_settled));
  }
};

TEST_F(NavigationTest, TopFrameNavigationAwayFromTheOwnOriginIsRefused) {
  const char* targets[] = {
      "orvexa://evil/index.html",   "orvexa://localhost.evil/index.html",
      "https://example.com/",       "http://localhost/index.html",
      "file:///etc/hostname",       "about:blank",
      "data:text/html,<p>away</p>",
      // The origin with no path would load the start page without its bridge.
      "orvexa://localhost",         "orvexa://localhost?again",
  };
  int marker = 0;
  for (const char* target : targets) {
    ++marker;
    const std::string leave = "window.__marker = " + std::to_string(marker) +
                              "; window.location.href = " + json(target).dump() + ";";
    ASSERT_TRUE(run_page_script(view(), leave)) << target;
    run_loop_for(300ms);
    EXPECT_STREQ(webkit_web_view_get_uri(view()), start_page) << target;
    auto still_here = run_page_script(view(), "return window.__marker;");
    ASSERT_TRUE(still_here) << target;
    EXPECT_EQ(still_here.value(), marker) << target;
  }
}

TEST_F(NavigationTest, FrameNavigationAwayFromTheOwnOriginIsRefused) {
  // data: and about:srcdoc frames load without any network, so only the refusal keeps them out.
  ASSERT_TRUE(run_page_script(view(), R"js(
    const add = (set) => {
      const frame = document.createElement('iframe');
      frame.className = 'away';
      set(frame);
      document.body.appendChild(frame);
    };
    add((f) => { f.src = 'data:text/html,<p>away</p>'; });
    add((f) => { f.srcdoc = '<p>away</p>'; });
    add((f) => { f.src = 'orvexa://evil/index.html'; });)js"));
  run_loop_for(500ms);
  // A refused frame stays on its empty first document, which shares the page's origin; a frame
  // that loaded a data: document would be of another origin and unreadable.
  auto frames = run_page_script(view(), R"js(
    return [...document.querySelectorAll('iframe.away')].map((f) => {
      try { return f.contentWindow.location.href; } catch (e) { return 'other origin'; }
    });)js");
  ASSERT_TRUE(frames) << frames.error();
  EXPECT_EQ(frames.value(), json::parse(R"(["about:blank", "about:blank", "about:blank"])"));
  ASSERT_TRUE(run_page_script(view(),
                              "document.querySelectorAll('iframe.away')"
                              ".forEach((f) => f.remove());"));
}

TEST_F(NavigationTest, BridgeScriptIsOnlyInTheTopFrame) {
  const int calls_before = session_->command().calls;
  ASSERT_TRUE(run_page_script(view(), R"js(
    const frame = document.createElement('iframe');
    frame.className = 'inner';
    frame.src = '/index.html?inner';
    document.body.appendChild(frame);)js"));
  ASSERT_TRUE(wait_for_page(
      view(),
      "document.querySelector('iframe.inner').contentDocument.querySelector('.interface-card')"));
  auto inner = run_page_script(
      view(),
      "return typeof document.querySelector('iframe.inner').contentWindow.__ORVEXA_HOST__;");
  ASSERT_TRUE(inner) << inner.error();
  EXPECT_EQ(inner.value(), "undefined");
  // The inner page's own call failed in the frame and never reached the program.
  EXPECT_EQ(session_->command().calls, calls_before);
  ASSERT_TRUE(run_page_script(view(), "document.querySelector('iframe.inner').remove();"));
}

TEST_F(NavigationTest, NewWindowRequestsOpenNothing) {
  GList* before = gtk_window_list_toplevels();
  const guint windows_before = g_list_length(before);
  g_list_free(before);

  auto opened = run_page_script(view(), R"js(
    return [window.open('orvexa://localhost/index.html'), window.open('https://example.com/')]
        .map((w) => w === null);)js");
  ASSERT_TRUE(opened) << opened.error();
  run_loop_for(300ms);
  EXPECT_EQ(opened.value(), json::parse("[true, true]"));

  GList* after = gtk_window_list_toplevels();
  EXPECT_EQ(g_list_length(after), windows_before);
  g_list_free(after);
  EXPECT_STREQ(webkit_web_view_get_uri(view()), start_page);
}

// Real clicks through the X server: the opener acts on a user's clicks.
TEST_F(NavigationTest, OutwardLinksGoToTheSystemOpenerNotTheWindow) {
  session_->opener().opened.clear();
  ASSERT_TRUE(run_page_script(view(), R"js(
    const add = (href, target, top) => {
      const link = document.createElement('a');
      link.href = href;
      if (target) link.target = target;
      link.textContent = href;
      link.className = 'outward';
      link.style.cssText = `position: fixed; left: 0; top: ${top}px; width: 300px; height: 30px;
                            display: block; z-index: 10000; background: white;`;
      document.body.appendChild(link);
    };
    add('https://example.com/docs', '_blank', 100);
    add('mailto:someone@example.com', '_blank', 200);
    add('http://example.org/', null, 300);
    add('file:///etc/passwd', '_blank', 400);)js"));
  const std::string window_id = std::to_string(x11_window_of(session_->window()));
  const std::string click_at = " mousemove --window " + window_id + " 20 ";
  const std::string command = "DISPLAY=" + session_->display_name() + " xdotool" + click_at +
                              "115 click 1" + click_at + "215 click 1" + click_at +
                              "315 keydown ctrl click 1 keyup ctrl" + click_at + "415 click 1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  run_loop_until([&] { return session_->opener().opened.size() >= 3; }, 5s);
  run_loop_for(300ms);

  EXPECT_EQ(session_->opener().opened, (std::vector<std::string>{"url:https://example.com/docs",
                                                                 "url:mailto:someone@example.com",
                                                                 "url:http://example.org/"}));
  EXPECT_STREQ(webkit_web_view_get_uri(view()), start_page);

  // The same links clicked by a script open nothing.
  session_->opener().opened.clear();
  ASSERT_TRUE(run_page_script(view(), R"js(
    for (const link of document.querySelectorAll('a.outward')) {
      link.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true, ctrlKey: true}));
      link.click();
    })js"));
  run_loop_for(500ms);
  EXPECT_TRUE(session_->opener().opened.empty());
  EXPECT_STREQ(webkit_web_view_get_uri(view()), start_page);
  ASSERT_TRUE(run_page_script(
      view(), "document.querySelectorAll('a.outward').forEach((a) => a.remove());"));
}

// The private scheme passes on the page handler's status, headers and body; other hosts of the
// scheme have no content.
TEST_F(NavigationTest, PrivateSchemeServesOnlyTheApplicationOrigin) {
  auto answers = run_page_script(view(), R"js(
    const read = async (url) => {
      try {
        const response = await fetch(url);
        const body = await response.text();
        return [response.status, response.headers.get('Content-Type'),
                response.headers.get('Access-Control-Allow-Origin'), body.slice(0, 15)];
      } catch (e) {
        return 'failed';
      }
    };
    return [await read('/index.html'), await read('/%69ndex.html'),
            await read('orvexa://localhost/no-such-file.js'), await read('orvexa://evil/index.html')];)js");
  ASSERT_TRUE(answers) << answers.error();
  const json start_page_answer = {200, "text/html", "orvexa://localhost", "<!doctype html>"};
  EXPECT_EQ(answers.value(),
            json({start_page_answer, start_page_answer, start_page_answer, "failed"}));
}

}  // namespace
}  // namespace orvexa::e2e
