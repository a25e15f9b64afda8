#pragma once

#include <chrono>
#include <functional>

namespace orvexa::e2e {

// Runs the GTK main loop until `done` holds or `timeout` has passed; says whether it held.
bool run_loop_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// Runs the main loop for `duration`, so that whatever was going to happen by then has happened.
void run_loop_for(std::chrono::milliseconds duration);

}  // namespace orvexa::e2e
