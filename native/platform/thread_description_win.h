#pragma once

#include <windows.h>

#include <string>

namespace orvexa::platform {

// A thread's name, as debuggers and crash reports show it. A system without thread names
// (before Windows 10 1607) leaves threads unnamed: setting does nothing, reading gives "".
void set_thread_description(HANDLE thread, const std::string& name);
std::string thread_description(HANDLE thread);

}  // namespace orvexa::platform
