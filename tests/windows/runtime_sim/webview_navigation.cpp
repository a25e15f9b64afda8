// The simulated page: a navigation raises NavigationStarting, then asks for the document and
// every file it names through WebResourceRequested, reads each answer's stream on a thread of its
// own, and once all are in, calls the host through the bridge script's secret.
#include <memory>

#include "content_digest.h"
#include "environment.h"
#include "event_args.h"
#include "event_log.h"
#include "scenario.h"
#include "ui_queue.h"
#include "uri_text.h"
#include "web_resources.h"
#include "webview.h"

namespace orvexa::runtime_sim {

namespace {

// Reads from the stream's present position until a read fails or gives no bytes. A null stream,
// from a response without content, gives an empty text, and a failure midway gives what was read
// so far.
std::string read_all(IStream* stream) {
  std::string bytes;
  if (stream == nullptr) return bytes;
  char buffer[16384];
  ULONG got = 0;
  while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0) bytes.append(buffer, got);
  return bytes;
}

COREWEBVIEW2_WEB_RESOURCE_CONTEXT context_of(const std::wstring& uri) {
  // Cuts off the query and fragment, so that "app.js?v=2" is still seen as a script. With neither
  // present, find_first_of gives npos and substr keeps the whole address.
  const std::wstring path = uri.substr(0, uri.find_first_of(L"?#"));
  if (path.ends_with(L".js")) return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT;
  if (path.ends_with(L".css")) return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET;
  if (path.ends_with(L".svg") || path.ends_with(L".png") || path.ends_with(L".ico")) {
    return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE;
  }
  return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER;
}

// The text between `before` and the next quote in `script`.
std::string quoted_after(const std::string& script, const std::string& before) {
  const std::size_t at = script.find(before);
  if (at == std::string::npos) return {};
  const std::size_t start = at + before.size();
  // For "const secret = 'abc'" and the 16 characters up to the first quote as `before`, start is
  // 16, the next quote is at 19, and the 3 characters "abc" are returned. Without a closing quote,
  // the rest of the script is returned.
  return script.substr(start, script.find('\'', start) - start);
}

std::string title_of(const std::string& html) {
  const std::size_t start = html.find("<title>");
  const std::size_t end = html.find("</title>");
  // A missing tag, or a closing tag found ahead of the opening one, gives an empty title; the last
  // check also keeps the length below from wrapping around.
  if (start == std::string::npos || end == std::string::npos || end < start) return {};
  // 7 is the length of the opening tag. With that tag at 0 and the closing one at 10, the title is
  // the 3 characters from position 7.
  return html.substr(start + 7, end - start - 7);
}

}  // namespace

HRESULT WebView::Navigate(LPCWSTR uri) {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  if (uri == nullptr || origin_of(uri).empty()) return E_INVALIDARG;
  // Shared by all web views of the process, so the scenario counts navigations across them. Calls
  // turned away above are not counted, and neither are reloads.
  static int navigations = 0;
  // The count is raised before it is compared: a navigate_failure of 2 fails the second Navigate,
  // and 0 fails none. The failing call leaves navigated_ and the current page as they were.
  if (++navigations == scenario().navigate_failure) {
    log_event("navigate_failed", {{"uri", utf8(uri)}, {"result", hresult_text(E_FAIL)}});
    return E_FAIL;
  }
  log_event("navigate", {{"uri", utf8(uri)}, {"settings", settings_->snapshot()}});
  navigated_ = true;
  begin_navigation(uri);
  return S_OK;
}

HRESULT WebView::add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                          EventRegistrationToken* token) {
  // Lets a test see how the host copes when it cannot register its handler. Nothing is added to
  // the list, so requests then go to the network unless another handler is there.
  if (scenario().resource_handler_fails) {
    log_event("resource_handler_refused", {{"result", hresult_text(E_FAIL)}});
    return E_FAIL;
  }
  return web_resource_requested_.add(handler, token);
}

HRESULT WebView::Reload() {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  log_event("reload", {{"uri", utf8(source_)}});
  // A new renderer takes over: a hung one stops being reported.
  stop_hang("reloaded");
  // Before the first successful Navigate there is no document to load again, yet the call still
  // succeeds.
  if (navigated_) begin_navigation(source_);
  return S_OK;
}

HRESULT WebView::Stop() {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  // Nothing is torn down here: steps that carry the old number stop at their next check of
  // current().
  ++navigation_;
  return S_OK;
}

