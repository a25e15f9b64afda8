#include "web_resources.h"

#include <cwctype>

namespace orvexa::runtime_sim {

namespace {

bool same_name(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

HeaderList matching(const HeaderList& headers, LPCWSTR name) {
  HeaderList found;
  for (const auto& header : headers) {
    if (name != nullptr && same_name(header.first, name)) found.push_back(header);
  }
  return found;
}

HRESULT first_value(const HeaderList& headers, LPCWSTR name, LPWSTR* value) {
  const HeaderList found = matching(headers, name);
  if (found.empty()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  return hand_out_text(found.front().second, value);
}

HRESULT iterator_over(HeaderList headers, ICoreWebView2HttpHeadersCollectionIterator** value) {
  return make<HeaderIterator>(std::move(headers))
      ->QueryInterface(IID_ICoreWebView2HttpHeadersCollectionIterator,
                       reinterpret_cast<void**>(value));
}

std::wstring_view trimmed(std::wstring_view text) {
  while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

HeaderList parse_header_lines(std::wstring_view text) {
  HeaderList headers;
  while (!text.empty()) {
    const std::size_t end = text.find(L"\r\n");
    const std::wstring_view line = text.substr(0, end);
    text = end == std::wstring_view::npos ? std::wstring_view() : text.substr(end + 2);
    const std::size_t colon = line.find(L':');
    if (colon == std::wstring_view::npos) continue;
    headers.emplace_back(std::wstring(trimmed(line.substr(0, colon))),
                         std::wstring(trimmed(line.substr(colon + 1))));
  }
  return headers;
}

HeaderIterator::HeaderIterator(HeaderList headers)
    : ComObject({IID_ICoreWebView2HttpHeadersCollectionIterator}), headers_(std::move(headers)) {}

HRESULT HeaderIterator::GetCurrentHeader(LPWSTR* name, LPWSTR* value) {
  if (at_ >= headers_.size()) return HRESULT_FROM_WIN32(ERROR_INVALID_INDEX);
  const HRESULT named = hand_out_text(headers_[at_].first, name);
  return FAILED(named) ? named : hand_out_text(headers_[at_].second, value);
}

HRESULT HeaderIterator::get_HasCurrentHeader(BOOL* has) {
  if (has == nullptr) return E_POINTER;
  *has = at_ < headers_.size();
  return S_OK;
}

HRESULT HeaderIterator::MoveNext(BOOL* has_next) {
  if (has_next == nullptr) return E_POINTER;
  if (at_ < headers_.size()) ++at_;
  *has_next = at_ < headers_.size();
  return S_OK;
}

RequestHeaders::RequestHeaders() : ComObject({IID_ICoreWebView2HttpRequestHeaders}) {}

HRESULT RequestHeaders::GetHeader(LPCWSTR name, LPWSTR* value) {
  return first_value(headers, name, value);
}
HRESULT RequestHeaders::GetHeaders(LPCWSTR name,
                                   ICoreWebView2HttpHeadersCollectionIterator** value) {
  return iterator_over(matching(headers, name), value);
}
HRESULT RequestHeaders::Contains(LPCWSTR name, BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = !matching(headers, name).empty();
  return S_OK;
}
HRESULT RequestHeaders::SetHeader(LPCWSTR name, LPCWSTR value) {
  if (name == nullptr || value == nullptr) return E_INVALIDARG;
  RemoveHeader(name);
  headers.emplace_back(name, value);
  return S_OK;
}
HRESULT RequestHeaders::RemoveHeader(LPCWSTR name) {
  std::erase_if(headers, [&](const auto& header) { return same_name(header.first, name); });
  return S_OK;
}
HRESULT RequestHeaders::GetIterator(ICoreWebView2HttpHeadersCollectionIterator** value) {
  return iterator_over(headers, value);
}

ResponseHeaders::ResponseHeaders(HeaderList list)
    : ComObject({IID_ICoreWebView2HttpResponseHeaders}), headers(std::move(list)) {}

HRESULT ResponseHeaders::AppendHeader(LPCWSTR name, LPCWSTR value) {
  if (name == nullptr || value == nullptr) return E_INVALIDARG;
  headers.emplace_back(name, value);
  return S_OK;
}
HRESULT ResponseHeaders::Contains(LPCWSTR name, BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = !matching(headers, name).empty();
  return S_OK;
}
HRESULT ResponseHeaders::GetHeader(LPCWSTR name, LPWSTR* value) {
  return first_value(headers, name, value);
}
HRESULT ResponseHeaders::GetHeaders(LPCWSTR name,
                                    ICoreWebView2HttpHeadersCollectionIterator** value) {
  return iterator_over(matching(headers, name), value);
}
HRESULT ResponseHeaders::GetIterator(ICoreWebView2HttpHeadersCollectionIterator** value) {
  return iterator_over(headers, value);
}

WebResourceRequest::WebResourceRequest(std::wstring address)
    : ComObject({IID_ICoreWebView2WebResourceRequest}),
      uri(std::move(address)),
      headers(make<RequestHeaders>()) {}

HRESULT WebResourceRequest::get_Uri(LPWSTR* value) { return hand_out_text(uri, value); }
HRESULT WebResourceRequest::put_Uri(LPCWSTR value) {
  if (value == nullptr) return E_INVALIDARG;
  uri = value;
  return S_OK;
}
HRESULT WebResourceRequest::get_Method(LPWSTR* value) { return hand_out_text(method, value); }
HRESULT WebResourceRequest::put_Method(LPCWSTR value) {
  if (value == nullptr) return E_INVALIDARG;
  method = value;
  return S_OK;
}
HRESULT WebResourceRequest::get_Content(IStream** value) { return content.hand_out(value); }
HRESULT WebResourceRequest::put_Content(IStream* value) {
  content = Ref<IStream>(value);
  return S_OK;
}
HRESULT WebResourceRequest::get_Headers(ICoreWebView2HttpRequestHeaders** value) {
  if (value == nullptr) return E_POINTER;
  *value = headers.get();
  headers->AddRef();
  return S_OK;
}

WebResourceResponse::WebResourceResponse(IStream* body, int code, std::wstring phrase,
                                         HeaderList list)
    : ComObject({IID_ICoreWebView2WebResourceResponse}),
      content(body),
      status(code),
      reason(std::move(phrase)),
      headers(make<ResponseHeaders>(std::move(list))) {}

HRESULT WebResourceResponse::get_Content(IStream** value) { return content.hand_out(value); }
HRESULT WebResourceResponse::put_Content(IStream* value) {
  content = Ref<IStream>(value);
  return S_OK;
}
HRESULT WebResourceResponse::get_Headers(ICoreWebView2HttpResponseHeaders** value) {
  if (value == nullptr) return E_POINTER;
  *value = headers.get();
  headers->AddRef();
  return S_OK;
}
HRESULT WebResourceResponse::get_StatusCode(int* value) {
  if (value == nullptr) return E_POINTER;
  *value = status;
  return S_OK;
}
HRESULT WebResourceResponse::put_StatusCode(int value) {
  status = value;
  return S_OK;
}
HRESULT WebResourceResponse::get_ReasonPhrase(LPWSTR* value) {
  return hand_out_text(reason, value);
}
HRESULT WebResourceResponse::put_ReasonPhrase(LPCWSTR value) {
  reason = value != nullptr ? value : L"";
  return S_OK;
}

Deferral::Deferral(std::function<void()> completed)
    : ComObject({IID_ICoreWebView2Deferral}), completed_(std::move(completed)) {}

HRESULT Deferral::Complete() {
  if (!completed_) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  auto completed = std::move(completed_);
  completed_ = nullptr;
  completed();
  return S_OK;
}

WebResourceRequestedArgs::WebResourceRequestedArgs(Ref<WebResourceRequest> asked,
                                                   COREWEBVIEW2_WEB_RESOURCE_CONTEXT kind)
    : ComObject({IID_ICoreWebView2WebResourceRequestedEventArgs}),
      request(std::move(asked)),
      context(kind) {}

HRESULT WebResourceRequestedArgs::get_Request(ICoreWebView2WebResourceRequest** value) {
  if (value == nullptr) return E_POINTER;
  *value = request.get();
  request->AddRef();
  return S_OK;
}
HRESULT WebResourceRequestedArgs::get_Response(ICoreWebView2WebResourceResponse** value) {
  return response.hand_out(value);
}
HRESULT WebResourceRequestedArgs::put_Response(ICoreWebView2WebResourceResponse* value) {
  response = Ref<ICoreWebView2WebResourceResponse>(value);
  return S_OK;
}
HRESULT WebResourceRequestedArgs::GetDeferral(ICoreWebView2Deferral** deferral) {
  if (deferral == nullptr) return E_POINTER;
  deferred = true;
  Ref<WebResourceRequestedArgs> self(this);
  *deferral = new Deferral([self] {
    if (self->on_deferral_completed) self->on_deferral_completed();
  });
  return S_OK;
}
HRESULT WebResourceRequestedArgs::get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* value) {
  if (value == nullptr) return E_POINTER;
  *value = context;
  return S_OK;
}

}  // namespace orvexa::runtime_sim
