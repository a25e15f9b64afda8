#include <windows.h>

#include <string>

#include "platform/fatal_error.h"
#include "platform/standard_output.h"
#include "platform/thread_description_win.h"
#include "platform/told_failure_win.h"

namespace orvexa::platform {

namespace {

std::string current_thread_name() {
  const std::string name = thread_description(GetCurrentThread());
  return name.empty() ? "<unnamed>" : name;
}

void write_report(std::string_view message, const char* file, int line) {
  write_standard_error("thread '" + current_thread_name() + "' failed at " + file + ":" +
                       std::to_string(line) + ":\n" + std::string(message) + "\n");
}

}  // namespace

void fatal_error(std::string_view message, const char* file, int line) {
  write_report(message, file, line);
  // Ends the process at once: no handler, unwinding or clean-up runs, and the process gets no
  // ordinary exit status. The system does not return from it; should it ever, the trap ends
  // the process just as abruptly.
  RaiseFailFastException(nullptr, nullptr, 0);
  __builtin_trap();
}

void told_failure_exit(std::string_view message, const char* file, int line) {
  write_report(message, file, line);
  // Every thread ends here, none runs on into clean-up (ExitProcess would call every module's
  // detach routine, the web engine's loader among them).
  TerminateProcess(GetCurrentProcess(), told_failure_status);
  RaiseFailFastException(nullptr, nullptr, 0);
  __builtin_trap();
}

}  // namespace orvexa::platform
