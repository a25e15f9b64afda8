#include "reply_check.h"

#include <nlohmann/json.hpp>

#include "direct_query.h"

namespace orvexa::soak {

namespace {

std::string shown(const CommandReply& reply) {
  return std::string(reply.resolved ? "resolved " : "rejected ") + reply.text;
}

}  // namespace

std::optional<std::string> reply_problem(const CommandReply& reply, int cards) {
  CommandReply direct = query_directly();
  // The interfaces may have changed between the page's query and this one: a second direct
  // query decides before the difference counts.
  if (direct != reply) direct = query_directly();
  if (direct != reply) {
    return "the page got " + shown(reply) + "\n  a direct query gave " + shown(direct);
  }
  std::size_t records = 1;  // a failure shows one card in the list's place
  if (reply.resolved) {
    const auto list = nlohmann::json::parse(reply.text, nullptr, false);
    if (!list.is_array()) return "the reply is not a JSON array: " + reply.text;
    records = list.size();
  }
  if (static_cast<std::size_t>(cards) != records) {
    return "the page shows " + std::to_string(cards) + " cards for " + std::to_string(records) +
           " records";
  }
  return std::nullopt;
}

}  // namespace orvexa::soak
