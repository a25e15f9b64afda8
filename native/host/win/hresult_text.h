#pragma once

#include <windows.h>

#include <string>

namespace orvexa::host::win {

// The system's description of `result` with its code, e.g. "Operation aborted (0x80004004)".
std::string hresult_text(HRESULT result);

}  // namespace orvexa::host::win
