// Shows what the window would show: runs the interface query, or decodes and parses report
// bytes given on standard input.
//
//   orvexa-query            run the live query and print the reply JSON (or the failure message)
//   orvexa-query --parse    decode and parse a report from standard input: trace lines, then JSON
//   orvexa-query --decode   decode report bytes from standard input and write the text as UTF-8
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/standard_output.h"
#include "query/decode_report_bytes.h"
#include "query/handle_get_network_interfaces.h"
#include "query/parse_interface_report.h"
#include "query/write_interface_list.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using orvexa::platform::write_standard_output;

std::string read_standard_input() {
#ifdef _WIN32
  // The C run-time reads text by default, turning CR LF into LF and stopping at a Ctrl-Z byte.
  // POSIX streams never translate.
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

class PrintingResponder : public orvexa::query::CommandResponder {
 public:
  void resolve(std::string json_text) override { write_standard_output(json_text + "\n"); }
  void reject(std::string json_value) override {
    std::cerr << json_value << '\n';
    failed_ = true;
  }
  bool failed() const { return failed_; }

 private:
  bool failed_ = false;
};

int run_live_query() {
  PrintingResponder responder;
  orvexa::query::handle_get_network_interfaces("get_network_interfaces", "{}", responder);
  return responder.failed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (argc == 1) return run_live_query();
  if (argc == 2 && mode == "--parse") {
    const std::string text = orvexa::query::decode_report_bytes(read_standard_input());
    const auto interfaces = orvexa::query::parse_interface_report(text);
    write_standard_output(orvexa::query::write_interface_list(interfaces) + "\n");
    return 0;
  }
  if (argc == 2 && mode == "--decode") {
    write_standard_output(orvexa::query::decode_report_bytes(read_standard_input()));
    return 0;
  }
  std::cerr << "usage: orvexa-query [--parse | --decode]\n"
               "  (no option)  run the interface query and print the reply JSON\n"
               "  --parse      decode and parse report bytes from standard input\n"
               "  --decode     decode report bytes from standard input to UTF-8\n";
  return 2;
}