void WebView::begin_navigation(const std::wstring& uri) {
  const UINT64 navigation = ++navigation_;
  // Cleared now and not in the queued step, since the old page no longer counts as ready once a
  // new load is asked for.
  page_ready_ = false;
  Ref<WebView> self(this);
  run_later([self, uri, navigation] {
    if (!self->current(navigation)) return;
    auto arguments = make<NavigationStartingArgs>(uri, navigation);
    self->navigation_starting_.raise(
        static_cast<ICoreWebView2*>(self.get()),
        static_cast<ICoreWebView2NavigationStartingEventArgs*>(arguments.get()));
    log_event("navigation_starting", {{"uri", utf8(uri)}, {"cancelled", arguments->cancel}});
    // After a cancel, source_, title_ and bridge_ still describe the document before, as only
    // start_document and its steps replace them.
    if (arguments->cancel) return;
    self->start_document(uri, navigation);
  });
}

void WebView::start_document(const std::wstring& uri, UINT64 navigation) {
  source_ = uri;
  // The old page's call went away with it. If it stayed pending, a network change in the new page
  // would wait for an answer that the page no longer expects.
  pending_call_.reset();
  load_again_ = false;
  // The scripts in place now run in the new document; the bridge's takes the secret along.
  bridge_.reset();
  for (const Script& script : scripts_) {
    const std::string text = utf8(script.text);
    const std::string secret = quoted_after(text, "const secret = '");
    // A script without the marker gives an empty secret and is passed over. If several scripts
    // carry one, the last in the list wins.
    if (!secret.empty()) bridge_ = Bridge{quoted_after(text, "location.origin !== '"), secret};
  }
  Ref<WebView> self(this);
  request(uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT, navigation,
          [self, uri, navigation](Body document) {
            // Nobody answered for the document itself, so the navigation is completed as failed
            // and no files are requested.
            if (!document) {
              auto arguments = make<NavigationCompletedArgs>(false, navigation);
              self->navigation_completed_.raise(
                  static_cast<ICoreWebView2*>(self.get()),
                  static_cast<ICoreWebView2NavigationCompletedEventArgs*>(arguments.get()));
              return;
            }
            self->title_ = title_of(*document);
            self->load_assets(uri, *document, navigation);
          });
}

void WebView::load_assets(const std::wstring& document_uri, const std::string& document,
                          UINT64 navigation) {
  std::vector<std::wstring> assets;
  for (const std::wstring& named : named_files(document)) {
    const std::wstring uri = resolve_uri(document_uri, named);
    // Files of another origin are left out without a log entry.
    if (origin_of(uri) == origin_of(document_uri)) assets.push_back(uri);
  }
  struct Loading {
    std::size_t left;
    std::size_t missing = 0;
  };
  // The full count must be in place before the first request, because a request that no handler
  // takes is settled before request() returns. Counting up along the way could reach 0 with files
  // still to ask for.
  auto loading = std::make_shared<Loading>(Loading{assets.size()});
  Ref<WebView> self(this);
  auto one_done = [self, loading, navigation](Body body) {
    if (!body) ++loading->missing;
    // With three files, one of them unanswered, left goes 3, 2, 1, 0 and missing ends at 1; only
    // the step that reaches 0 finishes the page.
    if (--loading->left == 0) {
      log_event("assets_loaded", {{"missing", loading->missing}});
      self->page_loaded(navigation);
    }
  };
  // With no files, one_done would not run at all and the page would never finish, so it is
  // finished here.
  if (assets.empty()) {
    page_loaded(navigation);
    return;
  }
  for (const std::wstring& uri : assets) request(uri, context_of(uri), navigation, one_done);
}

// The bridge script's page calls the host once it is up: the application asks for the network
// interfaces first thing.
void WebView::page_loaded(UINT64 navigation) {
  // The navigation may have been replaced while the last file was being settled.
  if (!current(navigation)) return;
  page_ready_ = true;
  log_event("document_loaded", {{"uri", utf8(source_)}, {"title", title_}});
  // A page whose script loops forever once it has loaded: no reload or new web view cures it.
  if (scenario().hang_on_every_load_ms > 0) start_hang(scenario().hang_on_every_load_ms);
  // A hang started just above only queues its first report, so NavigationCompleted is raised
  // before that.
  auto completed = make<NavigationCompletedArgs>(true, navigation);
  navigation_completed_.raise(
      static_cast<ICoreWebView2*>(this),
      static_cast<ICoreWebView2NavigationCompletedEventArgs*>(completed.get()));
  // Read after the event, so settings that a NavigationCompleted handler changes count for this
  // page.
  const bool scripts_run = settings_->value("IsScriptEnabled");
  const bool messages_pass = settings_->value("IsWebMessageEnabled");
  // The page makes its first call only if the bridge was in place when the document started,
  // scripts and web messages are both on, and the document's origin is the one the script checks
  // for.
  if (!bridge_ || !scripts_run || !messages_pass || utf8(origin_of(source_)) != bridge_->origin) {
    log_event("page_without_bridge", {{"scripts", scripts_run}, {"web_messages", messages_pass}});
    return;
  }
  call_for_interfaces();
}

