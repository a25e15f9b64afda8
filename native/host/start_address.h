#pragma once

#include <string>
#include <string_view>

namespace orvexa::host {

// The address a window starts at: its start page on the application origin. The development variant
// starts at the development server's root instead, which serves the page's own index there.
std::string start_address(std::string_view start_page);

}  // namespace orvexa::host
