#pragma once

#include <string_view>

#include "host/permission_table.h"

namespace orvexa::host {

// Whether `url` as a whole matches one of the scope's allowed patterns and none of its denied
// ones; `*` in a pattern stands for any run of characters.
bool url_in_scope(const UrlScope& scope, std::string_view url);

}  // namespace orvexa::host
