#include "shell/network_command.h"

#include "query/handle_get_network_interfaces.h"

namespace orvexa::shell {

namespace {

// Hands the query's answers to the host's responder.
class BridgeResponder : public query::CommandResponder {
 public:
  explicit BridgeResponder(host::CallResponder& bridge) : bridge_(bridge) {}
  void resolve(std::string json_text) override { bridge_.resolve(std::move(json_text)); }
  void reject(std::string json_value) override { bridge_.reject(std::move(json_value)); }

 private:
  host::CallResponder& bridge_;
};

}  // namespace

host::ApplicationCommandHandler network_command_handler() {
  return [](std::string_view command, std::string_view arguments, host::CallResponder& bridge) {
    BridgeResponder responder(bridge);
    return query::handle_get_network_interfaces(command, arguments, responder);
  };
}

}  // namespace orvexa::shell
