#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvexa::runtime_sim {

// A fingerprint of a response body (64-bit FNV-1a, in hex), so that the log can name the exact
// bytes the page received without carrying them. The tests compute it over the built files.
inline std::string content_digest(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace orvexa::runtime_sim
