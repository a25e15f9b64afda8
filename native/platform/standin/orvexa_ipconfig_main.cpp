// orvexa-ipconfig: prints this machine's interfaces as Windows' `ipconfig` does, for the one
// command line that the interface report runner uses.
#include <cstdio>
#include <string_view>

#include "platform/standard_output.h"
#include "platform/standin/gather_interface_records.h"
#include "platform/standin/ipconfig_report.h"

namespace {

bool is_report_command(int argc, char** argv) {
  return argc == 3 && std::string_view(argv[1]) == "/C" &&
         std::string_view(argv[2]) == "chcp 65001 > nul && ipconfig";
}

}  // namespace

int main(int argc, char** argv) {
  if (!is_report_command(argc, argv)) {
    std::fputs(
        "orvexa-ipconfig: the only supported arguments are /C \"chcp 65001 > nul && ipconfig\"\n",
        stderr);
    return 1;
  }
  const auto interfaces = orvexa::platform::gather_interface_records();
  if (!interfaces) {
    std::fprintf(stderr, "orvexa-ipconfig: %s\n", interfaces.error().c_str());
    return 1;
  }
  orvexa::platform::write_standard_output(
      orvexa::platform::format_ipconfig_report(interfaces.value()));
  return 0;
}
