#pragma once

#include "command_reply.h"

namespace orvexa::soak {

// Runs the query in this process, as the program's command handler runs it, and gives back
// its answer.
CommandReply query_directly();

}  // namespace orvexa::soak
