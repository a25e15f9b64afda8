#include "host/win/navigation_guard.h"

#include "host/application_origin.h"
#include "host/call/url_origin.h"
#include "host/win/co_task_text.h"

namespace orvexa::host::win {

bool navigation_allowed(std::wstring_view uri) {
  return lies_on_origin(platform::to_utf8(uri), application_origin);
}

HRESULT guard_navigation(ICoreWebView2NavigationStartingEventArgs* arguments) {
  if (arguments == nullptr) return S_OK;
  CoTaskText uri;
  // A navigation whose address cannot be read is not let through either.
  const bool allowed = SUCCEEDED(arguments->get_Uri(uri.put())) && navigation_allowed(uri.get());
  if (!allowed) arguments->put_Cancel(TRUE);
  return S_OK;
}

HRESULT refuse_new_window(ICoreWebView2NewWindowRequestedEventArgs* arguments) {
  if (arguments != nullptr) arguments->put_Handled(TRUE);
  return S_OK;
}

}  // namespace orvexa::host::win
