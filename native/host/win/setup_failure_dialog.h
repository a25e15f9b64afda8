#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "host/host_app.h"

namespace orvexa::host::win {

enum class SetupFailure {
  runtime_missing,  // no WebView2 runtime is installed
  other,            // anything else that stops the window from opening
};

// The text of the box that tells the user why the window cannot open: what is wrong and what
// to do, in the user's language (`texts`), with the technical reason below.
std::wstring setup_failure_text(SetupFailure kind, std::string_view reason,
                                const HostTexts& texts);

// Shows that text in a modal message box with the error icon and `title`, owned by `owner` (the
// window that could not be filled, disabled while the box is up) when there is one, and returns
// when the user has dismissed it. The program is of the graphical subsystem: without the box a
// failed start would show nothing at all.
void show_setup_failure(SetupFailure kind, std::string_view reason, const HostTexts& texts,
                        std::string_view title, HWND owner = nullptr);

}  // namespace orvexa::host::win
