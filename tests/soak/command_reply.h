#pragma once

#include <string>

namespace orvexa::soak {

// How one get_network_interfaces call was answered: the reply's JSON text, or the JSON value
// it was rejected with.
struct CommandReply {
  bool resolved = false;
  std::string text;

  bool operator==(const CommandReply&) const = default;
};

}  // namespace orvexa::soak
