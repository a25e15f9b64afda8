#pragma once

namespace orvexa::soak {

// From now on SIGINT and SIGTERM ask the run to stop (seen by the main loop) instead of ending
// the process, so that it still closes the window, removes its data folder and prints what it
// has.
void watch_for_stop_signals();

// Whether one of those signals has arrived.
bool stop_requested();

}  // namespace orvexa::soak
