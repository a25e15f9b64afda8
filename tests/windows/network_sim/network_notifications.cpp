// A stand-in of iphlpapi.dll's change notifications for the real orvexa.exe under Wine, whose
// own iphlpapi registers and never calls back. It exports the four functions the program
// imports, behaving as Microsoft's reference documents them:
// - NotifyIpInterfaceChange, NotifyUnicastIpAddressChange, NotifyRouteChange2 register a
//   callback and hand out a handle; the callback runs on a thread of the system's, not the
//   caller's, once for each change, with the changed row and its kind;
// - CancelMibChangeNotify2 deregisters; it returns once no callback of the registration is
//   running (and none starts after), so called from inside one it would deadlock (logged here as
//   a violation instead), and a NULL handle is ERROR_INVALID_PARAMETER.
// A test triggers changes through the message-only window "OrvexaNetworkSimulator" (WM_COPYDATA
// text "change interface|address|route [count]"). ORVEXA_NETWORK_SIM_SCENARIO, comma-separated:
//   refuse=interface|address|route   that registration fails with ERROR_NOT_SUPPORTED
//   notify-while-cancelling          at the first cancel, a callback of every live registration
//                                    is running already, each until its own cancel has begun
//                                    and 200 ms more
// Everything is logged to the simulated runtime's log (event_log.h).
// Windows Sockets' types first: the IP helper's headers need them.
// clang-format off
#include <winsock2.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "event_log.h"

namespace orvexa::network_sim {

namespace {

using runtime_sim::log_event;

enum Kind { interface_kind, address_kind, route_kind };
const char* const kind_names[] = {"interface", "address", "route"};

struct Registration {
  Kind kind;
  void* callback;
  void* context;
  bool cancelling = false;
  bool cancelled = false;
  int in_flight = 0;
  std::vector<DWORD> callback_threads;
};

struct State {
  std::mutex mutex;
  std::condition_variable idle;
  std::vector<std::unique_ptr<Registration>> registrations;
  bool refused[3] = {};
  bool notify_while_cancelling = false;
  bool held = false;
  HANDLE notifier = nullptr;
};

State& state() {
  static State* const shared = [] {
    auto* made = new State();
    char text[256] = {};
    GetEnvironmentVariableA("ORVEXA_NETWORK_SIM_SCENARIO", text, sizeof text);
    std::istringstream words(text);
    std::string word;
    while (std::getline(words, word, ',')) {
      bool known = false;
      for (int kind = 0; kind < 3; ++kind) {
        if (word == std::string("refuse=") + kind_names[kind]) made->refused[kind] = known = true;
      }
      if (word == "notify-while-cancelling") made->notify_while_cancelling = known = true;
      if (!known && !word.empty()) {
        log_event("violation", {{"what", "unknown network scenario word " + word}});
      }
    }
    return made;
  }();
  return *shared;
}

// Counted in flight from here, so a cancel that comes later waits for it. Under the lock.
bool begin(Registration& registration) {
  if (registration.cancelling || registration.cancelled) return false;
  ++registration.in_flight;
  return true;
}

// Runs a begun callback with a row of its kind, then ends it.
void call_back(Registration& registration) {
  State& shared = state();
  {
    std::lock_guard lock(shared.mutex);
    registration.callback_threads.push_back(GetCurrentThreadId());
  }
  switch (registration.kind) {
    case interface_kind: {
      MIB_IPINTERFACE_ROW row{};
      row.Family = AF_INET;
      row.InterfaceIndex = 7;
      reinterpret_cast<PIPINTERFACE_CHANGE_CALLBACK>(registration.callback)(
          registration.context, &row, MibParameterNotification);
      break;
    }
    case address_kind: {
      MIB_UNICASTIPADDRESS_ROW row{};
      row.Address.si_family = AF_INET;
      row.InterfaceIndex = 7;
      reinterpret_cast<PUNICAST_IPADDRESS_CHANGE_CALLBACK>(registration.callback)(
          registration.context, &row, MibAddInstance);
      break;
    }
    case route_kind: {
      MIB_IPFORWARD_ROW2 row{};
      row.DestinationPrefix.Prefix.si_family = AF_INET;
      row.InterfaceIndex = 7;
      reinterpret_cast<PIPFORWARD_CHANGE_CALLBACK>(registration.callback)(registration.context,
                                                                          &row, MibDeleteInstance);
      break;
    }
  }
  std::lock_guard lock(shared.mutex);
  std::erase(registration.callback_threads, GetCurrentThreadId());
  if (registration.cancelling) {
    log_event("network_callback_during_cancel", {{"kind", kind_names[registration.kind]}});
  }
  --registration.in_flight;
  shared.idle.notify_all();
}

// `count` changes of `kind`, on the notifier's thread.
void change(Kind kind, int count) {
  State& shared = state();
  int delivered = 0;
  for (int i = 0; i < count; ++i) {
    std::vector<Registration*> begun;
    {
      std::lock_guard lock(shared.mutex);
      for (auto& registration : shared.registrations) {
        if (registration->kind == kind && begin(*registration)) begun.push_back(registration.get());
      }
    }
    for (Registration* registration : begun) call_back(*registration);
    delivered += static_cast<int>(begun.size());
  }
  log_event("network_changed",
            {{"kind", kind_names[kind]}, {"count", count}, {"callbacks", delivered}});
}

LRESULT CALLBACK notifier_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_COPYDATA) return DefWindowProcW(window, message, wparam, lparam);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
  std::istringstream words(std::string(static_cast<const char*>(data->lpData), data->cbData));
  std::string verb, kind_name;
  int count = 1;
  words >> verb >> kind_name;
  if (!(words >> count)) count = 1;
  for (int kind = 0; kind < 3; ++kind) {
    if (verb == "change" && kind_name == kind_names[kind] && count > 0) {
      change(static_cast<Kind>(kind), count);
      return TRUE;
    }
  }
  log_event("violation", {{"what", "unknown network command: " + verb + " " + kind_name}});
  return FALSE;
}

