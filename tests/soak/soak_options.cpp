#include "soak_options.h"

#include <charconv>
#include <string_view>

namespace orvexa::soak {

namespace {

using Parsed = Result<SoakOptions, std::string>;

bool read_count(std::string_view text, int minimum, int& out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < minimum) return false;
  out = value;
  return true;
}

}  // namespace

Parsed parse_soak_options(int argc, char** argv) {
  SoakOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (name == "--check") {
      options.check = true;
      continue;
    }
    int* target = name == "--refreshes"        ? &options.refreshes
                  : name == "--warmup"         ? &options.warmup
                  : name == "--warmup-seconds" ? &options.warmup_seconds
                  : name == "--interval"       ? &options.interval
                                               : nullptr;
    if (target == nullptr) return Parsed::failure("unknown option " + std::string(name));
    const int minimum = target == &options.warmup || target == &options.warmup_seconds ? 0 : 1;
    if (i + 1 >= argc || !read_count(argv[i + 1], minimum, *target)) {
      return Parsed::failure(std::string(name) + " needs a whole number of at least " +
                             std::to_string(minimum));
    }
    ++i;
  }
  if (options.warmup >= options.refreshes) {
    return Parsed::failure("--warmup must be below --refreshes");
  }
  return Parsed::success(options);
}

}  // namespace orvexa::soak
