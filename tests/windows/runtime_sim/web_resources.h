/*
 * Gives the simulated runtime the COM objects for one request: what the page asks for, what the
 * host answers, and the arguments that carry both to the handler. WebView::request builds the
 * arguments around a fresh request, raises the event, then looks at the response the handler may
 * have put there. If the handler took a deferral, that look waits until the deferral is completed.
 * The state sits in public fields so that simulator code can read it directly, while the host goes
 * through the COM methods.
 */
#pragma once

// The request, response and header objects of a web resource request, and the event's
// arguments.

#include <WebView2.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "com_object.h"

namespace orvexa::runtime_sim {

using HeaderList = std::vector<std::pair<std::wstring, std::wstring>>;

// "Name: value" lines separated by CR LF, as CreateWebResourceResponse takes them.
HeaderList parse_header_lines(std::wstring_view text);

// Walks its own copy of a header list, taken by value, so headers added or removed meanwhile do
// not disturb a walk in progress. A caller asks get_HasCurrentHeader before the first
// GetCurrentHeader, as the list may be empty, and goes on while MoveNext reports more. The texts
// it gets must be freed with CoTaskMemFree, as WebView::request does.
class HeaderIterator final : public ComObject<ICoreWebView2HttpHeadersCollectionIterator> {
 public:
  explicit HeaderIterator(HeaderList headers);
  HRESULT STDMETHODCALLTYPE GetCurrentHeader(LPWSTR* name, LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_HasCurrentHeader(BOOL* has) override;
  HRESULT STDMETHODCALLTYPE MoveNext(BOOL* has_next) override;

 private:
  HeaderList headers_;
  std::size_t at_ = 0;
};

class RequestHeaders final : public ComObject<ICoreWebView2HttpRequestHeaders> {
 public:
  RequestHeaders();
  // A list of pairs, not a map: it keeps the order and can hold the same name more than once.
  HeaderList headers;
  HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE GetHeaders(LPCWSTR name,
                                       ICoreWebView2HttpHeadersCollectionIterator** value) override;
  HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* value) override;
  HRESULT STDMETHODCALLTYPE SetHeader(LPCWSTR name, LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE RemoveHeader(LPCWSTR name) override;
  HRESULT STDMETHODCALLTYPE
  GetIterator(ICoreWebView2HttpHeadersCollectionIterator** value) override;
};

class ResponseHeaders final : public ComObject<ICoreWebView2HttpResponseHeaders> {
 public:
  explicit ResponseHeaders(HeaderList list);
  HeaderList headers;
  HRESULT STDMETHODCALLTYPE AppendHeader(LPCWSTR name, LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* value) override;
  HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE GetHeaders(LPCWSTR name,
                                       ICoreWebView2HttpHeadersCollectionIterator** value) override;
  HRESULT STDMETHODCALLTYPE
  GetIterator(ICoreWebView2HttpHeadersCollectionIterator** value) override;
};

class WebResourceRequest final : public ComObject<ICoreWebView2WebResourceRequest> {
 public:
  explicit WebResourceRequest(std::wstring uri);
  std::wstring uri;
  // The simulated page passes only an address when it builds a request, so its method stays GET.
  std::wstring method = L"GET";
  Ref<IStream> content;
  Ref<RequestHeaders> headers;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Content(IStream** value) override;
  HRESULT STDMETHODCALLTYPE put_Content(IStream* value) override;
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** value) override;
};

class WebResourceResponse final : public ComObject<ICoreWebView2WebResourceResponse> {
 public:
  WebResourceResponse(IStream* content, int status, std::wstring reason, HeaderList headers);
  // read_all does not rewind a stream: the body starts at the position the stream is at when the
  // reading begins.
  Ref<IStream> content;
  int status;
  std::wstring reason;
  Ref<ResponseHeaders> headers;
  HRESULT STDMETHODCALLTYPE get_Content(IStream** value) override;
  HRESULT STDMETHODCALLTYPE put_Content(IStream* value) override;
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders** value) override;
  HRESULT STDMETHODCALLTYPE get_StatusCode(int* value) override;
  HRESULT STDMETHODCALLTYPE put_StatusCode(int value) override;
  HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR value) override;
};

// A deferral runs `completed` at its first Complete.
class Deferral final : public ComObject<ICoreWebView2Deferral> {
 public:
  explicit Deferral(std::function<void()> completed);
  HRESULT STDMETHODCALLTYPE Complete() override;

 private:
  std::function<void()> completed_;
};

class WebResourceRequestedArgs final
    : public ComObject<ICoreWebView2WebResourceRequestedEventArgs> {
 public:
  WebResourceRequestedArgs(Ref<WebResourceRequest> request,
                           COREWEBVIEW2_WEB_RESOURCE_CONTEXT context);
  Ref<WebResourceRequest> request;
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
  // Held through the interface, so that the host can set a response of its own making. Still empty
  // when the handler is done means that nobody answered, and the request is logged as one for the
  // network.
  Ref<ICoreWebView2WebResourceResponse> response;
  // Set when the handler took a deferral; run when the handler completes it.
  bool deferred = false;
  // Must be set before the event is raised, since a handler may complete its deferral before it
  // returns. WebView::request queues its answer step here, so that step does not run on the
  // completing thread's call.
  std::function<void()> on_deferral_completed;

  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** value) override;
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** value) override;
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* value) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override;
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* value) override;
};

}  // namespace orvexa::runtime_sim
