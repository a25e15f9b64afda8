// Real reports, from their raw bytes to records: decoding, parsing and the reply together.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "query/decode_report_bytes.h"
#include "query/parse_interface_report.h"
#include "query/test_records.h"
#include "query/write_interface_list.h"

namespace orvexa::query {
namespace {

std::string read_fixture(const std::string& name) {
  std::ifstream in(std::string(ORVEXA_FIXTURES_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct FixtureCase {
  std::string file;
  NetworkInterfaceList expected;
};

const NetworkInterfaceList kChineseTwoLineGateway = {
    interface_record("以太网适配器 以太网", "192.168.1.43", "fe80::347b:2204:8ea6:ffb9%17",
                     "255.255.255.0", "192.168.1.1"),
    interface_record("以太网适配器 VMware Network Adapter VMnet1", "192.168.196.1",
                     "fe80::41f5:6f24:4d6e:d7a8%13", "255.255.255.0", "N/A"),
    interface_record("以太网适配器 VMware Network Adapter VMnet8", "192.168.223.1",
                     "fe80::cd0a:fdd2:43f6:97a3%7", "255.255.255.0", "N/A"),
};

const FixtureCase kCases[] = {
    {"report-en-wifi-two-line-gateway.txt",
     {interface_record("Wireless LAN adapter Wi-Fi", "192.168.31.205",
                       "fe80::d90e:305d:16f4:2318%4", "255.255.255.0", "192.168.31.1")}},
    {"report-en-vpn-and-vethernet.txt",
     {interface_record("Unknown adapter NordLynx", "10.5.0.2", "fe80::e911:84b9:1c8:cded%55",
                       "255.255.0.0", "0.0.0.0"),
      interface_record("Ethernet adapter Ethernet", "192.168.2.2", "", "255.255.255.0",
                       "192.168.2.1"),
      interface_record("Ethernet adapter vEthernet (Default Switch)", "172.19.80.1",
                       "fe80::8593:9017:f01e:e94c%13", "255.255.240.0", "N/A"),
      interface_record("Ethernet adapter vEthernet (WSL (Hyper-V firewall))", "172.21.160.1",
                       "fe80::b8db:cb1d:44eb:e56a%32", "255.255.240.0", "N/A")}},
    {"report-en-all-preferred.txt",
     {interface_record("Ethernet adapter Ethernet", "10.0.17.32", "", "255.255.255.0",
                       "10.0.17.2")}},
    // GBK bytes from a Chinese Windows 7 console.
    {"decode-zh-report.gbk.txt",
     {interface_record("无线局域网适配器 无线网络连接 2", "192.168.1.237",
                       "fe80::c55e:3c0d:39c7:44c0%18", "255.255.255.0", "192.168.1.1")}},
    // The same Chinese report as UTF-16 with a byte-order mark and as plain UTF-8: the console
    // was switched to UTF-8, so BOM-less UTF-8 must keep its Chinese labels.
    {"decode-zh-crlf-report.utf16le-bom.txt", kChineseTwoLineGateway},
    {"decode-zh-crlf-report.txt", kChineseTwoLineGateway},
};

TEST(FixtureReports, RawBytesGiveTheAdaptersWithAnIpv4Address) {
  for (const FixtureCase& c : kCases) {
    const std::string text = decode_report_bytes(read_fixture(c.file));
    std::size_t traced = 0;
    const NetworkInterfaceList parsed =
        parse_interface_report(text, [&](std::string_view) { ++traced; });
    EXPECT_EQ(parsed, c.expected) << c.file;
    EXPECT_EQ(traced, c.expected.size()) << c.file;  // one IPv4 line per adapter in these

    // The reply is JSON that reads back to the same values.
    const auto reply = nlohmann::json::parse(write_interface_list(parsed));
    ASSERT_EQ(reply.size(), c.expected.size());
    for (std::size_t i = 0; i < reply.size(); ++i) {
      EXPECT_EQ(reply[i]["friendly_name"], c.expected[i].name);
      EXPECT_EQ(reply[i]["gateway"], c.expected[i].gateway);
    }
  }
}

}  // namespace
}  // namespace orvexa::query
