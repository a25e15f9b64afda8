/*
 * Leaves quoting and escaping to the JSON library, so callers pass plain, unescaped text.
 */
#include "host/call/json_text.h"

#include <nlohmann/json.hpp>

namespace orvexa::host {

std::string json_string(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace orvexa::host
