#include <pthread.h>

#include <cstdlib>
#include <string>

#include "platform/fatal_error.h"
#include "platform/standard_output.h"

namespace orvexa::platform {

namespace {

std::string current_thread_name() {
  char name[64] = {};
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == '\0') {
    return "<unnamed>";
  }
  return name;
}

}  // namespace

void fatal_error(std::string_view message, const char* file, int line) {
  const std::string report = "thread '" + current_thread_name() + "' failed at " + file + ":" +
                             std::to_string(line) + ":\n" + std::string(message) + "\n";
  write_standard_error(report);
  std::abort();
}

}  // namespace orvexa::platform
