#include "platform/command_line_win.h"

#include <windows.h>

#include "platform/system_message.h"

namespace orvexa::platform {

namespace {

bool needs_quotes(std::string_view argument) {
  return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

}  // namespace

void append_quoted_argument(std::string& line, std::string_view argument) {
  if (!needs_quotes(argument)) {
    line += argument;
    return;
  }
  line += '"';
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count as escapes only right before a quote.
    if (c == '"') backslashes = backslashes * 2 + 1;
    line.append(backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  // The closing quote must not be escaped by backslashes that end the argument.
  line.append(backslashes * 2, '\\');
  line += '"';
}

Result<std::string, ProcessFailure> command_line(const ProcessLaunch& launch) {
  using Outcome = Result<std::string, ProcessFailure>;
  const std::string& name = launch.command_name.empty() ? launch.program : launch.command_name;
  bool carriable = name.find_first_of(std::string_view("\"\0", 2)) == std::string::npos;
  for (const std::string& argument : launch.arguments) {
    carriable = carriable && argument.find('\0') == std::string::npos;
  }
  if (!carriable) {
    return Outcome::failure({ERROR_INVALID_PARAMETER, system_message(ERROR_INVALID_PARAMETER)});
  }
  // The first word ends at the next quote, backslashes included, so it is always quoted whole.
  std::string line = '"' + name + '"';
  for (const std::string& argument : launch.arguments) {
    line += ' ';
    append_quoted_argument(line, argument);
  }
  return Outcome::success(std::move(line));
}

}  // namespace orvexa::platform
