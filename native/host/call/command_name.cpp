/*
 * Splits a call's name into views without copying, so the caller must keep the text alive while it
 * uses the result.
 */
#include "host/call/command_name.h"

namespace orvexa::host {

CommandName split_command_name(std::string_view full_name) {
  constexpr std::string_view plugin_prefix = "plugin:";
  if (!full_name.starts_with(plugin_prefix)) return {false, {}, full_name};
  const std::string_view rest = full_name.substr(plugin_prefix.size());
  const std::size_t bar = rest.find('|');
  // Only the first bar splits: "plugin:a|b|c" gives group "a" and command "b|c".
  if (bar == std::string_view::npos) return {true, rest, {}};
  return {true, rest.substr(0, bar), rest.substr(bar + 1)};
}

}  // namespace orvexa::host
