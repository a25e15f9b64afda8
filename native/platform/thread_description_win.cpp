#include "platform/thread_description_win.h"

#include "platform/wide_text_win.h"

namespace orvexa::platform {

namespace {

// mingw-w64's headers predate the thread-name calls, so they are looked up in kernel32 by name,
// with the signatures the system documents for them.
using SetThreadDescriptionCall = HRESULT(WINAPI*)(HANDLE, PCWSTR);
using GetThreadDescriptionCall = HRESULT(WINAPI*)(HANDLE, PWSTR*);

template <class Call>
Call kernel32_call(const char* name) {
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  if (kernel32 == nullptr) return nullptr;
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(kernel32, name)));
}

}  // namespace

void set_thread_description(HANDLE thread, const std::string& name) {
  static const auto set = kernel32_call<SetThreadDescriptionCall>("SetThreadDescription");
  auto wide = to_wide(name);
  if (set != nullptr && wide) set(thread, wide.value().c_str());
}

std::string thread_description(HANDLE thread) {
  static const auto get = kernel32_call<GetThreadDescriptionCall>("GetThreadDescription");
  PWSTR name = nullptr;
  if (get == nullptr || FAILED(get(thread, &name)) || name == nullptr) return "";
  std::string text = to_utf8(name);
  LocalFree(name);
  return text;
}

}  // namespace orvexa::platform
