#include "host/application_origin.h"
#include "host/webview2_bridge_script.h"
#include "host/win/web_message_bridge.h"
#include "platform/wide_text_win.h"

namespace orvexa::host::win {

std::wstring web_message_bridge_script(const std::string& secret, const std::string& language) {
  auto wide = platform::to_wide(webview2_bridge_script(application_origin, secret, language));
  return wide ? std::move(wide).value() : std::wstring();
}

}  // namespace orvexa::host::win
