/*
 * Implements the doubles a resource handler talks to. The event arguments hand out the request,
 * EnvironmentDouble builds a response from the handler's arguments and keeps a record of them, and
 * put_Response stores what the handler settled on. Interface pointers leave through hand_out, so
 * each non-null one given to a caller carries a reference that caller must release, while the
 * doubles keep their own. Methods outside that path return E_NOTIMPL and leave their out
 * parameters untouched.
 */
#include "webview2_doubles_resources.h"

namespace orvexa::host::win {

namespace {

// The caller gets its own reference, as COM requires of out parameters. A null object is a valid
// answer, giving S_OK with *out null. Interface is deduced from both arguments, so a call that
// passes a derived double or a bare nullptr has to name it explicitly.
template <class Interface>
HRESULT hand_out(Interface* object, Interface** out) {
  if (out == nullptr) return E_POINTER;
  *out = object;
  if (object != nullptr) object->AddRef();
  return S_OK;
}

}  // namespace

// HttpResponseHeaders

HttpResponseHeadersDouble::HttpResponseHeadersDouble()
    : ComObject(IID_ICoreWebView2HttpResponseHeaders) {}

// Nothing is merged or replaced: appending the same name twice leaves two entries. A null name or
// value records nothing.
HRESULT HttpResponseHeadersDouble::AppendHeader(LPCWSTR name, LPCWSTR value) {
  if (name == nullptr || value == nullptr) return E_INVALIDARG;
  appended.emplace_back(name, value);
  return S_OK;
}
HRESULT HttpResponseHeadersDouble::Contains(LPCWSTR, BOOL*) { return E_NOTIMPL; }
HRESULT HttpResponseHeadersDouble::GetHeader(LPCWSTR, LPWSTR*) { return E_NOTIMPL; }
HRESULT HttpResponseHeadersDouble::GetHeaders(LPCWSTR,
                                              ICoreWebView2HttpHeadersCollectionIterator**) {
  return E_NOTIMPL;
}
HRESULT HttpResponseHeadersDouble::GetIterator(ICoreWebView2HttpHeadersCollectionIterator**) {
  return E_NOTIMPL;
}

// WebResourceResponse

WebResourceResponseDouble::WebResourceResponseDouble(IStream* body, int status_code,
                                                     std::wstring reason_phrase)
    : ComObject(IID_ICoreWebView2WebResourceResponse),
      content(body),
      status(status_code),
      reason(std::move(reason_phrase)) {}

// Gives out the stored stream itself, not a clone, so whoever reads it moves the position the next
// reader starts from.
HRESULT WebResourceResponseDouble::get_Content(IStream** value) {
  return hand_out(content.get(), value);
}
// ComPtr adds its own reference here, as make_double relies on, so the caller still has to release
// the one it holds.
HRESULT WebResourceResponseDouble::put_Content(IStream* value) {
  content = ComPtr<IStream>(value);
  return S_OK;
}
HRESULT WebResourceResponseDouble::get_Headers(ICoreWebView2HttpResponseHeaders** value) {
  return hand_out<ICoreWebView2HttpResponseHeaders>(headers.get(), value);
}
HRESULT WebResourceResponseDouble::get_StatusCode(int* value) {
  if (value == nullptr) return E_POINTER;
  *value = status;
  return S_OK;
}
HRESULT WebResourceResponseDouble::put_StatusCode(int value) {
  status = value;
  return S_OK;
}
HRESULT WebResourceResponseDouble::get_ReasonPhrase(LPWSTR* value) {
  return hand_out_text(reason, value);
}
HRESULT WebResourceResponseDouble::put_ReasonPhrase(LPCWSTR value) {
  // std::wstring can't be built from a null pointer, so null becomes an empty phrase.
  reason = value != nullptr ? value : L"";
  return S_OK;
}

// Environment

EnvironmentDouble::EnvironmentDouble() : ComObject(IID_ICoreWebView2Environment) {}

HRESULT EnvironmentDouble::CreateCoreWebView2Controller(
    HWND, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*) {
  return E_NOTIMPL;
}

HRESULT EnvironmentDouble::CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason,
                                                     LPCWSTR headers,
                                                     ICoreWebView2WebResourceResponse** response) {
  if (response == nullptr) return E_POINTER;
  *response = nullptr;
  // *response is already null here, so a test that sets create_result to a failure sees no
  // response and no new entry in created.
  if (FAILED(create_result)) return create_result;
  CreatedResponse record;
  // Kept apart from body, which can't tell an empty stream from a missing one.
  record.has_content = content != nullptr;
  record.body = read_stream(content);
  record.status = status;
  record.reason = reason != nullptr ? reason : L"";
  record.headers = headers != nullptr ? headers : L"";
  record.response = make_double<WebResourceResponseDouble>(content, status, record.reason);
  // Comes before the move below, which may empty the record. The response now has two references,
  // the record's and the caller's; a later put_Response makes three, and the caller's release
  // brings it back to two.
  hand_out<ICoreWebView2WebResourceResponse>(record.response.get(), response);
  created.push_back(std::move(record));
  return S_OK;
}

