#pragma once

#include <span>
#include <string>
#include <string_view>

// The command bridge's per-launch secret as text, shared by the platform backends, which each
// draw the random bytes from their own system.
namespace orvexa::host {

// The bytes as lower-case hex digits, two per byte.
std::string secret_hex(std::span<const unsigned char> bytes);

// Compares without stopping at the first difference, so the time taken tells nothing about how
// much of a guess was right.
bool same_secret(std::string_view given, std::string_view expected);

}  // namespace orvexa::host
