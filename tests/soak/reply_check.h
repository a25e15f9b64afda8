#pragma once

#include <optional>
#include <string>

#include "command_reply.h"

namespace orvexa::soak {

// What is wrong with the answer the page got, which showed `cards` cards after it; nothing when
// it equals a direct query made now and the page shows one card per record (one for a failure).
std::optional<std::string> reply_problem(const CommandReply& reply, int cards);

}  // namespace orvexa::soak
