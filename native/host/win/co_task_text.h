#pragma once

#include <objbase.h>

#include <string>

#include "platform/wide_text_win.h"

namespace orvexa::host::win {

// Owns a wide string the SDK hands out with CoTaskMemAlloc and frees it with CoTaskMemFree.
class CoTaskText {
 public:
  CoTaskText() = default;
  CoTaskText(const CoTaskText&) = delete;
  CoTaskText& operator=(const CoTaskText&) = delete;
  ~CoTaskText() { CoTaskMemFree(text_); }

  LPWSTR* put() {
    CoTaskMemFree(text_);
    text_ = nullptr;
    return &text_;
  }
  const wchar_t* get() const { return text_ != nullptr ? text_ : L""; }
  std::string utf8() const { return platform::to_utf8(get()); }

 private:
  LPWSTR text_ = nullptr;
};

}  // namespace orvexa::host::win
