#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "address_churn.h"
#include "common/result.h"
#include "notification_listener.h"

namespace orvexa::network_soak {

// Makes bursts of network changes on one interface and counts the notifications they bring:
// each change adds a host address in 10.77.0.0/16 or, once 32 are there, removes the oldest, so
// the interface's list keeps changing without growing.
class ChangeBursts {
 public:
  static Result<ChangeBursts, std::string> open(const std::string& interface);

  // Changes until at least `notifications` have arrived, back to back or, when `spread`, in 30
  // slices 100 ms apart (about 3 s). Gives the notifications counted.
  Result<long, std::string> burst(long notifications, bool spread);
  // One more address, the run's last change. Gives the notifications counted.
  Result<long, std::string> add(std::uint32_t address);
  long overflows() const { return listener_.overflows(); }

 private:
  ChangeBursts(AddressChurn churn, NotificationListener listener)
      : churn_(std::move(churn)), listener_(std::move(listener)) {}
  Result<bool, std::string> change();

  AddressChurn churn_;
  NotificationListener listener_;
  std::deque<std::uint32_t> present_;
  std::uint32_t next_ = 0;
};

}  // namespace orvexa::network_soak
