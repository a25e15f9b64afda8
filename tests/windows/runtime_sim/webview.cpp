/*
 * Answers the host's calls that need no page activity: settings, scripts, request filters, plain
 * getters, and the end of the web view's life. Scripts and filters are only stored here; the
 * navigation code reads them later, when a document starts or a request is made. Once close() or
 * lose_browser_process() has run, dead_or() turns results into an error for the methods that ask
 * it. Completion handlers are called from the queue, so a host sees its call return before the
 * completion arrives.
 */
#include "webview.h"

#include <algorithm>

#include "environment.h"
#include "event_log.h"
#include "ui_queue.h"

namespace orvexa::runtime_sim {

// Joins the environment's list of web views; the destructor leaves it again, so the list does not
// keep an entry for one that is gone.
WebView::WebView(Environment* environment)
    : ComObject({IID_ICoreWebView2, IID_ICoreWebView2_2, IID_ICoreWebView2_3, IID_ICoreWebView2_4,
                 IID_ICoreWebView2_5, IID_ICoreWebView2_6, IID_ICoreWebView2_7, IID_ICoreWebView2_8,
                 IID_ICoreWebView2_9, IID_ICoreWebView2_10, IID_ICoreWebView2_11}),
      environment_(environment),
      settings_(make<Settings>()) {
  environment_->webviews.push_back(this);
}

WebView::~WebView() {
  std::erase(environment_->webviews, this);
  log_event("webview_released", {});
}

void WebView::close() {
  closed_ = true;
  settings_->closed = true;
  stop_hang("closed");
}

void WebView::lose_browser_process() {
  dead_ = true;
  stop_hang("browser process exited");
}

// Passes `result` through while the web view is alive and replaces it with ERROR_INVALID_STATE
// afterwards. Called with S_OK at the top of a method, it tells whether to go on; where that comes
// before the argument checks, a dead web view gives this error even for a null argument.
HRESULT WebView::dead_or(HRESULT result) const {
  if (closed_ || dead_) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  return result;
}

HRESULT WebView::get_Settings(ICoreWebView2Settings** settings) {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  if (settings == nullptr) return E_POINTER;
  *settings = settings_.get();
  // The caller gets a reference of its own and has to release it.
  settings_->AddRef();
  return S_OK;
}

HRESULT WebView::get_Source(LPWSTR* uri) {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  return hand_out_text(source_, uri);
}

HRESULT WebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  if (script == nullptr) return E_INVALIDARG;
  const std::wstring id = std::to_wstring(next_script_id_++);
  scripts_.push_back({id, script});
  const std::string text = utf8(script);
  // The log tells the length and whether the bridge's marker is present, not the script's text.
  log_event("script_added", {{"id", utf8(id)},
                             {"bytes", text.size()},
                             {"has_secret", text.find("const secret = '") != std::string::npos}});
  if (handler != nullptr) {
    // Keeps the handler alive until the queued call has run, as the caller may release its own
    // reference on return. The id is copied into the lambda for the same reason.
    Ref completed(handler);
    run_later([completed, id] { completed->Invoke(S_OK, id.c_str()); });
  }
  return S_OK;
}

HRESULT WebView::RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  if (id == nullptr) return E_INVALIDARG;
  // An unknown id removes nothing and still gives S_OK. A document that has already started keeps
  // the bridge values it took from the script.
  std::erase_if(scripts_, [&](const Script& script) { return script.id == id; });
  log_event("script_removed", {{"id", utf8(id)}});
  return S_OK;
}

// The page's scripts are not run: every script completes with the JSON null.
HRESULT WebView::ExecuteScript(LPCWSTR script,
                               ICoreWebView2ExecuteScriptCompletedHandler* handler) {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  if (script == nullptr) return E_INVALIDARG;
  log_event("execute_script", {{"bytes", utf8(script).size()}});
  if (handler != nullptr) {
    Ref completed(handler);
    run_later([completed] { completed->Invoke(S_OK, L"null"); });
  }
  return S_OK;
}

HRESULT WebView::PostWebMessageAsString(LPCWSTR text) {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  if (text == nullptr) return E_INVALIDARG;
  log_event("reply_string", {{"text", utf8(text)}, {"page_ready", page_ready_}});
  return S_OK;
}

HRESULT WebView::AddWebResourceRequestedFilter(const LPCWSTR uri,
                                               const COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  if (uri == nullptr) return E_INVALIDARG;
  filters_.push_back({uri, context});
  log_event("filter_added", {{"uri", utf8(uri)}, {"context", static_cast<int>(context)}});
  return S_OK;
}

HRESULT WebView::RemoveWebResourceRequestedFilter(const LPCWSTR uri,
                                                  const COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  if (uri == nullptr) return E_INVALIDARG;
  // Compares the pattern as text, without wildcards, and finds the first entry only: a filter
  // added twice needs two removals.
  const auto found = std::find_if(filters_.begin(), filters_.end(), [&](const Filter& filter) {
    return filter.pattern == uri && filter.context == context;
  });
  if (found == filters_.end()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  filters_.erase(found);
  return S_OK;
}

// Does not ask dead_or(), so it still answers after the web view is closed or dead;
// get_Environment does the same.
HRESULT WebView::get_BrowserProcessId(UINT32* value) {
  if (value == nullptr) return E_POINTER;
  *value = environment_->browser_process_id();
  return S_OK;
}

// The output is written before the state is checked, so a caller reads FALSE even when the result
// is an error.
HRESULT WebView::get_CanGoBack(BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = FALSE;
  return dead_or(S_OK);
}

HRESULT WebView::get_CanGoForward(BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = FALSE;
  return dead_or(S_OK);
}

HRESULT WebView::GoBack() { return dead_or(S_OK); }
HRESULT WebView::GoForward() { return dead_or(S_OK); }

HRESULT WebView::get_DocumentTitle(LPWSTR* title) {
  if (FAILED(dead_or(S_OK))) return dead_or(S_OK);
  return hand_out_text(wide(title_), title);
}

HRESULT WebView::get_Environment(ICoreWebView2Environment** environment) {
  if (environment == nullptr) return E_POINTER;
  *environment = environment_.get();
  environment_->AddRef();
  return S_OK;
}

}  // namespace orvexa::runtime_sim
