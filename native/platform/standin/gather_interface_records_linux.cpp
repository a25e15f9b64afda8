/*
 * Builds the list of interface records from several kernel sources: getifaddrs for links and
 * addresses, an ioctl and sysfs for the adapter kind, and /proc/net tables for temporary addresses
 * and default routes. One getifaddrs snapshot is walked twice, first to create a record per link
 * and then to attach addresses to those records. Gateways are added last, matched by device name.
 * Loopback links get no record, so their addresses and routes find nothing to attach to and drop
 * out.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/standin/adapter_kind.h"
#include "platform/standin/address_text.h"
#include "platform/standin/default_routes.h"
#include "platform/standin/gather_interface_records.h"
#include "platform/standin/temporary_ipv6_addresses.h"

namespace orvexa::platform {

namespace {

// Owns the linked list that getifaddrs allocates and frees it on every way out of the scope.
// Copying is deleted because two owners would free the same list twice.
class InterfaceAddressList {
 public:
  InterfaceAddressList() = default;
  ~InterfaceAddressList() {
    if (head_ != nullptr) freeifaddrs(head_);
  }
  InterfaceAddressList(const InterfaceAddressList&) = delete;
  InterfaceAddressList& operator=(const InterfaceAddressList&) = delete;

  // Lets getifaddrs store the list head directly in this object. Call it for one list only, since
  // a second one would overwrite the pointer and leak the first.
  ifaddrs** out() { return &head_; }
  const ifaddrs* head() const { return head_; }

 private:
  ifaddrs* head_ = nullptr;
};

// /proc files report no size, so they are read to the end; a missing file reads as empty.
std::string read_whole_file(const char* path) {
  // If the file cannot be opened, the first iterator equals the end iterator at once, which gives
  // the empty string.
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool is_wireless(const std::string& name) {
  std::error_code ignored;
  const std::filesystem::path device = std::filesystem::path("/sys/class/net") / name;
  // The error_code overloads do not throw: a path that cannot be examined counts as absent, and
  // the link as not wireless.
  return std::filesystem::exists(device / "wireless", ignored) ||
         std::filesystem::exists(device / "phy80211", ignored);
}

// IPv4 entries carry the address label, which is the device name or the name, a colon and a
// suffix ("eth0:1").
InterfaceRecord* find_interface(std::vector<InterfaceRecord>& interfaces, std::string_view name) {
  // Without a colon, find returns npos and substr keeps the whole name.
  const std::string_view device = name.substr(0, name.find(':'));
  for (InterfaceRecord& interface : interfaces) {
    // The pointer goes into the vector and is invalidated when the vector grows. add_links
    // therefore only tests it for null, and the later steps add no records while they hold one.
    if (interface.name == device) return &interface;
  }
  return nullptr;
}

class Socket {
 public:
  // The socket carries no traffic; it is only a handle for interface ioctls. SOCK_CLOEXEC keeps it
  // from leaking into programs this process starts.
  Socket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

// The link's hardware type (ARPHRD_*). Asked of the kernel because getifaddrs reports it only
// for links that have a hardware address, which tun devices and IP tunnels lack.
unsigned short hardware_type(const Socket& socket, const std::string& name) {
  // The request starts zeroed and at most size - 1 characters are copied, so the name stays
  // terminated although copy() adds no terminator.
  ifreq request{};
  name.copy(request.ifr_name, sizeof request.ifr_name - 1);
  // A missing socket or a failed query affects only the kind of this link; the link is still
  // listed.
  if (socket.fd() < 0 || ::ioctl(socket.fd(), SIOCGIFHWADDR, &request) != 0) return ARPHRD_VOID;
  return request.ifr_hwaddr.sa_family;
}

// getifaddrs lists every link once, as an AF_PACKET entry or, without a hardware address, as
// an entry with no address at all; the address entries follow.
bool is_link_entry(const ifaddrs& entry) {
  return entry.ifa_addr == nullptr || entry.ifa_addr->sa_family == AF_PACKET;
}

void add_links(const ifaddrs* head, std::vector<InterfaceRecord>& interfaces) {
  const Socket socket;
  for (const ifaddrs* entry = head; entry != nullptr; entry = entry->ifa_next) {
    if (!is_link_entry(*entry) || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    if (find_interface(interfaces, entry->ifa_name) != nullptr) continue;
    InterfaceRecord interface;
    interface.name = entry->ifa_name;
    interface.index = if_nametoindex(entry->ifa_name);
    // Zero is never a valid interface index, so it marks a failed lookup.
    if (interface.index == 0) continue;  // gone since the list was taken
    interface.kind =
        adapter_kind(hardware_type(socket, interface.name), is_wireless(interface.name));
    // IFF_UP is the administrative state and IFF_RUNNING the operational one. An enabled port with
    // its cable pulled has only the first and counts as disconnected.
    interface.connected = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
    interfaces.push_back(std::move(interface));
  }
}

// Compares printed addresses, so both sides must use the same text form. The device must match as
// well.
bool is_temporary(const std::vector<DeviceAddress>& temporary, const std::string& device,
                  const std::string& address) {
  return std::any_of(temporary.begin(), temporary.end(), [&](const DeviceAddress& entry) {
    return entry.device == device && entry.address == address;
  });
}

void add_addresses(const ifaddrs* head, std::vector<InterfaceRecord>& interfaces) {
  // Read once before the loop, so all addresses are checked against the same table.
  const std::vector<DeviceAddress> temporary =
      temporary_ipv6_addresses(read_whole_file("/proc/net/if_inet6"));
  for (const ifaddrs* entry = head; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    InterfaceRecord* interface = find_interface(interfaces, entry->ifa_name);
    if (interface == nullptr) continue;

    if (family == AF_INET) {
      sockaddr_in address{};
      sockaddr_in mask{};
      // Copying into a local sockaddr_in avoids reading the generic sockaddr through a pointer of
      // another type.
      std::memcpy(&address, entry->ifa_addr, sizeof address);
      // Without a netmask the zeroed struct prints as 0.0.0.0.
      if (entry->ifa_netmask != nullptr) std::memcpy(&mask, entry->ifa_netmask, sizeof mask);
      interface->ipv4.push_back({address_text(address.sin_addr), address_text(mask.sin_addr)});
      continue;
    }
    sockaddr_in6 address{};
    std::memcpy(&address, entry->ifa_addr, sizeof address);
    Ipv6Assignment assignment{address_text(address.sin6_addr), Ipv6Role::global};
    // Link-local is tested first and wins over temporary; what matches neither stays global.
    if (IN6_IS_ADDR_LINKLOCAL(&address.sin6_addr)) {
      assignment.role = Ipv6Role::link_local;
    } else if (is_temporary(temporary, interface->name, assignment.address)) {
      assignment.role = Ipv6Role::temporary;
    }
    interface->ipv6.push_back(std::move(assignment));
  }
}

// Several routes may lead to the same gateway (other tables, metrics); the report names it once.
template <class Gateway>
void add_once(std::vector<Gateway>& gateways, Gateway gateway) {
  if (std::find(gateways.begin(), gateways.end(), gateway) == gateways.end()) {
    gateways.push_back(std::move(gateway));
  }
}

void add_gateways(std::vector<InterfaceRecord>& interfaces) {
  // The routes own their strings, so they remain valid after the file text, a temporary, is gone.
  for (Ipv4DefaultRoute& route : ipv4_default_routes(read_whole_file("/proc/net/route"))) {
    InterfaceRecord* interface = find_interface(interfaces, route.device);
    if (interface != nullptr) add_once(interface->ipv4_gateways, std::move(route.gateway));
  }
  for (Ipv6DefaultRoute& route : ipv6_default_routes(read_whole_file("/proc/net/ipv6_route"))) {
    InterfaceRecord* interface = find_interface(interfaces, route.device);
    if (interface != nullptr) add_once(interface->ipv6_gateways, std::move(route.gateway));
  }
}

}  // namespace

Result<std::vector<InterfaceRecord>, std::string> gather_interface_records() {
  InterfaceAddressList list;
  if (getifaddrs(list.out()) != 0) {
    return Result<std::vector<InterfaceRecord>, std::string>::failure(
        std::string("cannot list the network interfaces: ") + std::strerror(errno));
  }
  std::vector<InterfaceRecord> interfaces;
  // The links must come first: the next two steps only fill in records that already exist and skip
  // names they cannot find.
  add_links(list.head(), interfaces);
  add_addresses(list.head(), interfaces);
  add_gateways(interfaces);
  return Result<std::vector<InterfaceRecord>, std::string>::success(std::move(interfaces));
}

}  // namespace orvexa::platform
