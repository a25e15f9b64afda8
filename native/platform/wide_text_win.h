#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/process.h"

namespace orvexa::platform {

// UTF-8 to UTF-16 for the system's wide-character functions. Malformed UTF-8 is refused
// (ERROR_NO_UNICODE_TRANSLATION) rather than silently changed into another name or argument.
Result<std::wstring, ProcessFailure> to_wide(std::string_view text);

// UTF-16 from the system to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string to_utf8(std::wstring_view text);

}  // namespace orvexa::platform
