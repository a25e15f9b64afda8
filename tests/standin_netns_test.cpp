// The report stand-in run for real: inside network namespaces that this test builds, with
// interfaces, addresses and default routes it chooses, the whole report is compared with the
// text that Windows' ipconfig would print for them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const kReportArguments[] = {"/C", "chcp 65001 > nul && ipconfig"};

// Programs built beside this test.
std::string program_path(const char* name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

std::string standin_path() { return program_path("orvexa-ipconfig"); }

std::optional<std::string> ip_path() {
  for (const char* candidate : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
    if (::access(candidate, X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// A file in /tmp that catches one stream of a child; removed when done.
class CaptureFile {
 public:
  CaptureFile() {
    char name[] = "/tmp/orvexa-standin-capture-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) {
      ::close(fd);
      path_ = name;
    }
  }
  ~CaptureFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;

  const std::string& path() const { return path_; }
  std::string text() const {
    std::ifstream file(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

 private:
  std::string path_;
};

struct CommandResult {
  int exit_code = -1;
  std::string standard_output;
  std::string standard_error;
};

CommandResult run_command(const std::vector<std::string>& command) {
  CaptureFile out;
  CaptureFile err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.path().c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_TRUNC, 0);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  CommandResult result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.standard_error = "cannot start " + command[0];
    return result;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.standard_output = out.text();
  result.standard_error = err.text();
  return result;
}

// A named network namespace that exists from create() until this object ends.
class NetworkNamespace {
 public:
  NetworkNamespace(std::string ip, std::string name) : ip_(std::move(ip)), name_(std::move(name)) {}
  ~NetworkNamespace() {
    if (created_) run_command({ip_, "netns", "del", name_});
  }
  NetworkNamespace(const NetworkNamespace&) = delete;
  NetworkNamespace& operator=(const NetworkNamespace&) = delete;

  CommandResult create() {
    const CommandResult result = run_command({ip_, "netns", "add", name_});
    created_ = result.exit_code == 0;
    return result;
  }
  const std::string& name() const { return name_; }

 private:
  std::string ip_;
  std::string name_;
  bool created_ = false;
};

struct Link {
  unsigned index = 0;
  std::string name;
  std::string type;  // the word after "link/", such as ether or none
};

// `ip -o link` prints one line per link: "2: uplink@if3: <...> ... link/ether 02:...".
std::vector<Link> parse_links(const std::string& listing) {
  std::vector<Link> links;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    Link link;
    link.index = static_cast<unsigned>(std::stoul(line.substr(0, colon)));
    const std::size_t name_end = line.find_first_of("@:", colon + 2);
    link.name = line.substr(colon + 2, name_end - colon - 2);
    const std::size_t type_at = line.find("link/");
    if (type_at != std::string::npos) {
      const std::size_t type_end = line.find(' ', type_at);
      link.type = line.substr(type_at + 5, type_end - type_at - 5);
    }
    links.push_back(link);
  }
  return links;
}

std::string disconnected_block(const std::string& kind, const std::string& name) {
  return "\r\n" + kind + " adapter " + name +
         ":\r\n\r\n"
         "   Media State . . . . . . . . . . . : Media disconnected\r\n"
         "   Connection-specific DNS Suffix  . : \r\n";
}

std::string uplink_block(unsigned index) {
  const std::string zone = "%" + std::to_string(index);
  const std::string lines[] = {
      "Ethernet adapter uplink:",
      "",
      "   Connection-specific DNS Suffix  . : ",
      "   IPv6 Address. . . . . . . . . . . : 2001:db8:1::10",
      "   Link-local IPv6 Address . . . . . : fe80::10" + zone,
      "   IPv4 Address. . . . . . . . . . . : 192.0.2.10",
      "   Subnet Mask . . . . . . . . . . . : 255.255.255.0",
      "   IPv4 Address. . . . . . . . . . . : 198.51.100.7",
      "   Subnet Mask . . . . . . . . . . . : 255.255.255.128",
      "   Default Gateway . . . . . . . . . : fe80::1" + zone,
      "                                       192.0.2.1",
  };
  std::string block = "\r\n";
  for (const std::string& line : lines) block += line + "\r\n";
  return block;
}

// Links the kernel adds to every namespace by itself (fallback tunnel devices) are down.
std::string kind_of_other_link(const std::string& type) {
  if (type == "ether") return "Ethernet";
  if (type == "none" || type == "ipip" || type == "sit" || type == "tunnel6" || type == "gre" ||
      type == "gre6") {
    return "Tunnel";
  }
  return "Unknown";
}

class StandinInNamespaceTest : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "creating network namespaces needs root";
    const std::optional<std::string> ip = ip_path();
    if (!ip) GTEST_SKIP() << "the ip tool (iproute2) is not installed";
    ip_ = *ip;
    const std::string prefix = "orvexa-standin-" + std::to_string(::getpid());
    host_ = std::make_unique<NetworkNamespace>(ip_, prefix + "-host");
    peer_ = std::make_unique<NetworkNamespace>(ip_, prefix + "-peer");
    for (NetworkNamespace* ns : {host_.get(), peer_.get()}) {
      const CommandResult created = ns->create();
      if (created.exit_code != 0) {
        GTEST_SKIP() << "network namespaces are unavailable: ip netns add " << ns->name()
                     << " failed: " << created.standard_error;
      }
    }
  }

  // Runs `ip` with the given arguments and reports its message when it fails.
  testing::AssertionResult ip(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ip_);
    const CommandResult result = run_command(arguments);
    if (result.exit_code == 0) return testing::AssertionSuccess();
    std::string command;
    for (const std::string& word : arguments) command += word + " ";
    return testing::AssertionFailure()
           << command << "-> exit " << result.exit_code << ": " << result.standard_error;
  }

  std::string ip_;
  std::unique_ptr<NetworkNamespace> host_;
  std::unique_ptr<NetworkNamespace> peer_;
};

TEST_F(StandinInNamespaceTest, ReportsTheNamespaceInterfacesAsIpconfigDoes) {
  const std::string host = host_->name();
  const std::string peer = peer_->name();

  // uplink: up with carrier, fixed addresses (no generated link-local, no duplicate detection)
  // and both default routes.
  ASSERT_TRUE(ip({"-n", host, "link", "add", "uplink", "address", "02:00:00:00:0a:01", "type",
                  "veth", "peer", "name", "uplink-peer", "netns", peer}));
  ASSERT_TRUE(ip({"-n", host, "link", "set", "uplink", "addrgenmode", "none"}));
  ASSERT_TRUE(ip({"-n", host, "addr", "add", "192.0.2.10/24", "dev", "uplink"}));
  ASSERT_TRUE(ip({"-n", host, "addr", "add", "198.51.100.7/25", "dev", "uplink"}));
  ASSERT_TRUE(ip({"-n", host, "addr", "add", "2001:db8:1::10/64", "dev", "uplink", "nodad"}));
  ASSERT_TRUE(ip({"-n", host, "addr", "add", "fe80::10/64", "dev", "uplink", "nodad"}));
  ASSERT_TRUE(ip({"-n", host, "link", "set", "uplink", "up"}));
  ASSERT_TRUE(ip({"-n", peer, "link", "set", "uplink-peer", "up"}));
  ASSERT_TRUE(ip({"-n", host, "route", "add", "default", "via", "192.0.2.1", "dev", "uplink"}));
  ASSERT_TRUE(ip({"-n", host, "-6", "route", "add", "default", "via", "fe80::1", "dev", "uplink"}));

  // spare: left down. unplugged: up, but its peer is down, so it has no carrier.
  ASSERT_TRUE(ip({"-n", host, "link", "add", "spare", "address", "02:00:00:00:0a:02", "type",
                  "veth", "peer", "name", "spare-peer", "netns", peer}));
  ASSERT_TRUE(ip({"-n", host, "addr", "add", "192.0.2.20/24", "dev", "spare"}));
  ASSERT_TRUE(ip({"-n", host, "link", "add", "unplugged", "address", "02:00:00:00:0a:03", "type",
                  "veth", "peer", "name", "unplugged-peer", "netns", peer}));
  ASSERT_TRUE(ip({"-n", host, "addr", "add", "198.51.100.200/25", "dev", "unplugged"}));
  ASSERT_TRUE(ip({"-n", host, "link", "set", "unplugged", "up"}));

  // A tun device has no hardware address; it needs /dev/net/tun, which not every machine has.
  const bool have_tun = ip({"-n", host, "tuntap", "add", "orvexa-tun", "mode", "tun"});
  if (!have_tun) std::cout << "no tun device in this environment; checked without one\n";

  const CommandResult listing = run_command({ip_, "-n", host, "-o", "link"});
  ASSERT_EQ(listing.exit_code, 0) << listing.standard_error;
  std::map<unsigned, std::string> blocks;
  for (const Link& link : parse_links(listing.standard_output)) {
    if (link.type == "loopback") continue;
    if (link.name == "uplink") {
      blocks[link.index] = uplink_block(link.index);
    } else {
      blocks[link.index] = disconnected_block(kind_of_other_link(link.type), link.name);
    }
  }
  std::string expected = "\r\nWindows IP Configuration\r\n\r\n";
  for (const auto& [index, block] : blocks) expected += block;
  if (have_tun) {
    ASSERT_NE(expected.find("Tunnel adapter orvexa-tun:"), std::string::npos)
        << "the tun device is missing from: " << listing.standard_output;
  }

  const CommandResult report = run_command(
      {ip_, "netns", "exec", host, standin_path(), kReportArguments[0], kReportArguments[1]});
  EXPECT_EQ(report.exit_code, 0) << report.standard_error;
  EXPECT_EQ(report.standard_error, "");
  EXPECT_EQ(report.standard_output, expected);

  // The whole live query in the namespace: the stand-in's report, decoded, parsed and written.
  // The gateway entry is the link-local IPv6 gateway with the IPv4 gateway on the next line.
  unsigned uplink_index = 0;
  for (const Link& link : parse_links(listing.standard_output)) {
    if (link.name == "uplink") uplink_index = link.index;
  }
  const CommandResult query =
      run_command({ip_, "netns", "exec", host, program_path("orvexa-query")});
  EXPECT_EQ(query.exit_code, 0) << query.standard_error;
  EXPECT_EQ(query.standard_output,
            "IPv4 Address: IPv4 Address. . . . . . . . . . . : 192.0.2.10\n"
            "IPv4 Address: IPv4 Address. . . . . . . . . . . : 198.51.100.7\n"
            R"([{"name":"Ethernet adapter uplink","friendly_name":"Ethernet adapter uplink",)"
            R"("ip":"198.51.100.7","ipv6":"fe80::10%)" +
                std::to_string(uplink_index) +
                R"(","subnet_mask":"255.255.255.128","gateway":"192.0.2.1","is_ipv4":true}])"
                "\n");
}

TEST(StandinArguments, AnythingButTheReportCommandIsRefused) {
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"/C"},
      {"/C", "ipconfig"},
      {"/c", "chcp 65001 > nul && ipconfig"},
      {"/C", "chcp 65001 > nul && ipconfig /all"},
      {"/C", "chcp 65001 > nul && ipconfig", "extra"},
  };
  for (const std::vector<std::string>& arguments : refused) {
    std::vector<std::string> command = {standin_path()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const CommandResult result = run_command(command);
    const std::string shown = ::testing::PrintToString(arguments);
    EXPECT_EQ(result.exit_code, 1) << shown;
    EXPECT_EQ(result.standard_output, "") << shown;
    ASSERT_FALSE(result.standard_error.empty()) << shown;
    EXPECT_EQ(result.standard_error.find('\n'), result.standard_error.size() - 1)
        << "expected one line: " << result.standard_error;
  }
}

}  // namespace