bool WebView::filtered(const std::wstring& uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) const {
  for (const Filter& filter : filters_) {
    // A filter for all contexts fits any request; any other must name the same context.
    const bool context_matches =
        filter.context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL || filter.context == context;
    if (context_matches && wildcard_match(filter.pattern, uri)) return true;
  }
  return false;
}

void WebView::request(const std::wstring& uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                      UINT64 navigation, std::function<void(Body)> done) {
  // A stale request is dropped without a log entry, and `done` is not run.
  if (!current(navigation)) return;
  log_event("request", {{"uri", utf8(uri)}, {"context", static_cast<int>(context)}});
  const auto to_network = [uri, done](bool was_filtered) {
    // Nothing answered: the runtime would fetch it from the network.
    log_event("network", {{"uri", utf8(uri)}, {"filtered", was_filtered}});
    done(std::nullopt);
  };
  // A request reaches the host only if a filter fits and a handler is registered. The log keeps
  // the two cases apart: filtered is false when no filter fits, and true when only the handler is
  // missing.
  if (!filtered(uri, context) || web_resource_requested_.empty()) {
    to_network(filtered(uri, context));
    return;
  }
  auto arguments = make<WebResourceRequestedArgs>(make<WebResourceRequest>(uri), context);
  Ref<WebView> self(this);
  // The step after the handler's decision. It holds the arguments and the web view, so both
  // outlive the wait for a deferral.
  auto answered = [self, arguments, uri, navigation, done, to_network] {
    // A deferral can take long; by its end the page that asked may have been replaced.
    if (!self->current(navigation)) return;
    if (!arguments->response) {
      to_network(true);
      return;
    }
    ICoreWebView2WebResourceResponse* response = arguments->response.get();
    int status = 0;
    LPWSTR reason = nullptr;
    response->get_StatusCode(&status);
    response->get_ReasonPhrase(&reason);
    Ref<ICoreWebView2HttpResponseHeaders> headers;
    response->get_Headers(headers.put());
    nlohmann::json header_fields = nlohmann::json::object();
    Ref<ICoreWebView2HttpHeadersCollectionIterator> each;
    if (headers) headers->GetIterator(each.put());
    BOOL more = FALSE;
    // Without headers or an iterator, `more` stays FALSE, the loop is skipped and the log shows an
    // empty object.
    if (each) each->get_HasCurrentHeader(&more);
    while (more) {
      LPWSTR name = nullptr, value = nullptr;
      each->GetCurrentHeader(&name, &value);
      // Keyed by name, so of two headers with the same name the log shows the later one.
      header_fields[utf8(name)] = utf8(value);
      // The texts were allocated for the caller; they are freed only after utf8() has copied them.
      CoTaskMemFree(name);
      CoTaskMemFree(value);
      each->MoveNext(&more);
    }
    nlohmann::json fields = {{"uri", utf8(uri)},
                             {"status", status},
                             {"reason", utf8(reason)},
                             {"headers", header_fields}};
    CoTaskMemFree(reason);
    Ref<IStream> content;
    response->get_Content(content.put());
    // The runtime reads the stream later, on a thread of its own.
    run_in_background([self, content, fields, navigation, done]() mutable {
      const std::string body = read_all(content.get());
      // Lets go of this lambda's hold on the stream as soon as it is read, without waiting for the
      // queued step below.
      content.reset();
      run_later([self, body, fields, navigation, done]() mutable {
        fields["length"] = body.size();
        fields["digest"] = content_digest(body);
        log_event("response", fields);
        // Checked again because the reading took time. The response is logged in either case, but
        // a replaced page does not get the body.
        if (self->current(navigation)) done(body);
      });
    });
  };
  // A deferral may be completed from any thread, even inside the handler.
  arguments->on_deferral_completed = [answered] { run_later(answered); };
  web_resource_requested_.raise(
      static_cast<ICoreWebView2*>(this),
      static_cast<ICoreWebView2WebResourceRequestedEventArgs*>(arguments.get()));
  // Without a deferral the handler's decision is final when the event returns, so the answer is
  // taken at once. With one, on_deferral_completed queues the same step.
  if (!arguments->deferred) answered();
}

}  // namespace orvexa::runtime_sim
