#pragma once

#include <string_view>

namespace orvexa::host {

// The opener's script for every page: a left click on a link with target="_blank", or with
// Ctrl or Shift held, whose address is http:, https:, mailto: or tel:, goes to the system's
// default program through "plugin:opener|open_url" instead of opening inside the window.
std::string_view opener_page_script();

}  // namespace orvexa::host
