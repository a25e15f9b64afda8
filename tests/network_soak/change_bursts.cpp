#include "change_bursts.h"

#include <chrono>
#include <thread>

namespace orvexa::network_soak {

namespace {

constexpr std::uint32_t first_address = (10u << 24) | (77u << 16) | 1u;  // 10.77.0.1
constexpr std::uint32_t addresses = 65000;
constexpr std::size_t most_present = 32;
constexpr int spread_slices = 30;
constexpr auto slice_gap = std::chrono::milliseconds(100);
// Changes that bring no notification at all mean the listener hears another network.
constexpr int most_unheard = 1000;

}  // namespace

Result<ChangeBursts, std::string> ChangeBursts::open(const std::string& interface) {
  using Opened = Result<ChangeBursts, std::string>;
  // The listener first, so that it counts the first change too.
  auto listener = NotificationListener::open();
  if (!listener) return Opened::failure(listener.error());
  auto churn = AddressChurn::open(interface);
  if (!churn) return Opened::failure(churn.error());
  listener.value().drain();
  return Opened::success(ChangeBursts(std::move(churn).value(), std::move(listener).value()));
}

Result<bool, std::string> ChangeBursts::change() {
  if (present_.size() >= most_present) {
    auto removed = churn_.remove(present_.front());
    if (removed) present_.pop_front();
    return removed;
  }
  const std::uint32_t address = first_address + next_;
  next_ = (next_ + 1) % addresses;
  auto added = churn_.add(address);
  if (added) present_.push_back(address);
  return added;
}

Result<long, std::string> ChangeBursts::burst(long notifications, bool spread) {
  long counted = 0;
  const int slices = spread ? spread_slices : 1;
  for (int slice = 1; slice <= slices; ++slice) {
    if (slice > 1) std::this_thread::sleep_for(slice_gap);
    // The kernel sends a change's notifications before it answers the request, so a drain after
    // each answer has them all.
    for (int unheard = 0; counted < notifications * slice / slices;) {
      auto changed = change();
      if (!changed) return Result<long, std::string>::failure(changed.error());
      const long heard = listener_.drain();
      counted += heard;
      unheard = heard > 0 ? 0 : unheard + 1;
      if (unheard == most_unheard) {
        return Result<long, std::string>::failure("the address changes bring no notifications");
      }
    }
  }
  return Result<long, std::string>::success(counted);
}

Result<long, std::string> ChangeBursts::add(std::uint32_t address) {
  auto added = churn_.add(address);
  if (!added) return Result<long, std::string>::failure(added.error());
  return Result<long, std::string>::success(listener_.drain());
}

}  // namespace orvexa::network_soak
