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
    case 500: return L"Internal Server Error";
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
  if (environment == nullptr || arguments == nullptr) return S_OK;
  ComPtr<ICoreWebView2WebResourceRequest> request;
  CoTaskText uri;
  std::string url;
  if (SUCCEEDED(arguments->get_Request(request.put())) && request &&
      SUCCEEDED(request->get_Uri(uri.put()))) {
    url = uri.utf8();
  }
  // Every request the filter hands us is answered here: one left unanswered would go on to the
  // network, where a ".localhost" name is the loopback address and whatever listens there would
  // be loaded into the application's origin.
  SchemeResponse response;
  if (serve && lies_on_origin(url, asset_origin)) {
    response = serve(url);
  } else {
    response.status = 404;
  }
  // The stream holds a copy of the body: the web view reads it after this call returns.
  ComPtr<IStream> content;
  *content.put() = SHCreateMemStream(reinterpret_cast<const BYTE*>(response.body.data()),
                                     static_cast<UINT>(response.body.size()));
  if (!content) response = SchemeResponse{.status = 500, .headers = {}, .body = {}};
  ComPtr<ICoreWebView2WebResourceResponse> answer;
  const std::wstring headers = header_lines(response);
  if (SUCCEEDED(environment->CreateWebResourceResponse(content.get(), response.status,
                                                       reason_phrase(response.status),
                                                       headers.c_str(), answer.put()))) {
    arguments->put_Response(answer.get());
  }
  return S_OK;
}

}  // namespace orvexa::host::win
