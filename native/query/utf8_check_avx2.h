#pragma once

#include <string_view>

namespace orvexa::query {

// Whether this processor runs is_valid_utf8_avx2 (x86-64 with AVX2, built by GCC or Clang).
bool avx2_supported();

// Whether bytes are well-formed UTF-8 as a whole, checked 32 bytes at a time (the
// Keiser-Lemire lookup method). Call only when avx2_supported().
bool is_valid_utf8_avx2(std::string_view bytes);

}  // namespace orvexa::query
