#pragma once

#include <functional>
#include <memory>

#include "platform/network_change_socket_linux.h"
#include "platform/network_watch.h"

namespace orvexa::platform {

// The watch over `socket`, from GLib's default main context: `changed` after each batch that
// told a change. A socket that fails, or whose other end has gone, ends the watch with one line
// on standard error instead of waking the loop again and again.
std::unique_ptr<NetworkWatch> watch_route_socket(NetworkChangeSocket socket,
                                                 std::function<void()> changed);

}  // namespace orvexa::platform
