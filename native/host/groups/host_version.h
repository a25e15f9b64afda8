#pragma once

#include <string_view>

namespace orvexa::host {

// The version of this web-view host; it is released together with the program.
std::string_view host_version();

}  // namespace orvexa::host
