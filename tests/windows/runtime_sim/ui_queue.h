#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace orvexa::runtime_sim {

// The runtime's delivery to the program's UI thread: tasks run from that thread's message queue,
// after the call that scheduled them has returned, as the runtime's completions and events do.
// A hidden message-only window of class "OrvexaRuntimeSimulator" carries them; it also takes a
// test's commands as WM_COPYDATA text.

// Makes the window on the calling thread, once; every later call belongs to that thread.
void start_ui_queue();

// Runs `task` on the UI thread after `delay_ms`. From another thread only without a delay.
void run_later(std::function<void()> task, unsigned delay_ms = 0);

// The function a test's command text is given to, on the UI thread.
void on_command(std::function<void(const std::string&)> handler);

}  // namespace orvexa::runtime_sim
