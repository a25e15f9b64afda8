#pragma once

#include <string_view>

namespace orvexa::host {

// Whether `url` lies on `origin` (written "scheme://host"): the URL's scheme and its whole
// authority (so also any user part or port) equal the origin's exactly. A URL that merely
// starts with the origin's text, such as "orvexa://localhost.example/", does not.
bool lies_on_origin(std::string_view url, std::string_view origin);

}  // namespace orvexa::host
