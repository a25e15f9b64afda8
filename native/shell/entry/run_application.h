#pragma once

namespace orvexa::shell {

// The program's whole life: registers the opener plug-in and the command handler, builds the
// application context, hands it to the host and runs the event loop until the window closes.
// Never returns: the process ends inside the loop.
[[noreturn]] void run_application();

}  // namespace orvexa::shell
