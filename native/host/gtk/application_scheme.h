#pragma once

#include <webkit2/webkit2.h>

#include "host/host_app.h"

namespace orvexa::host::gtk {

// Registers the application's private scheme on `context`: requests for the application
// origin are answered by `serve` (status, headers and body as it gives them); a request for any
// other host of the scheme fails, so nothing but the application origin has content.
void register_application_scheme(WebKitWebContext* context, SchemeRequestHandler serve);

}  // namespace orvexa::host::gtk
