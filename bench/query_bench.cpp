// The query's own code: parsing and writing a large report, and the whole live query, whose
// time beyond a bare run of the report tool is our overhead.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/process.h"
#include "platform/report_tool.h"
#include "query/handle_get_network_interfaces.h"
#include "query/parse_interface_report.h"
#include "query/write_interface_list.h"

namespace {

using namespace orvexa::query;

// A report of `adapters` blocks, English and Chinese alternating, with the usual lines.
std::string synthetic_report(int adapters) {
  std::string text = "\r\nWindows IP Configuration\r\n\r\n";
  for (int i = 0; i < adapters; ++i) {
    const std::string n = std::to_string(i);
    const std::string octet = std::to_string(i % 250);
    if (i % 2 == 0) {
      text += "\r\nEthernet adapter Ethernet " + n + ":\r\n\r\n" +
              "   Connection-specific DNS Suffix  . : lan\r\n"
              "   IPv6 Address. . . . . . . . . . . : 2001:db8:" +
              n + "::24\r\n" + "   Link-local IPv6 Address . . . . . : fe80::8d4c:2f1a:93b7:" + n +
              "%12\r\n" + "   IPv4 Address. . . . . . . . . . . : 10.1." + octet + ".23\r\n" +
              "   Subnet Mask . . . . . . . . . . . : 255.255.255.0\r\n"
              "   Default Gateway . . . . . . . . . : fe80::1%12\r\n"
              "                                       10.1." +
              octet + ".1\r\n";
    } else {
      text += "\r\n以太网适配器 以太网 " + n + ":\r\n\r\n" +
              "   连接特定的 DNS 后缀 . . . . . . . : \r\n"
              "   本地链接 IPv6 地址. . . . . . . . : fe80::3c2e:7a1d:b9f4:" +
              n + "%19\r\n" + "   IPv4 地址 . . . . . . . . . . . . : 192.168." + octet +
              ".1(首选)\r\n" +
              "   子网掩码  . . . . . . . . . . . . : 255.255.255.0\r\n"
              "   默认网关. . . . . . . . . . . . . : \r\n";
    }
  }
  return text;
}

void parse_report(benchmark::State& state) {
  const std::string report = synthetic_report(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(parse_interface_report(report, [](std::string_view) {}));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * report.size()));
}

void write_reply(benchmark::State& state) {
  const auto interfaces = parse_interface_report(synthetic_report(static_cast<int>(state.range(0))),
                                                 [](std::string_view) {});
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string reply = write_interface_list(interfaces);
    bytes += reply.size();
    benchmark::DoNotOptimize(reply.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

struct DiscardingResponder : CommandResponder {
  bool failed = false;
  void resolve(std::string json_text) override { benchmark::DoNotOptimize(json_text.data()); }
  void reject(std::string) override { failed = true; }
};

// Standard output goes to the null device while the query's trace lines are written.
class QuietStandardOutput {
 public:
  QuietStandardOutput() : saved_(::dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int null_device = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null_device, STDOUT_FILENO);
    ::close(null_device);
  }
  ~QuietStandardOutput() {
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

double elapsed_ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

// The live query and a bare run of the report tool, alternating so that both meet the same
// machine load; the counters give each one's mean and the difference, our own overhead.
void live_query_against_bare_tool(benchmark::State& state) {
  const auto tool = orvexa::platform::interface_report_process();
  if (!tool) {
    state.SkipWithError(tool.error().description.c_str());
    return;
  }
  DiscardingResponder responder;
  double live_ms = 0;
  double bare_ms = 0;
  {
    QuietStandardOutput quiet;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      handle_get_network_interfaces("get_network_interfaces", "{}", responder);
      live_ms += elapsed_ms(start);
      start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(orvexa::platform::run_process(tool.value()));
      bare_ms += elapsed_ms(start);
    }
  }
  if (responder.failed) state.SkipWithError("the live query failed");
  const auto runs = static_cast<double>(state.iterations());
  state.counters["live_ms"] = live_ms / runs;
  state.counters["bare_ms"] = bare_ms / runs;
  state.counters["overhead_ms"] = (live_ms - bare_ms) / runs;
}

BENCHMARK(parse_report)->Name("parse_report/adapters")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(write_reply)->Name("write_reply/adapters")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(live_query_against_bare_tool)
    ->Name("report/live_query_and_bare_tool")
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
