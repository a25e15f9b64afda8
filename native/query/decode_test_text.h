#pragma once

// Shared by the decoder tests: bytes from a list of values, and a strict UTF-8 reader of
// its own so the tests do not check the decoders' output with the decoders' own code.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvexa::query::testing {

inline std::string bytes_of(std::initializer_list<unsigned char> values) {
  return std::string(values.begin(), values.end());
}

// The bytes as a string, for messages and for decoders that take text.
inline std::string text_of(const std::vector<unsigned char>& input) {
  return std::string(input.begin(), input.end());
}

// The code points of well-formed UTF-8, or none for anything else.
inline std::optional<std::u32string> strict_code_points(std::string_view text) {
  std::u32string result;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int trails = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      trails = 1;
      cp = lead & 0x1Fu;
      minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      trails = 2;
      cp = lead & 0x0Fu;
      minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      trails = 3;
      cp = lead & 0x07u;
      minimum = 0x10000;
    } else {
      return std::nullopt;
    }
    if (text.size() - i <= static_cast<std::size_t>(trails)) return std::nullopt;
    for (int k = 1; k <= trails; ++k) {
      const auto trail = static_cast<unsigned char>(text[i + k]);
      if ((trail & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (trail & 0x3Fu);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    result.push_back(cp);
    i += static_cast<std::size_t>(trails) + 1;
  }
  return result;
}

// The code points of decoder output; fails the test when the output is not valid UTF-8.
inline std::u32string code_points(std::string_view decoded) {
  std::optional<std::u32string> points = strict_code_points(decoded);
  EXPECT_TRUE(points.has_value()) << "output is not valid UTF-8";
  return points.value_or(U"<invalid UTF-8>");
}

}  // namespace orvexa::query::testing
