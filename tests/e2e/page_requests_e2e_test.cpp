// What a page script may ask of the window beyond its own content, and the engine features the
// page has no use for.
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

class PageRequestsTest : public HostSessionTest {
 protected:
  void SetUp() override {
    HostSessionTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wait_for_page(view(), page_settled));
  }
};

TEST_F(PageRequestsTest, EngineFeaturesThePageDoesNotUseAreOff) {
  auto features = run_page_script(view(), R"js(
    const storage = (name) => { try { return window[name] !== null; } catch (e) { return false; } };
    const canvas = document.createElement('canvas');
    return {
      fullscreen: document.fullscreenEnabled === true,
      webgl: canvas.getContext('webgl') !== null || canvas.getContext('webgl2') !== null,
      webAudio: typeof AudioContext !== 'undefined',
      mediaStream: navigator.mediaDevices !== undefined,
      webrtc: typeof RTCPeerConnection !== 'undefined',
      localStorage: storage('localStorage'),
      media: 'canPlayType' in document.createElement('video'),
      javascript: true,
    };)js");
  ASSERT_TRUE(features) << features.error();
  EXPECT_EQ(features.value(), json::parse(R"({
      "fullscreen": false, "webgl": false, "webAudio": false, "mediaStream": false, "webrtc": false, "localStorage": false, "media": false,
      "javascript": true})"));
}

// Both requests need a user's gesture, so a real click through the X server makes them.
TEST_F(PageRequestsTest, FullScreenAndPointerLockAskedOnAClickAreRefused) {
  ASSERT_TRUE(run_page_script(view(), R"js(
    window.__answers = [];
    const note = (answer) => window.__answers.push(answer);
    document.addEventListener('fullscreenchange',
        () => note('fullscreen ' + (document.fullscreenElement !== null)));
    document.addEventListener('fullscreenerror', () => note('fullscreen refused'));
    document.addEventListener('pointerlockchange',
        () => note('pointer lock ' + (document.pointerLockElement !== null)));
    document.addEventListener('pointerlockerror', () => note('pointer lock refused'));
    const asker = document.createElement('button');
    asker.className = 'asker';
    asker.textContent = 'ask';
    asker.style.cssText = 'position: fixed; left: 0; top: 100px; width: 200px; height: 40px; ' +
                          'z-index: 10000;';
    asker.onclick = () => {
      const request = document.documentElement.requestFullscreen;
      if (request === undefined) note('fullscreen refused');
      else request.call(document.documentElement).catch(() => {});
      asker.requestPointerLock();
    };
    document.body.appendChild(asker);)js"));
  const std::string window_id = std::to_string(x11_window_of(session_->window()));
  const std::string command = "DISPLAY=" + session_->display_name() +
                              " xdotool mousemove --window " + window_id + " 100 120 click 1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(wait_for_page(view(), "window.__answers.length >= 2", 5s));
  run_loop_for(500ms);

  auto answers = run_page_script(view(), R"js(
    document.querySelector('button.asker').remove();
    return { answers: window.__answers.sort(), fullscreen: document.fullscreenElement,
             locked: document.pointerLockElement };)js");
  ASSERT_TRUE(answers) << answers.error();
  EXPECT_EQ(answers.value(), json::parse(R"({
      "answers": ["fullscreen refused", "pointer lock refused"],
      "fullscreen": null, "locked": null})"));
  const GdkWindowState state =
      gdk_window_get_state(gtk_widget_get_window(GTK_WIDGET(session_->window())));
  EXPECT_EQ(state & GDK_WINDOW_STATE_FULLSCREEN, 0);
}

}  // namespace
}  // namespace orvexa::e2e
