#include <cstring>
#include <string>

#include "platform/system_message.h"

namespace orvexa::platform {

namespace {

// strerror_r comes in two shapes: the GNU one returns the text, the XSI one fills the buffer
// and returns a status. Overloading on the return type accepts whichever the C library has.
[[maybe_unused]] std::string message_from(const char* text, const char*) { return text; }

[[maybe_unused]] std::string message_from(int status, const char* buffer) {
  return status == 0 ? std::string(buffer) : std::string();
}

}  // namespace

std::string system_message(int code) {
  char buffer[256] = {};
  std::string message = message_from(strerror_r(code, buffer, sizeof buffer), buffer);
  if (message.empty()) message = "Unknown error " + std::to_string(code);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  return message;
}

}  // namespace orvexa::platform
