#pragma once

// The system's network change notifications as a test plays them, behind the watch's seam
// (NetworkNotifyFunctions). Callbacks run on threads of the test's own, as the system runs them
// on its pool, and CancelMibChangeNotify2 behaves as Microsoft's reference documents it: it
// returns once no callback for its registration is running, and none starts after; called from
// inside such a callback it would deadlock, which the fake records as a violation instead.

// Windows Sockets' types first: the IP helper's headers need them.
// clang-format off
#include <winsock2.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>
// clang-format on

#include <string>
#include <vector>

#include "platform/network_watch_win.h"

namespace orvexa::testing {

enum class NotifyKind { interfaces, addresses, routes };

struct NotifyRecord {
  NotifyKind kind;
  ADDRESS_FAMILY family;
  bool initial_notification;
  bool cancelled;
  // Whether the window named by watch_window() still existed when it was cancelled.
  bool window_alive_at_cancel;
};

// The functions the fake answers through; they reach the state below.
platform::NetworkNotifyFunctions fake_notify_functions();

// Forgets every registration and setting.
void reset_fake_notifications();

// The next registration of `kind` fails with `code`.
void refuse_registration(NotifyKind kind, DWORD code);

// Runs `count` notifications of `kind` for each live registration on a new thread, and waits
// for that thread to finish.
void notify_from_another_thread(NotifyKind kind, int count);

// At the first cancel, a callback of every live registration is already running on another
// thread and goes on for `hold_ms` before it calls into the watch; the cancel waits for it.
void notify_while_cancelling(unsigned hold_ms);

// The window whose life each cancel is checked against.
void watch_window(HWND window);

std::vector<NotifyRecord> notify_records();
// Registrations made and not cancelled.
std::size_t live_registrations();
// Callbacks that ran while a cancel of their registration was waiting for them.
int callbacks_during_cancel();
std::vector<std::string> notify_violations();

}  // namespace orvexa::testing
