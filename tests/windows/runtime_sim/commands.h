#pragma once

#include <string>

namespace orvexa::runtime_sim {

// Acts on one command text a test sent to the simulated runtime (see the test's helper for the
// words): process failures, a hung renderer, context menus, requests of the page.
void run_command(const std::string& text);

}  // namespace orvexa::runtime_sim
