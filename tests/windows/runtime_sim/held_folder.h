#pragma once

#include <string>

namespace orvexa::runtime_sim {

// The browser processes of a program that closes outlive it for a while and hold its user data
// folder until they have ended; a program started meanwhile on that folder cannot have it. A file
// beside the simulated loader stands for those processes across program runs: what folder they
// hold, and until when.

// The folder stays held for `ms` from now.
void hold_folder_after_release(const std::wstring& folder, unsigned ms);

// Whether the folder is still held by the processes of a program that closed.
bool folder_held_by_another_instance(const std::wstring& folder);

}  // namespace orvexa::runtime_sim
