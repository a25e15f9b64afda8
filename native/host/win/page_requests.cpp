#include "host/win/page_requests.h"

#include <shlwapi.h>

#include <string>

#include "host/application_origin.h"
#include "host/call/url_origin.h"
#include "host/win/co_task_text.h"
#include "host/win/com_ptr.h"

namespace orvexa::host::win {

namespace {

// The headers as the SDK takes them: "Name: value" lines separated by CR LF.
std::wstring header_lines(const SchemeResponse& response) {
  std::string lines;
  for (const auto& [name, value] : response.headers) {
    if (!lines.empty()) lines += "\r\n";
    lines += name + ": " + value;
  }
  auto wide = platform::to_wide(lines);
  return wide ? std::move(wide).value() : std::wstring();
}

const wchar_t* reason_phrase(int status) {
  switch (status) {
    case 200: return L"OK";
    case 404: return L"Not Found";
    default: return L"";
  }
}

}  // namespace

const wchar_t* page_request_filter() {
  static const std::wstring filter = [] {
    auto wide = platform::to_wide(std::string(asset_origin) + "/*");
    return wide ? std::move(wide).value() : std::wstring();
  }();
  return filter.c_str();
}

HRESULT answer_page_request(ICoreWebView2Environment* environment,
                            ICoreWebView2WebResourceRequestedEventArgs* arguments,
                            const SchemeRequestHandler& serve) {
  if (environment == nullptr || arguments == nullptr || !serve) return S_OK;
  ComPtr<ICoreWebView2WebResourceRequest> request;
  CoTaskText uri;
  if (FAILED(arguments->get_Request(request.put())) || !request ||
      FAILED(request->get_Uri(uri.put()))) {
    return S_OK;
  }
  const std::string url = uri.utf8();
  if (!lies_on_origin(url, asset_origin)) return S_OK;

  const SchemeResponse response = serve(url);
  // The stream holds a copy of the body: the web view reads it after this call returns.
  ComPtr<IStream> content;
  *content.put() = SHCreateMemStream(reinterpret_cast<const BYTE*>(response.body.data()),
                                     static_cast<UINT>(response.body.size()));
  if (!content) return S_OK;
  ComPtr<ICoreWebView2WebResourceResponse> answer;
  const std::wstring headers = header_lines(response);
  if (FAILED(environment->CreateWebResourceResponse(content.get(), response.status,
                                                    reason_phrase(response.status),
                                                    headers.c_str(), answer.put()))) {
    return S_OK;
  }
  arguments->put_Response(answer.get());
  return S_OK;
}

}  // namespace orvexa::host::win
