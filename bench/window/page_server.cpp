#include "page_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "page_response.h"

namespace orvexa::bench {

namespace {

constexpr std::size_t request_head_limit = 16 * 1024;

struct Connection {
  platform::UniqueFd socket;
  std::string received;
};

void send_all(int socket, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

std::string http_message(const PageResponse& response) {
  std::string message = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason +
                        "\r\nContent-Type: " + response.content_type +
                        "\r\nContent-Length: " + std::to_string(response.body.size()) +
                        "\r\nCache-Control: no-store\r\nConnection: close\r\n";
  if (response.status == 405) message += "Allow: GET\r\n";
  return message + "\r\n" + response.body;
}

}  // namespace

Result<std::unique_ptr<PageServer>, std::string> PageServer::start(
    const std::filesystem::path& folder, std::string head_script) {
  using Started = Result<std::unique_ptr<PageServer>, std::string>;
  std::error_code error;
  std::filesystem::path root = std::filesystem::canonical(folder, error);
  if (error) return Started::failure("no page folder at " + folder.string());

  platform::UniqueFd listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (!listener.valid() ||
      bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener.get(), 16) != 0 ||
      getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return Started::failure(std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno));
  }
  platform::UniqueFd stop(eventfd(0, EFD_CLOEXEC));
  if (!stop.valid()) return Started::failure(std::string("eventfd: ") + std::strerror(errno));

  std::unique_ptr<PageServer> server(new PageServer(std::move(root), std::move(head_script),
                                                    std::move(listener), std::move(stop),
                                                    ntohs(address.sin_port)));
  server->thread_ = std::thread([raw = server.get()] { raw->serve(); });
  return Started::success(std::move(server));
}

PageServer::PageServer(std::filesystem::path root, std::string head_script,
                       platform::UniqueFd listener, platform::UniqueFd stop, int port)
    : root_(std::move(root)),
      head_script_(std::move(head_script)),
      listener_(std::move(listener)),
      stop_(std::move(stop)),
      port_(port) {}

PageServer::~PageServer() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(stop_.get(), &one, sizeof one);
  if (thread_.joinable()) thread_.join();
}

std::string PageServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

// One request per connection, answered once its head has arrived; a browser may open connections
// ahead of need, so none is waited for while others are ready.
void PageServer::serve() {
  std::vector<Connection> connections;
  for (;;) {
    std::vector<pollfd> watched = {{stop_.get(), POLLIN, 0}, {listener_.get(), POLLIN, 0}};
    for (const Connection& connection : connections) {
      watched.push_back({connection.socket.get(), POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[0].revents != 0) return;

    for (std::size_t i = connections.size(); i-- > 0;) {
      if (watched[i + 2].revents == 0) continue;
      Connection& connection = connections[i];
      char buffer[4096];
      const ssize_t n = recv(connection.socket.get(), buffer, sizeof buffer, 0);
      if (n > 0) connection.received.append(buffer, static_cast<std::size_t>(n));
      const bool complete = connection.received.find("\r\n\r\n") != std::string::npos;
      if (complete) {
        send_all(connection.socket.get(),
                 http_message(respond_to(connection.received, root_, head_script_)));
      }
      if (complete || n <= 0 || connection.received.size() > request_head_limit) {
        connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }

    if (watched[1].revents & POLLIN) {
      platform::UniqueFd accepted(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (!accepted.valid()) continue;
      const timeval send_limit{5, 0};  // a peer that stops reading cannot hold the thread
      setsockopt(accepted.get(), SOL_SOCKET, SO_SNDTIMEO, &send_limit, sizeof send_limit);
      connections.push_back({std::move(accepted), {}});
    }
  }
}

}  // namespace orvexa::bench
