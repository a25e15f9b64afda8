#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

namespace orvexa::query {

// Builds decoded UTF-8 text. Characters go to a small local buffer that is appended to the
// text in blocks, so the decoders write through a plain pointer instead of growing the
// string per character.
class Utf8Output {
 public:
  explicit Utf8Output(std::size_t expected_size) { text_.reserve(expected_size); }
  Utf8Output(const Utf8Output&) = delete;
  Utf8Output& operator=(const Utf8Output&) = delete;

  std::string take() {
    flush();
    return std::move(text_);
  }

  // Appends a code point below U+110000 that is not a surrogate.
  void code_point(char32_t cp) {
    if (used_ > capacity - 4) flush();
    char* out = buffer_ + used_;
    if (cp < 0x80) {
      out[0] = static_cast<char>(cp);
      used_ += 1;
    } else if (cp < 0x800) {
      out[0] = static_cast<char>(0xC0 | (cp >> 6));
      out[1] = static_cast<char>(0x80 | (cp & 0x3F));
      used_ += 2;
    } else if (cp < 0x10000) {
      out[0] = static_cast<char>(0xE0 | (cp >> 12));
      out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out[2] = static_cast<char>(0x80 | (cp & 0x3F));
      used_ += 3;
    } else {
      out[0] = static_cast<char>(0xF0 | (cp >> 18));
      out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out[3] = static_cast<char>(0x80 | (cp & 0x3F));
      used_ += 4;
    }
  }

  void replacement() { code_point(U'\uFFFD'); }

  // Appends bytes that are already UTF-8 (ASCII runs copied from the input).
  void bytes(const char* data, std::size_t size) {
    if (size <= capacity - used_) {
      std::memcpy(buffer_ + used_, data, size);
      used_ += size;
      return;
    }
    flush();
    text_.append(data, size);
  }

  void flush() {
    text_.append(buffer_, used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t capacity = 8192;

  std::string text_;
  std::size_t used_ = 0;
  char buffer_[capacity];
};

}  // namespace orvexa::query
