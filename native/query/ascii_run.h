#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORVEXA_ASCII_RUN_SSE2 1
#endif

namespace orvexa::query {

// Number of ASCII bytes (below 0x80) at the start of [data, data + size). Reports are mostly
// ASCII, so the decoders skip and copy such runs whole instead of byte by byte.
inline std::size_t ascii_run_length(const unsigned char* data, std::size_t size) {
  std::size_t i = 0;
#ifdef ORVEXA_ASCII_RUN_SSE2
  while (i + 64 <= size) {
    const auto* block = reinterpret_cast<const __m128i*>(data + i);
    const __m128i any =
        _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                     _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
    if (_mm_movemask_epi8(any) != 0) break;
    i += 64;
  }
  while (i + 16 <= size) {
    const int high_bits =
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)));
    if (high_bits != 0) return i + std::countr_zero(static_cast<unsigned>(high_bits));
    i += 16;
  }
#else
  constexpr std::uint64_t high_bits_mask = 0x8080808080808080u;
  while (i + 8 <= size) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    if ((word & high_bits_mask) != 0) break;
    i += 8;
  }
#endif
  while (i < size && data[i] < 0x80) ++i;
  return i;
}

}  // namespace orvexa::query
