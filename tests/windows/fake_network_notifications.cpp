#include "fake_network_notifications.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>

namespace orvexa::testing {

namespace {

using Callback = std::variant<PIPINTERFACE_CHANGE_CALLBACK, PUNICAST_IPADDRESS_CHANGE_CALLBACK,
                              PIPFORWARD_CHANGE_CALLBACK>;

struct Registration {
  NotifyRecord record;
  Callback callback;
  void* context;
  int in_flight = 0;
  std::vector<DWORD> callback_threads = {};
  bool cancelling = false;
};

struct Fake {
  std::mutex mutex;
  std::condition_variable idle;
  std::vector<std::unique_ptr<Registration>> registrations;
  DWORD refused[3] = {NO_ERROR, NO_ERROR, NO_ERROR};
  unsigned hold_on_cancel_ms = 0;
  bool held = false;
  HWND window = nullptr;
  int during_cancel = 0;
  std::vector<std::string> violations;
  std::vector<std::thread> holders;
};

Fake& fake() {
  static Fake state;
  return state;
}

// Calls a begun callback as the system does, with a row of its kind, and ends it.
void call_back(Registration& registration) {
  Fake& state = fake();
  {
    std::lock_guard lock(state.mutex);
    registration.callback_threads.push_back(GetCurrentThreadId());
  }
  std::visit(
      [&](auto callback) {
        if constexpr (std::is_same_v<decltype(callback), PIPINTERFACE_CHANGE_CALLBACK>) {
          MIB_IPINTERFACE_ROW row{};
          row.Family = AF_INET6;
          callback(registration.context, &row, MibParameterNotification);
        } else if constexpr (std::is_same_v<decltype(callback),
                                            PUNICAST_IPADDRESS_CHANGE_CALLBACK>) {
          MIB_UNICASTIPADDRESS_ROW row{};
          row.Address.si_family = AF_INET;
          callback(registration.context, &row, MibAddInstance);
        } else {
          MIB_IPFORWARD_ROW2 row{};
          row.DestinationPrefix.Prefix.si_family = AF_INET;
          callback(registration.context, &row, MibDeleteInstance);
        }
      },
      registration.callback);
  std::lock_guard lock(state.mutex);
  if (registration.cancelling) ++state.during_cancel;
  std::erase(registration.callback_threads, GetCurrentThreadId());
  --registration.in_flight;
  state.idle.notify_all();
}

// Starts a callback: counted in flight at once, so that a cancel that comes later waits for it.
bool begin(Registration& registration) {
  if (registration.record.cancelled || registration.cancelling) return false;
  ++registration.in_flight;
  return true;
}

template <class Callback>
DWORD WINAPI register_change(NotifyKind kind, ADDRESS_FAMILY family, Callback callback,
                             void* context, BOOLEAN initial, HANDLE* handle) {
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  const auto at = static_cast<std::size_t>(kind);
  if (state.refused[at] != NO_ERROR) return std::exchange(state.refused[at], NO_ERROR);
  auto registration = std::make_unique<Registration>(
      Registration{.record = {kind, family, initial != FALSE, false, false},
                   .callback = callback,
                   .context = context});
  *handle = registration.get();
  state.registrations.push_back(std::move(registration));
  return NO_ERROR;
}

DWORD WINAPI notify_interface(ADDRESS_FAMILY family, PIPINTERFACE_CHANGE_CALLBACK callback,
                              PVOID context, BOOLEAN initial, HANDLE* handle) {
  return register_change(NotifyKind::interfaces, family, callback, context, initial, handle);
}

DWORD WINAPI notify_address(ADDRESS_FAMILY family, PUNICAST_IPADDRESS_CHANGE_CALLBACK callback,
                            PVOID context, BOOLEAN initial, HANDLE* handle) {
  return register_change(NotifyKind::addresses, family, callback, context, initial, handle);
}

DWORD WINAPI notify_route(ADDRESS_FAMILY family, PIPFORWARD_CHANGE_CALLBACK callback, PVOID context,
                          BOOLEAN initial, HANDLE* handle) {
  return register_change(NotifyKind::routes, family, callback, context, initial, handle);
}

// A callback of every live registration, begun before the first cancel goes on.
// Called with the fake's lock held.
void hold_callbacks(unsigned hold_ms) {
  Fake& state = fake();
  std::vector<Registration*> begun;
  for (auto& registration : state.registrations) {
    if (begin(*registration)) begun.push_back(registration.get());
  }
  // Each callback goes on until its own registration's cancel has begun, then `hold_ms` more.
  state.holders.emplace_back([begun, hold_ms] {
    Fake& shared = fake();
    for (Registration* registration : begun) {
      {
        std::unique_lock wait(shared.mutex);
        shared.idle.wait_for(wait, std::chrono::seconds(10),
                             [&] { return registration->cancelling; });
      }
      Sleep(hold_ms);
      call_back(*registration);
    }
  });
}

DWORD WINAPI cancel(HANDLE handle) {
  if (handle == nullptr) return ERROR_INVALID_PARAMETER;
  Fake& state = fake();
  std::unique_lock lock(state.mutex);
  Registration* registration = nullptr;
  for (auto& candidate : state.registrations) {
    if (candidate.get() == handle) registration = candidate.get();
  }
  if (registration == nullptr || registration->record.cancelled) return ERROR_INVALID_PARAMETER;
  if (std::ranges::find(registration->callback_threads, GetCurrentThreadId()) !=
      registration->callback_threads.end()) {
    state.violations.push_back("CancelMibChangeNotify2 inside its own callback: a deadlock");
    return NO_ERROR;
  }
  if (state.hold_on_cancel_ms > 0 && !std::exchange(state.held, true)) {
    hold_callbacks(state.hold_on_cancel_ms);
  }
  registration->cancelling = true;
  state.idle.notify_all();
  state.idle.wait(lock, [&] { return registration->in_flight == 0; });
  registration->record.cancelled = true;
  registration->record.window_alive_at_cancel = state.window != nullptr && IsWindow(state.window);
  return NO_ERROR;
}

}  // namespace

platform::NetworkNotifyFunctions fake_notify_functions() {
  return {.notify_interface = &notify_interface,
          .notify_address = &notify_address,
          .notify_route = &notify_route,
          .cancel = &cancel};
}

void reset_fake_notifications() {
  Fake& state = fake();
  std::vector<std::thread> holders;
  {
    std::lock_guard lock(state.mutex);
    holders = std::move(state.holders);
  }
  for (std::thread& holder : holders) holder.join();
  std::lock_guard lock(state.mutex);
  state.registrations.clear();
  for (DWORD& refused : state.refused) refused = NO_ERROR;
  state.hold_on_cancel_ms = 0;
  state.held = false;
  state.window = nullptr;
  state.during_cancel = 0;
  state.violations.clear();
}

void refuse_registration(NotifyKind kind, DWORD code) {
  std::lock_guard lock(fake().mutex);
  fake().refused[static_cast<std::size_t>(kind)] = code;
}

void notify_from_another_thread(NotifyKind kind, int count) {
  std::thread notifier([kind, count] {
    Fake& state = fake();
    for (int i = 0; i < count; ++i) {
      std::vector<Registration*> begun;
      {
        std::lock_guard lock(state.mutex);
        for (auto& registration : state.registrations) {
          if (registration->record.kind == kind && begin(*registration)) {
            begun.push_back(registration.get());
          }
        }
      }
      for (Registration* registration : begun) call_back(*registration);
    }
  });
  notifier.join();
}

void notify_while_cancelling(unsigned hold_ms) {
  std::lock_guard lock(fake().mutex);
  fake().hold_on_cancel_ms = hold_ms;
}

void watch_window(HWND window) {
  std::lock_guard lock(fake().mutex);
  fake().window = window;
}

std::vector<NotifyRecord> notify_records() {
  std::lock_guard lock(fake().mutex);
  std::vector<NotifyRecord> records;
  for (auto& registration : fake().registrations) records.push_back(registration->record);
  return records;
}

std::size_t live_registrations() {
  std::lock_guard lock(fake().mutex);
  std::size_t live = 0;
  for (auto& registration : fake().registrations) live += registration->record.cancelled ? 0 : 1;
  return live;
}

int callbacks_during_cancel() {
  std::lock_guard lock(fake().mutex);
  return fake().during_cancel;
}

std::vector<std::string> notify_violations() {
  std::lock_guard lock(fake().mutex);
  return fake().violations;
}

}  // namespace orvexa::testing
