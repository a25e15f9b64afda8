// The program's entry. Command-line arguments are not interpreted.
#include "platform/standard_streams.h"
#include "shell/entry/run_application.h"

int main() {
  orvexa::platform::open_missing_standard_streams();
  orvexa::shell::run_application();
}
