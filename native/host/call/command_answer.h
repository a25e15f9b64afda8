#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "host/call/call_arguments.h"
#include "host/host_call.h"

namespace orvexa::host {

// A built-in command's outcome: the JSON value to answer with, or why it cannot answer.
using CommandAnswer = ArgumentResult<nlohmann::json>;

// Answers the call with the value, or fails it with "Command <command>: <reason>".
void send_answer(std::string_view command, const CommandAnswer& answer, CallResponder& responder);

}  // namespace orvexa::host
