// What a test asks of the page and its processes: process failures, a hung renderer, a right
// click, a request the page makes.
#include "context_menu.h"
#include "environment.h"
#include "event_args.h"
#include "event_log.h"
#include "ui_queue.h"
#include "webview.h"

namespace orvexa::runtime_sim {

namespace {

// Only an unresponsive renderer has a reason of its own; every other kind is reported as a crash.
COREWEBVIEW2_PROCESS_FAILED_REASON reason_for(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  return kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE
             ? COREWEBVIEW2_PROCESS_FAILED_REASON_UNRESPONSIVE
             : COREWEBVIEW2_PROCESS_FAILED_REASON_CRASHED;
}

}  // namespace

void WebView::raise_process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  if (closed_) return;
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED) {
    // The document is gone with its renderer until the program reloads it.
    ++navigation_;
    // Events the host posts from now on are logged as lost until a new document has loaded.
    page_ready_ = false;
    stop_hang("render process exited");
  }
  log_event("process_failed", {{"kind", static_cast<int>(kind)}});
  auto arguments = make<ProcessFailedArgs>(kind, reason_for(kind));
  process_failed_.raise(static_cast<ICoreWebView2*>(this),
                        static_cast<ICoreWebView2ProcessFailedEventArgs*>(arguments.get()));
}

void WebView::start_hang(unsigned every_ms) {
  // A second start during a hang is ignored, so the first interval stays in force.
  if (closed_ || dead_ || hung_) return;
  hung_ = true;
  const unsigned round = ++hang_round_;
  Ref<WebView> self(this);
  auto report = std::make_shared<std::function<void()>>();
  *report = [self, round, report, every_ms] {
    // hung_ alone is not enough. If hang 1 stops and hang 2 starts while a report of hang 1 is
    // still queued, hung_ is true again, but round 1 differs from hang_round_ 2 and the old chain
    // ends.
    if (!self->hung_ || self->hang_round_ != round) return;
    self->raise_process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE);
    run_later(*report, every_ms);
  };
  // The first report is queued without a delay; the later ones follow every_ms apart.
  run_later(*report);
}

void WebView::stop_hang(const char* why) {
  if (!hung_) return;
  hung_ = false;
  log_event("responsive_again", {{"why", why}});
}

void WebView::open_context_menu(std::optional<std::wstring> selection) {
  if (closed_ || dead_) return;
  auto menu = default_context_menu(selection.has_value());
  auto target = make<ContextMenuTarget>(source_, selection.value_or(L""), selection.has_value());
  auto arguments = make<ContextMenuRequestedArgs>(menu, target);
  // Run after the handler is finished with the menu, so the log has the items as the handler left
  // them and whether it took over the display.
  const auto shown = [arguments, selection] {
    nlohmann::json fields = {{"selection", selection.has_value()},
                             {"handled", arguments->handled},
                             {"items", arguments->menu->names()},
                             {"deferred", arguments->deferred}};
    fields["shown"] = !arguments->handled && !arguments->menu->items.empty();
    log_event("context_menu", fields);
  };
  // With default menus off, the event is not raised and the handler never sees the click.
  if (!settings_->value("AreDefaultContextMenusEnabled")) {
    log_event("context_menu",
              {{"selection", selection.has_value()}, {"shown", false}, {"disabled", true}});
    return;
  }
  // Set before the event is raised, so that a deferral completed inside the handler already finds
  // it.
  arguments->on_deferral_completed = [shown] { run_later(shown); };
  context_menu_requested_.raise(
      static_cast<ICoreWebView2*>(this),
      static_cast<ICoreWebView2ContextMenuRequestedEventArgs*>(arguments.get()));
  if (!arguments->deferred) shown();
}

void WebView::fetch(const std::wstring& uri) {
  if (closed_ || dead_) return;
  // Tied to the current navigation: if another one begins first, the answer is dropped.
  request(uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH, navigation_, [](Body) {});
}

}  // namespace orvexa::runtime_sim
