#pragma once

#include <memory>

#include "command_reply.h"
#include "host/host_call.h"

namespace orvexa::soak {

// What the page has been answered so far.
struct ReplyLog {
  long replies = 0;
  CommandReply last;
};

// `handler` unchanged for the page, except that every answer it gives is also written to `log`.
host::ApplicationCommandHandler recorded_command(host::ApplicationCommandHandler handler,
                                                 std::shared_ptr<ReplyLog> log);

}  // namespace orvexa::soak
