#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/process.h"

namespace orvexa::platform {

// Appends `argument` so that CommandLineToArgvW and the C run-time read it back unchanged:
// bare when it is not empty and has no blank, tab, line break or double quote; otherwise in
// double quotes, with a backslash before each quote and the backslashes that precede a quote
// or the closing quote doubled.
void append_quoted_argument(std::string& line, std::string_view argument);

// The command line process creation gets for `launch`: the command name (or the program) in
// double quotes, then each argument after one blank, quoted only where it has to be. Fails
// with ERROR_INVALID_PARAMETER for what no command line can carry: a NUL character anywhere,
// or a double quote in the name.
Result<std::string, ProcessFailure> command_line(const ProcessLaunch& launch);

}  // namespace orvexa::platform
