// The query's own code: parsing and writing a large report, and the whole live query, whose
// time beyond a bare run of the report tool is our overhead.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "baseline_parser/baseline_parser.h"
#include "platform/process.h"
#include "platform/report_tool.h"
#include "query/handle_get_network_interfaces.h"
#include "query/parse_interface_report.h"
#include "query/write_interface_list.h"

namespace {

using namespace orvexa::query;

// Adapter block `i` as the English report writes it: two IPv6 lines and a two-line gateway.
std::string english_block(int i) {
  const std::string n = std::to_string(i);
  const std::string octet = std::to_string(i % 250);
  return "\r\nEthernet adapter Ethernet " + n + ":\r\n\r\n" +
         "   Connection-specific DNS Suffix  . : lan\r\n"
         "   IPv6 Address. . . . . . . . . . . : 2001:db8:" +
         n + "::24\r\n" + "   Link-local IPv6 Address . . . . . : fe80::8d4c:2f1a:93b7:" + n +
         "%12\r\n" + "   IPv4 Address. . . . . . . . . . . : 10.1." + octet + ".23\r\n" +
         "   Subnet Mask . . . . . . . . . . . : 255.255.255.0\r\n"
         "   Default Gateway . . . . . . . . . : fe80::1%12\r\n"
         "                                       10.1." +
         octet + ".1\r\n";
}

// Adapter block `i` as the Simplified Chinese report writes it, with the preferred suffix.
std::string chinese_block(int i) {
  const std::string n = std::to_string(i);
  const std::string octet = std::to_string(i % 250);
  return "\r\n以太网适配器 以太网 " + n + ":\r\n\r\n" +
         "   连接特定的 DNS 后缀 . . . . . . . : \r\n"
         "   本地链接 IPv6 地址. . . . . . . . : fe80::3c2e:7a1d:b9f4:" +
         n + "%19\r\n" + "   IPv4 地址 . . . . . . . . . . . . : 192.168." + octet +
         ".1(首选)\r\n" +
         "   子网掩码  . . . . . . . . . . . . : 255.255.255.0\r\n"
         "   默认网关. . . . . . . . . . . . . : \r\n";
}

// A report of `adapters` blocks, English and Chinese alternating.
std::string synthetic_report(int adapters) {
  std::string text = "\r\nWindows IP Configuration\r\n\r\n";
  for (int i = 0; i < adapters; ++i) text += i % 2 == 0 ? english_block(i) : chinese_block(i);
  return text;
}

// A report of `adapters` blocks in English only.
std::string english_report(int adapters) {
  std::string text = "\r\nWindows IP Configuration\r\n\r\n";
  for (int i = 0; i < adapters; ++i) text += english_block(i);
  return text;
}

// One adapter block in each of twelve languages, in turn, with the header, labels and layout
// their real reports show (the Japanese one under an English wireless header, as Japanese
// Windows prints it).
std::string mixed_language_report(int adapters) {
  struct Block {
    const char* header;
    const char* suffix;
    const char* ipv6;
    const char* ipv4;
    const char* mask;
    const char* gateway;
  };
  static const Block blocks[] = {
      {"Ethernet adapter Ethernet", "   Connection-specific DNS Suffix  . :",
       "   Link-local IPv6 Address . . . . . : ", "   IPv4 Address. . . . . . . . . . . : ",
       "   Subnet Mask . . . . . . . . . . . : ", "   Default Gateway . . . . . . . . . : "},
      {"以太网适配器 以太网", "   连接特定的 DNS 后缀 . . . . . . . :",
       "   本地链接 IPv6 地址. . . . . . . . : ", "   IPv4 地址 . . . . . . . . . . . . : ",
       "   子网掩码  . . . . . . . . . . . . : ", "   默认网关. . . . . . . . . . . . . : "},
      {"無線區域網路介面卡 Wi-Fi", "   連線特定 DNS 尾碼 . . . . . . . . :",
       "   連結-本機 IPv6 位址 . . . . . . . : ", "   IPv4 位址 . . . . . . . . . . . . : ",
       "   子網路遮罩 . . . . . . . . . . . .: ", "   預設閘道 . . . . . . . . . . . . .: "},
      {"Wireless LAN adapter Wi-Fi", "   接続固有の DNS サフィックス . . . . .:",
       "   リンクローカル IPv6 アドレス. . . . .: ", "   IPv4 アドレス . . . . . . . . . . . .: ",
       "   サブネット マスク . . . . . . . . . .: ", "   デフォルト ゲートウェイ . . . . . . .: "},
      {"이더넷 어댑터 이더넷", "   연결별 DNS 접미사. . . . :", "   링크-로컬 IPv6 주소 . . . . : ",
       "   IPv4 주소 . . . . . . . . . : ", "   서브넷 마스크 . . . . . . . : ",
       "   기본 게이트웨이 . . . . . . : "},
      {"Drahtlos-LAN-Adapter WLAN", "   Verbindungsspezifisches DNS-Suffix:",
       "   Verbindungslokale IPv6-Adresse  . : ", "   IPv4-Adresse  . . . . . . . . . . : ",
       "   Subnetzmaske  . . . . . . . . . . : ", "   Standardgateway . . . . . . . . . : "},
      {"Carte réseau sans fil Wi-Fi :", "   Suffixe DNS propre à la connexion. . . :",
       "   Adresse IPv6 de liaison locale. . . . .: ",
       "   Adresse IPv4. . . . . . . . . . . . . .: ",
       "   Masque de sous-réseau. . . . . . . . . : ",
       "   Passerelle par défaut. . . . . . . . . : "},
      {"Adaptador de LAN inalámbrica Wi-Fi",
       "   Sufijo DNS específico para la conexión. . :", "   Vínculo: dirección IPv6 local. . . : ",
       "   Dirección IPv4. . . . . . . . . . . . . . : ",
       "   Máscara de subred . . . . . . . . . . . . : ",
       "   Puerta de enlace predeterminada . . . . . : "},
      {"Adaptador de Rede sem Fio Wi-Fi", "   Sufixo DNS específico de conexão. . . . . . : ",
       "   Endereço IPv6 de link local . . . . . . . . : ",
       "   Endereço IPv4. . . . . . . .  . . . . . . . : ",
       "   Máscara de Sub-rede . . . . . . . . . . . . : ",
       "   Gateway Padrão. . . . . . . . . . . . . . . : "},
      {"Адаптер беспроводной локальной сети Беспроводная сеть",
       "   DNS-суффикс подключения . . . . . :", "   Локальный IPv6-адрес канала . . . : ",
       "   IPv4-адрес. . . . . . . . . . . . : ", "   Маска подсети . . . . . . . . . . : ",
       "   Основной шлюз. . . . . . . . . : "},
      {"Scheda LAN wireless Wi-Fi", "   Suffisso DNS specifico per connessione:",
       "   Indirizzo IPv6 locale rispetto al collegamento . : ",
       "   Indirizzo IPv4. . . . . . . . . . . . : ", "   Subnet mask . . . . . . . . . . . . . : ",
       "   Gateway predefinito . . . . . . . . . : "},
      {"Ethernet bağdaştırıcısı Ethernet", "   Bağlantıya özgü DNS Soneki . . . :",
       "   Bağlantı-yerel IPv6 Adresi . . . : ", "   IPv4 Adresi . . . . . . . . . . . : ",
       "   Alt Ağ Maskesi . . . . . . . . . : ", "   Varsayılan Ağ Geçidi . . . . . . : "},
  };
  std::string text = "\r\nWindows IP Configuration\r\n\r\n";
  for (int i = 0; i < adapters; ++i) {
    const Block& block = blocks[static_cast<std::size_t>(i) % std::size(blocks)];
    const std::string n = std::to_string(i);
    const std::string octet = std::to_string(i % 250);
    std::string header = block.header;
    if (!header.ends_with(':')) header += ":";
    text += "\r\n" + header + "\r\n\r\n" + block.suffix + "\r\n" + block.ipv6 +
            "fe80::8d4c:2f1a:93b7:" + n + "%12\r\n" + block.ipv4 + "10.1." + octet + ".23\r\n" +
            block.mask + "255.255.255.0\r\n" + block.gateway + "fe80::1%12\r\n" +
            "                                       10.1." + octet + ".1\r\n";
  }
  return text;
}

// Adapter blocks laid out as Windows lays them out, in words no language table holds (a Polish
// report's): the wireless headers are found by their layout alone, the Ethernet ones by the
// English word in them, and every field by its place and value; every other block is an /all
// block, with lease times and DHCP and DNS servers around its gateway.
std::string no_table_report(int adapters) {
  std::string text = "\r\nKonfiguracja IP systemu Windows\r\n\r\n";
  for (int i = 0; i < adapters; ++i) {
    const std::string n = std::to_string(i);
    const std::string octet = std::to_string(i % 250);
    text += i % 2 == 0 ? "\r\nKarta bezprzewodowej sieci LAN Wi-Fi " + n + ":\r\n\r\n"
                       : "\r\nKarta Ethernet Ethernet " + n + ":\r\n\r\n";
    text +=
        "   Sufiks DNS konkretnego po\u0142\u0105czenia :\r\n"
        "   Adres IPv6 po\u0142\u0105czenia lokalnego . : fe80::8d4c:2f1a:93b7:" +
        n + "%12\r\n" + "   Adres IPv4. . . . . . . . . . . . . : 10.1." + octet + ".23\r\n" +
        "   Maska podsieci. . . . . . . . . . . : 255.255.255.0\r\n";
    if (i % 2 == 1) {
      text +=
          "   Dzier\u017cawa uzyskana. . . . . . . . : 1 stycznia 2024 10:00:00\r\n"
          "   Dzier\u017cawa wygasa. . . . . . . . . : 2 stycznia 2024 10:00:00\r\n";
    }
    text +=
        "   Brama domy\u015blna. . . . . . . . . . . : fe80::1%12\r\n"
        "                                       10.1." +
        octet + ".1\r\n";
    if (i % 2 == 1) {
      text += "   Serwer DHCP . . . . . . . . . . . . : 10.1." + octet +
              ".1\r\n"
              "   Serwery DNS . . . . . . . . . . . . : 10.1." +
              octet + ".1\r\n";
    }
  }
  return text;
}

// The parser, and beside it the parser as it was before it read other languages.
void parse_with(benchmark::State& state, const std::string& report,
                NetworkInterfaceList (*parse)(std::string_view, const TraceSink&)) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(parse(report, [](std::string_view) {}));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * report.size()));
}

