#include "host/win/setup_failure_dialog.h"

#include <windows.h>

#include "platform/wide_text_win.h"

namespace orvexa::host::win {

std::wstring setup_failure_text(SetupFailure kind, std::string_view reason,
                                const HostTexts& texts) {
  std::string text(kind == SetupFailure::runtime_missing ? texts.runtime_missing
                                                         : texts.other_setup_failure);
  text.append("\n\n").append(texts.technical_reason).append(reason);
  if (auto wide = platform::to_wide(text)) return std::move(wide).value();
  // A reason that is not valid UTF-8 is left out; the box still says what to do.
  auto without_reason = platform::to_wide(std::string_view(text).substr(0, text.size() - reason.size()));
  return without_reason ? std::move(without_reason).value() : std::wstring();
}

void show_setup_failure(SetupFailure kind, std::string_view reason, const HostTexts& texts,
                        std::string_view title, HWND owner) {
  const std::wstring text = setup_failure_text(kind, reason, texts);
  auto wide_title = platform::to_wide(title);
  MessageBoxW(owner != nullptr && IsWindow(owner) ? owner : nullptr, text.c_str(), wide_title ? wide_title.value().c_str() : L"Orvexa",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace orvexa::host::win
