#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/host_call.h"
#include "host/opener/system_opener.h"
#include "platform/process.h"

namespace orvexa::e2e {

// Two records in the command's reply form.
inline constexpr char two_records_json[] =
    R"([{"name":"eth0","friendly_name":"Ethernet","ip":"192.168.1.20","ipv6":"fe80::1",)"
    R"("subnet_mask":"255.255.255.0","gateway":"192.168.1.1","is_ipv4":true},)"
    R"({"name":"wlan0","friendly_name":"Wi-Fi","ip":"10.0.0.7","subnet_mask":"255.0.0.0",)"
    R"("gateway":"N/A","is_ipv4":true}])";

// The program's command handler as the test sets it: answers get_network_interfaces with
// `reply` or rejects it with `failure`, and counts the calls that reached it. With
// `report_program` set it runs the program's real query over that program instead.
struct ScriptedNetworkCommand {
  bool fail = false;
  std::string reply = two_records_json;
  std::string failure = "\"执行ipconfig失败: test\"";
  std::optional<platform::ProcessLaunch> report_program;
  int calls = 0;
  std::vector<std::string> arguments;
  // What the real query answered, one entry per call: {resolved, JSON text}.
  std::vector<std::pair<bool, std::string>> query_answers;

  host::ApplicationCommandHandler handler();
};

// Records what the opener plug-in would have opened, instead of opening it.
class RecordingOpener final : public host::SystemOpener {
 public:
  host::OpenOutcome open_url(const std::string& url) override;
  host::OpenOutcome open_path(const std::string& path) override;
  host::OpenOutcome reveal_item_in_dir(const std::string& path) override;

  std::vector<std::string> opened;  // "url:<address>", "path:<path>", "reveal:<path>"
};

}  // namespace orvexa::e2e