void parse_now(benchmark::State& state, std::string (*report_of)(int)) {
  const int adapters = static_cast<int>(state.range(0));
  // Every block of each report has an IPv4 address: a parser that missed some would be timed on
  // less work.
  if (parse_interface_report(report_of(adapters), [](std::string_view) {}).size() !=
      static_cast<std::size_t>(adapters)) {
    state.SkipWithError("the parser missed adapters of this report");
    return;
  }
  parse_with(state, report_of(adapters), [](std::string_view text, const TraceSink& trace) {
    return parse_interface_report(text, trace);
  });
}

void parse_before(benchmark::State& state, std::string (*report_of)(int)) {
  parse_with(state, report_of(static_cast<int>(state.range(0))),
             [](std::string_view text, const TraceSink& trace) {
               return baseline::parse_interface_report(text, trace);
             });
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

// "orvexa" is the parser, "before" the one that read English and Chinese only (which finds no
// adapter in the report without a table, and so is no speed to match there); the comparison
// at the end sets their medians side by side. Ten runs each, interleaved at random by
// `make bench`, so that a slower or faster spell of the machine falls on both.
const bool parse_benchmarks_registered = [] {
  const std::pair<const char*, std::string (*)(int)> reports[] = {{"en_zh", synthetic_report},
                                                                  {"english", english_report},
                                                                  {"mixed", mixed_language_report},
                                                                  {"no_table", no_table_report}};
  for (const auto& [name, report_of] : reports) {
    const std::string group = std::string("parse_1000_adapters_") + name;
    benchmark::RegisterBenchmark((group + "/orvexa").c_str(), parse_now, report_of)
        ->Arg(1000)
        ->Repetitions(10)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((group + "/before").c_str(), parse_before, report_of)
        ->Arg(1000)
        ->Repetitions(10)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();
BENCHMARK(write_reply)->Name("write_reply/adapters")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(live_query_against_bare_tool)
    ->Name("report/live_query_and_bare_tool")
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
