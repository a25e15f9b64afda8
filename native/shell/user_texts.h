#pragma once

#include <span>
#include <string>

#include "host/host_app.h"

namespace orvexa::shell {

// What the host says itself, from the catalog of the language chosen for `preferences` (the
// user's UI languages, most wanted first; see choose_language), with that language's code.
host::HostTexts user_texts(std::span<const std::string> preferences);

}  // namespace orvexa::shell
