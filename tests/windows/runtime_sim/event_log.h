#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace orvexa::runtime_sim {

// Appends one JSON object per line to the file named by ORVEXA_RUNTIME_SIM_LOG: {"event":
// <name>, "ms": <milliseconds since the runtime was loaded>, ...fields}. Each line is written
// through at once, since the program may end with a fail-fast stop that flushes nothing.
void log_event(const std::string& name, nlohmann::json fields = nlohmann::json::object());

// An HRESULT as the log writes it: "0x80004004".
std::string hresult_text(long result);

}  // namespace orvexa::runtime_sim