// The thread the system's callbacks run on, with the window a test's commands come to.
DWORD WINAPI notifier_thread(void* ready) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &notifier_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"OrvexaNetworkSimulator";
  RegisterClassExW(&window_class);
  CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                  window_class.hInstance, nullptr);
  SetEvent(static_cast<HANDLE>(ready));
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

// Under the lock.
void start_notifier() {
  State& shared = state();
  if (shared.notifier != nullptr) return;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  shared.notifier = CreateThread(nullptr, 0, &notifier_thread, ready, 0, nullptr);
  WaitForSingleObject(ready, 10000);
  CloseHandle(ready);
}

DWORD register_change(Kind kind, ADDRESS_FAMILY family, void* callback, void* context,
                      BOOLEAN initial, HANDLE* handle) {
  if (callback == nullptr || handle == nullptr) return ERROR_INVALID_PARAMETER;
  State& shared = state();
  std::lock_guard lock(shared.mutex);
  if (shared.refused[kind]) {
    log_event("network_refused", {{"kind", kind_names[kind]}, {"result", ERROR_NOT_SUPPORTED}});
    return ERROR_NOT_SUPPORTED;
  }
  start_notifier();
  auto registration = std::make_unique<Registration>(
      Registration{.kind = kind, .callback = callback, .context = context, .callback_threads = {}});
  *handle = registration.get();
  shared.registrations.push_back(std::move(registration));
  log_event("network_registered",
            {{"kind", kind_names[kind]}, {"family", family}, {"initial", initial != FALSE}});
  return NO_ERROR;
}

// A callback of every live registration, begun now; each goes on, on a thread of its own, until
// its registration's cancel has begun, and 200 ms more. Under the lock.
void hold_callbacks() {
  auto* begun = new std::vector<Registration*>();
  for (auto& registration : state().registrations) {
    if (begin(*registration)) begun->push_back(registration.get());
  }
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](void* data) -> DWORD {
        std::unique_ptr<std::vector<Registration*>> held(
            static_cast<std::vector<Registration*>*>(data));
        State& shared = state();
        for (Registration* registration : *held) {
          {
            std::unique_lock lock(shared.mutex);
            shared.idle.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return registration->cancelling; });
          }
          Sleep(200);
          call_back(*registration);
        }
        return 0;
      },
      begun, 0, nullptr);
  if (thread != nullptr) CloseHandle(thread);
}

}  // namespace

}  // namespace orvexa::network_sim

using namespace orvexa::network_sim;

extern "C" {

DWORD WINAPI NotifyIpInterfaceChange(ADDRESS_FAMILY family, PIPINTERFACE_CHANGE_CALLBACK callback,
                                     PVOID context, BOOLEAN initial, HANDLE* handle) {
  return register_change(interface_kind, family, reinterpret_cast<void*>(callback), context,
                         initial, handle);
}

DWORD WINAPI NotifyUnicastIpAddressChange(ADDRESS_FAMILY family,
                                          PUNICAST_IPADDRESS_CHANGE_CALLBACK callback,
                                          PVOID context, BOOLEAN initial, HANDLE* handle) {
  return register_change(address_kind, family, reinterpret_cast<void*>(callback), context, initial,
                         handle);
}

DWORD WINAPI NotifyRouteChange2(ADDRESS_FAMILY family, PIPFORWARD_CHANGE_CALLBACK callback,
                                PVOID context, BOOLEAN initial, HANDLE* handle) {
  return register_change(route_kind, family, reinterpret_cast<void*>(callback), context, initial,
                         handle);
}

DWORD WINAPI CancelMibChangeNotify2(HANDLE handle) {
  if (handle == nullptr) return ERROR_INVALID_PARAMETER;
  State& shared = state();
  std::unique_lock lock(shared.mutex);
  const auto found = std::ranges::find_if(
      shared.registrations, [&](const auto& registration) { return registration.get() == handle; });
  if (found == shared.registrations.end() || (*found)->cancelled) {
    log_event("violation", {{"what", "CancelMibChangeNotify2 of a handle not registered"}});
    return ERROR_INVALID_PARAMETER;
  }
  Registration& registration = **found;
  if (std::ranges::find(registration.callback_threads, GetCurrentThreadId()) !=
      registration.callback_threads.end()) {
    log_event("violation",
              {{"what", "CancelMibChangeNotify2 inside its own callback: a deadlock"}});
    return NO_ERROR;
  }
  if (shared.notify_while_cancelling && !std::exchange(shared.held, true)) hold_callbacks();
  registration.cancelling = true;
  shared.idle.notify_all();
  const bool waited = registration.in_flight > 0;
  shared.idle.wait(lock, [&] { return registration.in_flight == 0; });
  registration.cancelled = true;
  log_event("network_cancelled", {{"kind", kind_names[registration.kind]}, {"waited", waited}});
  return NO_ERROR;
}

}  // extern "C"
