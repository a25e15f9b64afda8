#pragma once

// Shared by the host's tests: the window's own pages on the origin the test program is linked
// with (the program's, or the development variant's).
#include <string>

#include "host/application_origin.h"

namespace orvexa::host::test_pages {

inline const std::string kOwnPage = std::string(application_origin) + "/";
inline const std::string kOwnIndexPage = std::string(application_origin) + "/index.html";

}  // namespace orvexa::host::test_pages
