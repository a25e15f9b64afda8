#include "host/win/setup_failure_dialog.h"

#include <windows.h>

#include "platform/wide_text_win.h"

namespace orvexa::host::win {

namespace {

// "Orvexa needs the Microsoft Edge WebView2 Runtime to show its window, and it is not installed
// on this computer. Download and install it from Microsoft's WebView2 page, then open Orvexa
// again."
constexpr std::string_view runtime_missing_text =
    "Orvexa 需要 Microsoft Edge WebView2 运行时才能显示窗口，但本机尚未安装该运行时。\n\n"
    "请从 Microsoft 的 WebView2 页面下载并安装后，再重新打开 Orvexa：\n"
    "https://developer.microsoft.com/microsoft-edge/webview2/";

// "Orvexa cannot open its window."
constexpr std::string_view other_failure_text = "Orvexa 无法打开窗口。";

// "Technical reason: "
constexpr std::string_view reason_label = "\n\n技术原因：";

}  // namespace

std::wstring setup_failure_text(SetupFailure kind, std::string_view reason) {
  std::string text(kind == SetupFailure::runtime_missing ? runtime_missing_text
                                                         : other_failure_text);
  text.append(reason_label).append(reason);
  if (auto wide = platform::to_wide(text)) return std::move(wide).value();
  // A reason that is not valid UTF-8 is left out; the box still says what to do.
  auto without_reason = platform::to_wide(std::string_view(text).substr(0, text.size() - reason.size()));
  return without_reason ? std::move(without_reason).value() : std::wstring();
}

void show_setup_failure(SetupFailure kind, std::string_view reason, std::string_view title,
                        HWND owner) {
  const std::wstring text = setup_failure_text(kind, reason);
  auto wide_title = platform::to_wide(title);
  MessageBoxW(owner != nullptr && IsWindow(owner) ? owner : nullptr, text.c_str(), wide_title ? wide_title.value().c_str() : L"Orvexa",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace orvexa::host::win
