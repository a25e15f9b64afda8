#include "platform/network_watch_win.h"

#include <atomic>
#include <optional>
#include <vector>

#include "platform/system_message.h"

namespace orvexa::platform {

namespace {

constexpr wchar_t window_class_name[] = L"OrvexaNetworkWatch";
constexpr UINT network_changed = WM_APP + 1;

std::string system_error(const char* what, DWORD code) {
  return std::string(what) + ": " + system_message(static_cast<int>(code)) + " (os error " +
         std::to_string(code) + ")";
}

// The system's notifications, carried over to the thread that started the watch.
class NotificationWatch final : public NetworkWatch {
 public:
  NotificationWatch(const NetworkNotifyFunctions& functions, std::function<void()> changed)
      : functions_(functions), changed_(std::move(changed)) {}
  NotificationWatch(const NotificationWatch&) = delete;
  NotificationWatch& operator=(const NotificationWatch&) = delete;

  // CancelMibChangeNotify2 returns once no callback for its registration runs or will run. The
  // callbacks take no lock and never wait for this thread, so it cannot deadlock with one in
  // flight, and the window they post to is still there until every registration is cancelled.
  ~NotificationWatch() override {
    for (HANDLE registration : registrations_) functions_.cancel(registration);
    if (window_ != nullptr) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      // Takes any message still queued for the window with it.
      DestroyWindow(window_);
    }
  }

  // Registers for the three kinds of change; says why one could not be.
  std::optional<std::string> start() {
    if (!register_window_class())
      return system_error("cannot register the network watch's window class", GetLastError());
    window_ = CreateWindowExW(0, window_class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr)
      return system_error("cannot make the network watch's window", GetLastError());
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Each registration is kept as soon as it is made, so a later refusal cancels it.
    HANDLE registration = nullptr;
    DWORD result = functions_.notify_interface(
        AF_UNSPEC, &NotificationWatch::notified<MIB_IPINTERFACE_ROW>, this, FALSE, &registration);
    if (result != NO_ERROR) return system_error("NotifyIpInterfaceChange", result);
    keep(registration);
    result =
        functions_.notify_address(AF_UNSPEC, &NotificationWatch::notified<MIB_UNICASTIPADDRESS_ROW>,
                                  this, FALSE, &registration);
    if (result != NO_ERROR) return system_error("NotifyUnicastIpAddressChange", result);
    keep(registration);
    result = functions_.notify_route(AF_UNSPEC, &NotificationWatch::notified<MIB_IPFORWARD_ROW2>,
                                     this, FALSE, &registration);
    if (result != NO_ERROR) return system_error("NotifyRouteChange2", result);
    keep(registration);
    return std::nullopt;
  }

 private:
  static bool register_window_class() {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &NotificationWatch::procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = window_class_name;
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }

  // On a thread of the system's: one message stands for every notification until it is handled.
  // A message that cannot be posted (a full queue) leaves the next notification to try again.
  template <class Row>
  static void WINAPI notified(void* context, Row*, MIB_NOTIFICATION_TYPE) {
    auto* self = static_cast<NotificationWatch*>(context);
    if (self->posted_.exchange(true)) return;
    if (!PostMessageW(self->window_, network_changed, 0, 0)) self->posted_.store(false);
  }

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<NotificationWatch*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message != network_changed || self == nullptr) {
      return DefWindowProcW(window, message, wparam, lparam);
    }
    // Cleared first: a notification that comes while `changed` runs is a batch of its own.
    self->posted_.store(false);
    self->changed_();
    return 0;
  }

  // A system that registers without a handle (Wine's) has nothing to cancel.
  void keep(HANDLE registration) {
    if (registration != nullptr) registrations_.push_back(registration);
  }

  NetworkNotifyFunctions functions_;
  std::function<void()> changed_;
  HWND window_ = nullptr;
  std::atomic<bool> posted_{false};
  std::vector<HANDLE> registrations_;
};

}  // namespace

NetworkNotifyFunctions system_network_notify_functions() {
  return {.notify_interface = &::NotifyIpInterfaceChange,
          .notify_address = &::NotifyUnicastIpAddressChange,
          .notify_route = &::NotifyRouteChange2,
          .cancel = &::CancelMibChangeNotify2};
}

Result<std::unique_ptr<NetworkWatch>, std::string> watch_network(
    std::function<void()> changed, const NetworkNotifyFunctions& functions) {
  using WatchResult = Result<std::unique_ptr<NetworkWatch>, std::string>;
  auto watch = std::make_unique<NotificationWatch>(functions, std::move(changed));
  if (auto refused = watch->start()) {
    return WatchResult::failure(std::move(*refused));
  }
  return WatchResult::success(std::move(watch));
}

Result<std::unique_ptr<NetworkWatch>, std::string> watch_network(std::function<void()> changed) {
  return watch_network(std::move(changed), system_network_notify_functions());
}

}  // namespace orvexa::platform
