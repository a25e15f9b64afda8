#include "direct_query.h"

#include <utility>

#include "query/handle_get_network_interfaces.h"

namespace orvexa::soak {

namespace {

class CapturingResponder final : public query::CommandResponder {
 public:
  explicit CapturingResponder(CommandReply& reply) : reply_(reply) {}
  void resolve(std::string json_text) override { reply_ = {true, std::move(json_text)}; }
  void reject(std::string json_value) override { reply_ = {false, std::move(json_value)}; }

 private:
  CommandReply& reply_;
};

}  // namespace

CommandReply query_directly() {
  CommandReply reply{.resolved = false, .text = "\"the query gave no answer\""};
  CapturingResponder responder(reply);
  query::handle_get_network_interfaces("get_network_interfaces", "{}", responder);
  return reply;
}

}  // namespace orvexa::soak
