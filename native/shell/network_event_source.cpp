#include "shell/network_event_source.h"

#include "platform/network_watch.h"

namespace orvexa::shell {

namespace {

// The system's network watch, kept for the host.
class NetworkChangeWatch final : public host::ChangeWatch {
 public:
  explicit NetworkChangeWatch(std::unique_ptr<platform::NetworkWatch> watch)
      : watch_(std::move(watch)) {}

 private:
  std::unique_ptr<platform::NetworkWatch> watch_;
};

}  // namespace

host::PageEventSource network_event_source() {
  using StartResult = Result<std::unique_ptr<host::ChangeWatch>, std::string>;
  return {
      .event = "network-changed",
      .start = [](std::function<void()> changed) -> StartResult {
        auto watch = platform::watch_network(std::move(changed));
        if (!watch) return StartResult::failure(std::move(watch).error());
        return StartResult::success(std::make_unique<NetworkChangeWatch>(std::move(watch).value()));
      },
      .timing = {}};
}

}  // namespace orvexa::shell
