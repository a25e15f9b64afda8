#pragma once

// The Windows network watch, with the system's change notifications as a seam: the program
// registers with iphlpapi's own functions, a test with functions of its own that call back from
// threads of their choosing.

// Windows Sockets' types first: the IP helper's headers need them.
// clang-format off
#include <winsock2.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>
// clang-format on

#include <functional>
#include <memory>
#include <string>

#include "common/result.h"
#include "platform/network_watch.h"

namespace orvexa::platform {

// The notification functions the watch registers with and cancels through.
struct NetworkNotifyFunctions {
  decltype(&::NotifyIpInterfaceChange) notify_interface = nullptr;
  decltype(&::NotifyUnicastIpAddressChange) notify_address = nullptr;
  decltype(&::NotifyRouteChange2) notify_route = nullptr;
  decltype(&::CancelMibChangeNotify2) cancel = nullptr;
};

// iphlpapi's functions.
NetworkNotifyFunctions system_network_notify_functions();

// watch_network() over `functions`: interface, unicast address and route changes of both
// families. Their callbacks, on the system's threads, only post a message to a message-only
// window of the calling thread, which runs `changed` once for every batch posted meanwhile.
// The watch must be destroyed on that thread: it cancels every registration (waiting for a
// callback in flight, which never waits on this thread), then destroys its window.
Result<std::unique_ptr<NetworkWatch>, std::string> watch_network(
    std::function<void()> changed, const NetworkNotifyFunctions& functions);

}  // namespace orvexa::platform
