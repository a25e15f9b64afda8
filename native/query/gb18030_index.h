#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace orvexa::query {

// The Encoding Standard's gb18030 indexes (GB18030-2022 edition), generated into
// gb18030_index.cpp from the package data by tools/gen_gb18030_index.mjs.

// One code point per two-byte pointer: (lead - 0x81) * 190 + (trail - offset).
inline constexpr std::size_t gb18030_two_byte_count = 126 * 190;
extern const std::array<std::uint16_t, gb18030_two_byte_count> gb18030_two_byte_index;

// Start of one linear run of four-byte pointers; a pointer maps to code_point + (pointer -
// this pointer) of the last range starting at or before it. Ascending by pointer.
struct Gb18030Range {
  std::uint32_t pointer;
  std::uint32_t code_point;
};
extern const std::span<const Gb18030Range> gb18030_ranges;

}  // namespace orvexa::query
