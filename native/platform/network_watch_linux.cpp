#include "platform/network_watch_linux.h"

#include <glib-unix.h>
#include <glib.h>

#include <cstring>
#include <string>

#include "platform/standard_output.h"

namespace orvexa::platform {

namespace {

// The route socket, watched from GLib's default main context.
class RouteSocketWatch final : public NetworkWatch {
 public:
  RouteSocketWatch(NetworkChangeSocket socket, std::function<void()> changed)
      : socket_(std::move(socket)), changed_(std::move(changed)) {
    source_ = g_unix_fd_add(socket_.fd(), static_cast<GIOCondition>(G_IO_IN | G_IO_ERR | G_IO_HUP),
                            &RouteSocketWatch::on_readable, this);
  }
  ~RouteSocketWatch() override {
    if (source_ != 0) g_source_remove(source_);
  }
  RouteSocketWatch(const RouteSocketWatch&) = delete;
  RouteSocketWatch& operator=(const RouteSocketWatch&) = delete;

 private:
  static gboolean on_readable(gint, GIOCondition condition, gpointer data) {
    auto* self = static_cast<RouteSocketWatch*>(data);
    auto drained = self->socket_.drain();
    const bool broken = condition & (G_IO_ERR | G_IO_HUP | G_IO_NVAL);
    if (!drained || (broken && !drained.value())) {
      // A socket that fails once would wake the loop again at once: the watch ends instead of
      // spinning, and the list is left to the Refresh button.
      const std::string why =
          drained ? "the route socket was closed" : std::string(std::strerror(drained.error()));
      write_standard_error("network changes are no longer followed: " + why + "\n");
      self->source_ = 0;
      return G_SOURCE_REMOVE;
    }
    if (drained.value()) self->changed_();
    return G_SOURCE_CONTINUE;
  }

  NetworkChangeSocket socket_;
  std::function<void()> changed_;
  guint source_ = 0;
};

}  // namespace

std::unique_ptr<NetworkWatch> watch_route_socket(NetworkChangeSocket socket,
                                                 std::function<void()> changed) {
  return std::make_unique<RouteSocketWatch>(std::move(socket), std::move(changed));
}

Result<std::unique_ptr<NetworkWatch>, std::string> watch_network(std::function<void()> changed) {
  using WatchResult = Result<std::unique_ptr<NetworkWatch>, std::string>;
  auto socket = NetworkChangeSocket::open();
  if (!socket) {
    return WatchResult::failure("the route socket cannot be opened: " +
                                std::string(std::strerror(socket.error())));
  }
  return WatchResult::success(watch_route_socket(std::move(socket).value(), std::move(changed)));
}

}  // namespace orvexa::platform
