#include <windows.h>

#include <string>

#include "platform/fatal_error.h"
#include "platform/standard_output.h"
#include "platform/thread_description_win.h"

namespace orvexa::platform {

namespace {

std::string current_thread_name() {
  const std::string name = thread_description(GetCurrentThread());
  return name.empty() ? "<unnamed>" : name;
}

}  // namespace

void fatal_error(std::string_view message, const char* file, int line) {
  const std::string report = "thread '" + current_thread_name() + "' failed at " + file + ":" +
                             std::to_string(line) + ":\n" + std::string(message) + "\n";
  write_standard_error(report);
  // Ends the process at once: no handler, unwinding or clean-up runs, and the process gets no
  // ordinary exit status. The system does not return from it; should it ever, the trap ends
  // the process just as abruptly.
  RaiseFailFastException(nullptr, nullptr, 0);
  __builtin_trap();
}

}  // namespace orvexa::platform
