#include "com_object.h"

#include <cstring>

namespace orvexa::runtime_sim {

std::wstring wide(std::string_view utf8_text) {
  if (utf8_text.empty()) return {};
  const int size = static_cast<int>(utf8_text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(), size, text.data(), length);
  return text;
}

std::string utf8(std::wstring_view wide_text) {
  if (wide_text.empty()) return {};
  const int size = static_cast<int>(wide_text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide_text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide_text.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

HRESULT hand_out_text(std::wstring_view text, LPWSTR* out) {
  if (out == nullptr) return E_POINTER;
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (*out == nullptr) return E_OUTOFMEMORY;
  std::memcpy(*out, text.data(), text.size() * sizeof(wchar_t));
  (*out)[text.size()] = L'\0';
  return S_OK;
}

}  // namespace orvexa::runtime_sim
