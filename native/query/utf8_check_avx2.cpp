#include "query/utf8_check_avx2.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#define ORVEXA_AVX2 __attribute__((target("avx2")))

namespace orvexa::query {
namespace {

// Error classes of a byte pair (previous byte, this byte). A pair is wrong when one class is
// set in all three lookups: by the previous byte's high and low nibble and this byte's high
// nibble.
constexpr std::uint8_t too_short = 1 << 0;          // lead byte then a non-continuation
constexpr std::uint8_t too_long = 1 << 1;           // ASCII then a continuation
constexpr std::uint8_t overlong_3 = 1 << 2;         // E0 80..9F
constexpr std::uint8_t too_large = 1 << 3;          // F4 90..BF, F5..FF then 90..BF
constexpr std::uint8_t surrogate = 1 << 4;          // ED A0..BF
constexpr std::uint8_t overlong_2 = 1 << 5;         // C0..C1 then a continuation
constexpr std::uint8_t too_large_1000 = 1 << 6;     // F5..FF 80..8F
constexpr std::uint8_t overlong_4 = 1 << 6;         // F0 80..8F
constexpr std::uint8_t two_continuations = 1 << 7;  // allowed only inside 3- and 4-byte forms
constexpr std::uint8_t carry = too_short | too_long | two_continuations;

// Each table twice, once per 128-bit lane of the byte shuffle.
struct alignas(32) NibbleTable {
  std::uint8_t values[32];
};

constexpr NibbleTable twice(const std::uint8_t (&table)[16]) {
  NibbleTable result{};
  for (int i = 0; i < 32; ++i) result.values[i] = table[i % 16];
  return result;
}

constexpr std::uint8_t first_high_table[16] = {too_long,
                                               too_long,
                                               too_long,
                                               too_long,
                                               too_long,
                                               too_long,
                                               too_long,
                                               too_long,
                                               two_continuations,
                                               two_continuations,
                                               two_continuations,
                                               two_continuations,
                                               too_short | overlong_2,
                                               too_short,
                                               too_short | overlong_3 | surrogate,
                                               too_short | too_large | too_large_1000 | overlong_4};

constexpr std::uint8_t large = carry | too_large | too_large_1000;
constexpr std::uint8_t first_low_table[16] = {carry | overlong_3 | overlong_2 | overlong_4,
                                              carry | overlong_2,
                                              carry,
                                              carry,
                                              carry | too_large,
                                              large,
                                              large,
                                              large,
                                              large,
                                              large,
                                              large,
                                              large,
                                              large,
                                              large | surrogate,
                                              large,
                                              large};

constexpr std::uint8_t continuation = too_long | overlong_2 | two_continuations;
constexpr std::uint8_t second_high_table[16] = {
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    continuation | overlong_3 | too_large_1000 | overlong_4,
    continuation | overlong_3 | too_large,
    continuation | surrogate | too_large,
    continuation | surrogate | too_large,
    too_short,
    too_short,
    too_short,
    too_short};

constexpr NibbleTable first_high = twice(first_high_table);
constexpr NibbleTable first_low = twice(first_low_table);
constexpr NibbleTable second_high = twice(second_high_table);

// The largest byte each of the last three positions may hold when no sequence is cut off
// at the end of a block.
constexpr NibbleTable incomplete_limit = [] {
  NibbleTable limit{};
  for (int i = 0; i < 29; ++i) limit.values[i] = 0xFF;
  limit.values[29] = 0xEF;
  limit.values[30] = 0xDF;
  limit.values[31] = 0xBF;
  return limit;
}();

ORVEXA_AVX2 inline __m256i load(const NibbleTable& table) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(table.values));
}

ORVEXA_AVX2 inline __m256i high_nibbles(__m256i bytes) {
  return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
}

// The bytes N places before each byte of input; the first N come from the previous block.
template <int N>
ORVEXA_AVX2 inline __m256i previous(__m256i input, __m256i previous_input) {
  return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous_input, input, 0x21), 16 - N);
}

struct CheckState {
  __m256i error;
  __m256i previous_input;
  __m256i previous_incomplete;
};

ORVEXA_AVX2 inline void check_block(CheckState& state, __m256i input) {
  if (_mm256_movemask_epi8(input) == 0) {
    // ASCII: fine unless the block before ended inside a sequence.
    state.error = _mm256_or_si256(state.error, state.previous_incomplete);
    state.previous_input = input;
    state.previous_incomplete = _mm256_setzero_si256();
    return;
  }
  const __m256i previous1 = previous<1>(input, state.previous_input);
  const __m256i low_mask = _mm256_set1_epi8(0x0F);
  const __m256i special = _mm256_and_si256(
      _mm256_and_si256(_mm256_shuffle_epi8(load(first_high), high_nibbles(previous1)),
                       _mm256_shuffle_epi8(load(first_low), _mm256_and_si256(previous1, low_mask))),
      _mm256_shuffle_epi8(load(second_high), high_nibbles(input)));
  // Bytes two after a three- or four-byte lead, or three after a four-byte lead, must be
  // continuations: exactly there the two_continuations class is expected.
  const __m256i third = _mm256_subs_epu8(previous<2>(input, state.previous_input),
                                         _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
  const __m256i fourth = _mm256_subs_epu8(previous<3>(input, state.previous_input),
                                          _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
  const __m256i must_continue =
      _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
  state.error = _mm256_or_si256(state.error, _mm256_xor_si256(must_continue, special));
  state.previous_input = input;
  state.previous_incomplete = _mm256_subs_epu8(input, load(incomplete_limit));
}

ORVEXA_AVX2 bool check(const unsigned char* data, std::size_t size) {
  CheckState state{_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    check_block(state, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i)));
    if (!_mm256_testz_si256(state.error, state.error)) return false;
  }
  // The rest, padded with NUL bytes; a sequence cut off at the end meets a NUL and fails.
  alignas(32) unsigned char tail[32] = {};
  std::memcpy(tail, data + i, size - i);
  check_block(state, _mm256_load_si256(reinterpret_cast<const __m256i*>(tail)));
  return _mm256_testz_si256(state.error, state.error);
}

}  // namespace

bool avx2_supported() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}

bool is_valid_utf8_avx2(std::string_view bytes) {
  return check(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace orvexa::query

#else

#include "query/utf8_decoder.h"

namespace orvexa::query {

bool avx2_supported() { return false; }

bool is_valid_utf8_avx2(std::string_view bytes) {
  return valid_utf8_prefix_length(bytes) == bytes.size();
}

}  // namespace orvexa::query

#endif
