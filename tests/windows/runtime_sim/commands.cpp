#include "commands.h"

#include <map>
#include <string>

#include "com_object.h"
#include "environment.h"
#include "event_log.h"
#include "webview.h"

namespace orvexa::runtime_sim {

namespace {

constexpr unsigned default_unresponsive_interval_ms = 5000;

// The newest web view that is still open, the one the window shows.
WebView* shown_webview() {
  for (Environment* environment : live_environments()) {
    for (auto it = environment->webviews.rbegin(); it != environment->webviews.rend(); ++it) {
      if (!(*it)->closed()) return *it;
    }
  }
  return nullptr;
}

}  // namespace

void run_command(const std::string& text) {
  const std::size_t space = text.find(' ');
  const std::string word = text.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : text.substr(space + 1);
  static const std::map<std::string, COREWEBVIEW2_PROCESS_FAILED_KIND> kinds = {
      {"browser", COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED},
      {"render", COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED},
      {"frame", COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED},
      {"gpu", COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED},
      {"utility", COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED},
  };
  WebView* webview = shown_webview();
  if (webview == nullptr) {
    log_event("violation", {{"what", "command without an open web view: " + text}});
    return;
  }
  if (word == "process-failed" && rest == "browser exit-first") {
    webview->environment()->fail_browser_process(true);
  } else if (word == "process-failed" && kinds.contains(rest)) {
    const auto kind = kinds.at(rest);
    if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
      webview->environment()->fail_browser_process();
    } else if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED ||
               kind == COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED) {
      // Processes the browser shares among its web views: every one of them hears of it.
      webview->environment()->raise_on_all(kind);
    } else {
      webview->raise_process_failed(kind);
    }
  } else if (word == "hang") {
    // The reference: while the renderer stays hung, the event is raised again "every few
    // seconds"; its process-events guide shows about 15 s. A test may name the cadence.
    webview->start_hang(rest.empty() ? default_unresponsive_interval_ms
                                     : static_cast<unsigned>(std::stoul(rest)));
  } else if (word == "recover") {
    webview->stop_hang("recovered");
  } else if (word == "context-menu") {
    webview->open_context_menu(std::nullopt);
  } else if (word == "context-menu-on-selection") {
    webview->open_context_menu(wide(rest));
  } else if (word == "fetch") {
    webview->fetch(wide(rest));
  } else {
    log_event("violation", {{"what", "unknown command: " + text}});
  }
}

}  // namespace orvexa::runtime_sim
