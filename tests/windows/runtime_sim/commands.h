#pragma once

#include <string>

namespace orvexa::runtime_sim {

// Acts on one command text a test sent to the simulated runtime (runtime_log_win.h lists the
// words): process failures, a hung renderer, context menus, requests of the page.
void run_command(const std::string& text);

}  // namespace orvexa::runtime_sim
