/*
 * Lets a test play the engine's side of a resource request: it makes the event arguments with an
 * address, runs a handler with them and an EnvironmentDouble, then reads the public fields to see
 * what happened. A response travels from CreateWebResourceResponse to put_Response, and both
 * doubles hold a reference to it afterwards. These are heap objects that delete themselves on the
 * last Release, so make them with make_double.
 */
#pragma once

// Doubles of the interfaces a WebResourceRequested handler meets: the environment that builds
// responses, the event's arguments, its request and the responses.

#include <WebView2.h>

#include <string>
#include <utility>
#include <vector>

#include "host/win/com_ptr.h"
#include "webview2_doubles.h"

namespace orvexa::host::win {

// A handler can append headers but gets E_NOTIMPL when it reads them back, so tests look in
// appended.
class HttpResponseHeadersDouble final : public ComObject<ICoreWebView2HttpResponseHeaders> {
 public:
  HttpResponseHeadersDouble();

  // Every AppendHeader call in order.
  std::vector<std::pair<std::wstring, std::wstring>> appended;

  HRESULT STDMETHODCALLTYPE AppendHeader(LPCWSTR name, LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* value) override;
  HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE GetHeaders(LPCWSTR name,
                                       ICoreWebView2HttpHeadersCollectionIterator** value) override;
  HRESULT STDMETHODCALLTYPE
  GetIterator(ICoreWebView2HttpHeadersCollectionIterator** value) override;
};

// Starts with an empty header list of its own; header text given to CreateWebResourceResponse
// isn't parsed into it but stays in CreatedResponse::headers. The put_ methods overwrite, so only
// the latest values remain.
class WebResourceResponseDouble final : public ComObject<ICoreWebView2WebResourceResponse> {
 public:
  WebResourceResponseDouble(IStream* body, int status_code, std::wstring reason_phrase);

  // May be null, which get_Content passes on as S_OK with a null stream.
  ComPtr<IStream> content;
  int status;
  std::wstring reason;
  ComPtr<HttpResponseHeadersDouble> headers = make_double<HttpResponseHeadersDouble>();

  HRESULT STDMETHODCALLTYPE get_Content(IStream** value) override;
  HRESULT STDMETHODCALLTYPE put_Content(IStream* value) override;
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders** value) override;
  HRESULT STDMETHODCALLTYPE get_StatusCode(int* value) override;
  HRESULT STDMETHODCALLTYPE put_StatusCode(int value) override;
  HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR value) override;
};

// Builds response doubles and records the arguments of every CreateWebResourceResponse call.
class EnvironmentDouble final : public ComObject<ICoreWebView2Environment> {
 public:
  // One successful call. Body, status and reason are snapshots: later put_ calls on the response
  // change the response's fields, not these.
  struct CreatedResponse {
    bool has_content = false;
    std::string body;  // the content stream's bytes, read in full when the response is made
    int status = 0;
    // Empty for a null argument as well as an empty one; the same holds for headers.
    std::wstring reason;
    std::wstring headers;  // as given: the raw header lines
    ComPtr<WebResourceResponseDouble> response;
  };

  EnvironmentDouble();

  // Grows by one per successful call, in call order; failed calls add nothing.
  std::vector<CreatedResponse> created;
  // What CreateWebResourceResponse returns; a failure makes no response.
  HRESULT create_result = S_OK;

  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse** response) override;
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE
  add_NewBrowserVersionAvailable(ICoreWebView2NewBrowserVersionAvailableEventHandler* handler,
                                 EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE
  remove_NewBrowserVersionAvailable(EventRegistrationToken token) override;
};

// A request without a body, whose address and method a test can set directly; the put_ methods
// refuse, so a handler can't change them.
class WebResourceRequestDouble final : public ComObject<ICoreWebView2WebResourceRequest> {
 public:
  explicit WebResourceRequestDouble(std::wstring address);

  std::wstring uri;
  std::wstring method = L"GET";

  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Content(IStream** value) override;
  HRESULT STDMETHODCALLTYPE put_Content(IStream* value) override;
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** value) override;
};

// Each get_Request returns the same request object, so a test can adjust request->method before
// running the handler.
class WebResourceRequestedEventArgsDouble final
    : public ComObject<ICoreWebView2WebResourceRequestedEventArgs> {
 public:
  // The default context suits a document load; pass another to exercise a handler that looks at
  // get_ResourceContext.
  explicit WebResourceRequestedEventArgsDouble(std::wstring address,
                                               COREWEBVIEW2_WEB_RESOURCE_CONTEXT resource_context =
                                                   COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT);

  ComPtr<WebResourceRequestDouble> request;
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
  // Every put_Response call in order (a null one included).
  std::vector<ComPtr<ICoreWebView2WebResourceResponse>> response_puts;

  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** value) override;
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** value) override;
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* value) override;
  // A handler can't get a deferral here, so only responses put without one can be tested.
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** value) override;
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* value) override;
};

}  // namespace orvexa::host::win