HRESULT EnvironmentDouble::get_BrowserVersionString(LPWSTR*) { return E_NOTIMPL; }
HRESULT EnvironmentDouble::add_NewBrowserVersionAvailable(
    ICoreWebView2NewBrowserVersionAvailableEventHandler*, EventRegistrationToken*) {
  return E_NOTIMPL;
}
HRESULT EnvironmentDouble::remove_NewBrowserVersionAvailable(EventRegistrationToken) {
  return E_NOTIMPL;
}

// WebResourceRequest

WebResourceRequestDouble::WebResourceRequestDouble(std::wstring address)
    : ComObject(IID_ICoreWebView2WebResourceRequest), uri(std::move(address)) {}

HRESULT WebResourceRequestDouble::get_Uri(LPWSTR* value) { return hand_out_text(uri, value); }
HRESULT WebResourceRequestDouble::put_Uri(LPCWSTR) { return E_NOTIMPL; }
HRESULT WebResourceRequestDouble::get_Method(LPWSTR* value) { return hand_out_text(method, value); }
HRESULT WebResourceRequestDouble::put_Method(LPCWSTR) { return E_NOTIMPL; }
HRESULT WebResourceRequestDouble::get_Content(IStream** value) {
  // A GET request has no body.
  return hand_out<IStream>(nullptr, value);
}
HRESULT WebResourceRequestDouble::put_Content(IStream*) { return E_NOTIMPL; }
HRESULT WebResourceRequestDouble::get_Headers(ICoreWebView2HttpRequestHeaders**) {
  return E_NOTIMPL;
}

// WebResourceRequested

WebResourceRequestedEventArgsDouble::WebResourceRequestedEventArgsDouble(
    std::wstring address, COREWEBVIEW2_WEB_RESOURCE_CONTEXT resource_context)
    : ComObject(IID_ICoreWebView2WebResourceRequestedEventArgs),
      request(make_double<WebResourceRequestDouble>(std::move(address))),
      context(resource_context) {}

HRESULT WebResourceRequestedEventArgsDouble::get_Request(ICoreWebView2WebResourceRequest** value) {
  return hand_out<ICoreWebView2WebResourceRequest>(request.get(), value);
}
HRESULT WebResourceRequestedEventArgsDouble::get_Response(
    ICoreWebView2WebResourceResponse** value) {
  // The last put wins. Before the first put, or after a null one, the caller gets S_OK and a null
  // response.
  return hand_out(response_puts.empty() ? nullptr : response_puts.back().get(), value);
}
HRESULT WebResourceRequestedEventArgsDouble::put_Response(ICoreWebView2WebResourceResponse* value) {
  response_puts.emplace_back(value);
  return S_OK;
}
HRESULT WebResourceRequestedEventArgsDouble::GetDeferral(ICoreWebView2Deferral**) {
  return E_NOTIMPL;
}
HRESULT WebResourceRequestedEventArgsDouble::get_ResourceContext(
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT* value) {
  if (value == nullptr) return E_POINTER;
  *value = context;
  return S_OK;
}

}  // namespace orvexa::host::win
