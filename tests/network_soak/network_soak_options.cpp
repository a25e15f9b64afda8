/*
 * Reads the command line into the options, starting from their defaults and stopping at the first
 * argument it cannot use. An option's name selects a field by pointer, and the field's type
 * decides how the value is read. Rules that involve several options are checked after the loop, so
 * options may come in any order.
 */
#include "network_soak_options.h"

#include <charconv>
#include <string_view>

namespace orvexa::network_soak {

namespace {

using Parsed = Result<NetworkSoakOptions, std::string>;

template <class Number>
bool read_number(std::string_view text, Number minimum, Number& out) {
  Number value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // `from_chars` stops at the first character it cannot use, so `12x` parses as 12 and only the
  // end test refuses it. A number too large for the type comes back as an error. On failure `out`
  // keeps what it held.
  if (error != std::errc() || end != text.data() + text.size() || value < minimum) return false;
  out = value;
  return true;
}

}  // namespace

Parsed parse_network_soak_options(int argc, char** argv) {
  NetworkSoakOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (name == "--check") {
      options.check = true;
      continue;
    }
    if (i + 1 >= argc) return Parsed::failure(std::string(name) + " needs a value");
    const std::string_view value = argv[++i];
    std::string* path = name == "--program"         ? &options.program
                        : name == "--report-tool"   ? &options.report_tool
                        : name == "--query"         ? &options.query
                        : name == "--window-reader" ? &options.window_reader
                        : name == "--catalog"       ? &options.catalog
                        : name == "--interface"     ? &options.interface
                                                    : nullptr;
    if (path != nullptr) {
      *path = value;
      continue;
    }
    int* count = name == "--burst"                  ? &options.burst
                 : name == "--pause-ms"             ? &options.pause_ms
                 : name == "--spread-every"         ? &options.spread_every
                 : name == "--warmup-seconds"       ? &options.warmup_seconds
                 : name == "--memory-tolerance-mib" ? &options.memory_tolerance_mib
                                                    : nullptr;
    long* total = name == "--notifications" ? &options.notifications
                  : name == "--interval"    ? &options.interval
                                            : nullptr;
    // A burst of 0 would ask for no notifications, yet the run's loop relies on bursts to reach
    // its total. `1L` lets `Number` be deduced as long from both arguments.
    const bool read = count != nullptr   ? read_number(value, name == "--burst" ? 1 : 0, *count)
                      : total != nullptr ? read_number(value, 1L, *total)
                                         : false;
    // Tested before `read`, which is false for an unknown name too and would give the wrong
    // message.
    if (count == nullptr && total == nullptr) {
      return Parsed::failure("unknown option " + std::string(name));
    }
    if (!read)
      return Parsed::failure(std::string(name) + " needs a whole number, not " +
                             std::string(value));
  }
  if (options.program.empty() || options.report_tool.empty()) {
    return Parsed::failure("--program and --report-tool are needed");
  }
  const bool reads_window = !options.window_reader.empty();
  // The reverse is accepted: a query or catalog without a reader is simply not used.
  if (reads_window && (options.query.empty() || options.catalog.empty())) {
    return Parsed::failure("--window-reader needs --query and --catalog");
  }
  return Parsed::success(options);
}

}  // namespace orvexa::network_soak
