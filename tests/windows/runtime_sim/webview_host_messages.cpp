// What the host posts to the page, as the reference for PostWebMessageAsJson documents it: the
// text must be JSON; "the message is sent asynchronously", to the top-level document's
// window.chrome.webview, only while IsWebMessageEnabled is on, and not at all if a navigation
// occurs first. The page is the application's: its bridge script settles a call by its answer's
// id and hands {"event": name} (no id) to the listeners of that name; the page's listener of
// "network-changed" loads the list again the way Refresh does, once more after a call in flight.
#include "environment.h"
#include "event_args.h"
#include "event_log.h"
#include "settings.h"
#include "ui_queue.h"
#include "uri_text.h"
#include "webview.h"

namespace orvexa::runtime_sim {

HRESULT WebView::PostWebMessageAsJson(LPCWSTR json) {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  if (json == nullptr) return E_INVALIDARG;
  const std::string text = utf8(json);
  const nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
  if (message.is_discarded()) {
    log_event("violation", {{"what", "PostWebMessageAsJson with text that is not JSON"}});
    return E_INVALIDARG;
  }
  if (message.is_object() && !message.contains("id") && message.contains("event")) {
    log_event("page_event_posted", {{"json", text}, {"page_ready", page_ready_}});
    if (message["event"].is_string()) deliver_page_event(message["event"], navigation_);
    return S_OK;
  }
  log_event("reply", {{"json", text}, {"page_ready", page_ready_}});
  if (message.is_object() && message.contains("id") && message["id"].is_number_unsigned()) {
    Ref<WebView> self(this);
    const UINT64 id = message["id"];
    const UINT64 navigation = navigation_;
    run_later([self, id, navigation] {
      if (self->current(navigation)) self->answered(id);
    });
  }
  return S_OK;
}

void WebView::deliver_page_event(const std::string& event, UINT64 navigation) {
  Ref<WebView> self(this);
  run_later([self, event, navigation] {
    const char* lost = nullptr;
    if (!self->current(navigation)) {
      lost = "a navigation came first";
    } else if (!self->settings_->value("IsWebMessageEnabled")) {
      lost = "web messages are off";
    } else if (!self->bridge_ || !self->page_ready_) {
      lost = "no listener in the page";
    }
    if (lost != nullptr) {
      log_event("page_event_lost", {{"name", event}, {"why", lost}});
      return;
    }
    log_event("page_event", {{"name", event}, {"uri", utf8(self->source_)}});
    if (event != "network-changed") return;
    if (self->pending_call_) {
      self->load_again_ = true;
    } else {
      self->call_for_interfaces();
    }
  });
}

void WebView::answered(UINT64 id) {
  if (pending_call_ != id) return;
  pending_call_.reset();
  if (std::exchange(load_again_, false)) call_for_interfaces();
}

void WebView::call_for_interfaces() {
  if (!bridge_) return;
  const UINT64 id = ++last_call_id_;
  pending_call_ = id;
  const std::string message = "{\"secret\":\"" + bridge_->secret +
                              "\",\"id\":" + std::to_string(id) +
                              ",\"command\":\"get_network_interfaces\",\"args\":{}}";
  log_event("page_posted", {{"json", message}});
  auto arguments = make<WebMessageArgs>(source_, wide(message));
  web_message_received_.raise(
      static_cast<ICoreWebView2*>(this),
      static_cast<ICoreWebView2WebMessageReceivedEventArgs*>(arguments.get()));
}

}  // namespace orvexa::runtime_sim
