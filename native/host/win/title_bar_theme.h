#pragma once

#include <windows.h>

#include <functional>

namespace orvexa::host::win {

// DwmSetWindowAttribute's shape: the title bar's theme is set through it, so tests can record
// what is asked (Wine draws no Windows title bar).
using WindowAttributeSetter = std::function<HRESULT(HWND, DWORD, const void*, DWORD)>;

// The system's own setter (dwmapi's DwmSetWindowAttribute).
WindowAttributeSetter system_window_attribute_setter();

// Asks the desktop to draw `window`'s title bar and frame dark or light. Windows 10 builds before
// 20H1 know the attribute by an older number, tried when the current one is refused; systems
// older than the dark mode refuse both, which leaves the light title bar. Whether it was taken.
bool set_title_bar_dark(HWND window, bool dark, const WindowAttributeSetter& set);

}  // namespace orvexa::host::win
