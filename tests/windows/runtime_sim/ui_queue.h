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

// Runs `task` on a thread of the system's pool, as the runtime does its own background work
// (reading a response's stream). Not std::thread: a detached one was seen under Wine starting
// without its state (a null read in the thread library's start routine).
void run_in_background(std::function<void()> task);

// The function a test's command text is given to, on the UI thread.
void on_command(std::function<void(const std::string&)> handler);

}  // namespace orvexa::runtime_sim
