#pragma once

#include <WebView2.h>

#include "host/host_app.h"

namespace orvexa::host::win {

// The filter under which the web view hands every request to the application origin to us.
const wchar_t* page_request_filter();

// Answers one WebResourceRequested event from `serve`: a request to the application origin gets
// the handler's status, headers and body. Every request the filter hands over is answered, so
// none reaches the network: one whose address cannot be read gets 404, one whose body cannot be
// put in a stream 500. Never fails the event.
HRESULT answer_page_request(ICoreWebView2Environment* environment,
                            ICoreWebView2WebResourceRequestedEventArgs* arguments,
                            const SchemeRequestHandler& serve);

}  // namespace orvexa::host::win
