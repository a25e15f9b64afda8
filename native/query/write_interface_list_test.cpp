#include "query/write_interface_list.h"

#include <gtest/gtest.h>

#include "query/parse_interface_report.h"
#include "query/test_records.h"

namespace orvexa::query {
namespace {

TEST(WriteInterfaceList, WritesTheTwoWorkedRecordsAsOneCompactLine) {
  const NetworkInterfaceList list = {
      interface_record("Ethernet adapter Ethernet", "192.168.1.23", "fe80::8d4c:2f1a:93b7:5e10%12",
                       "255.255.255.0", "192.168.1.1"),
      interface_record("以太网适配器 VMware Network Adapter VMnet8", "192.168.56.1",
                       "fe80::3c2e:7a1d:b9f4:12c6%19", "255.255.255.0", "N/A"),
  };
  EXPECT_EQ(
      write_interface_list(list),
      R"([{"name":"Ethernet adapter Ethernet","friendly_name":"Ethernet adapter Ethernet","ip":"192.168.1.23","ipv6":"fe80::8d4c:2f1a:93b7:5e10%12","subnet_mask":"255.255.255.0","gateway":"192.168.1.1","is_ipv4":true},{"name":"以太网适配器 VMware Network Adapter VMnet8","friendly_name":"以太网适配器 VMware Network Adapter VMnet8","ip":"192.168.56.1","ipv6":"fe80::3c2e:7a1d:b9f4:12c6%19","subnet_mask":"255.255.255.0","gateway":"N/A","is_ipv4":true}])");
}

TEST(WriteInterfaceList, WritesThePlaceholderWithNullIpv6) {
  EXPECT_EQ(
      write_interface_list({placeholder_interface()}),
      R"([{"name":"Error","friendly_name":"Error","ip":"未能获取网络接口信息","ipv6":null,"subnet_mask":"N/A","gateway":"N/A","is_ipv4":true}])");
}

TEST(WriteInterfaceList, EmptyIpv6AndMaskAreEmptyStringsNotNull) {
  EXPECT_EQ(
      write_interface_list({interface_record("a", "1.2.3.4", "", "", "N/A")}),
      R"([{"name":"a","friendly_name":"a","ip":"1.2.3.4","ipv6":"","subnet_mask":"","gateway":"N/A","is_ipv4":true}])");
}

TEST(WriteInterfaceList, WritesFalseForANonIpv4Record) {
  NetworkInterfaceInfo info = interface_record("a", "b", "", "", "N/A");
  info.is_ipv4 = false;
  EXPECT_NE(write_interface_list({info}).find(R"("is_ipv4":false})"), std::string::npos);
}

TEST(WriteInterfaceList, EscapesOnlyWhatJsonRequires) {
  struct Case {
    std::string name;
    std::string written;
  };
  const Case cases[] = {
      {"say \"hi\"", R"(say \"hi\")"},
      {"back\\slash", R"(back\\slash)"},
      {"a/b", "a/b"},
      {std::string("\b\t\n\f\r", 5), R"(\b\t\n\f\r)"},
      {std::string("\x00\x01\x1f\x7f", 4), "\\u0000\\u0001\\u001f\x7f"},
      {"以太网 \u3000é", "以太网 \u3000é"},
  };
  for (const Case& c : cases) {
    const std::string json =
        write_interface_list({interface_record(c.name, "1.1.1.1", "", "", "N/A")});
    const std::string expected_start = "[{\"name\":\"" + c.written + "\",\"friendly_name\":\"";
    EXPECT_EQ(json.substr(0, expected_start.size()), expected_start) << json;
  }
}

}  // namespace
}  // namespace orvexa::query
