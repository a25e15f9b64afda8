#pragma once

#include <WebView2.h>

#include "host/host_app.h"

namespace orvexa::host::win {

// The filter under which the web view hands every request to the application origin to us.
const wchar_t* page_request_filter();

// Answers one WebResourceRequested event from `serve`: a request to the application origin gets
// the handler's status, headers and body; any other request is left to the web view. Never
// fails the event: a response that cannot be built leaves the request unanswered.
HRESULT answer_page_request(ICoreWebView2Environment* environment,
                            ICoreWebView2WebResourceRequestedEventArgs* arguments,
                            const SchemeRequestHandler& serve);

}  // namespace orvexa::host::win
