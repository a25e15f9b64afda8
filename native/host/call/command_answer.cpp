/*
 * Turns a command's outcome into one answer on the responder, replacing bytes that are not UTF-8
 * because dump would otherwise throw on them.
 */
#include "host/call/command_answer.h"

#include "host/call/json_text.h"

namespace orvexa::host {

void send_answer(std::string_view command, const CommandAnswer& answer, CallResponder& responder) {
  if (answer) {
    responder.resolve(
        answer.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  } else {
    responder.reject(
        json_string("Command " + std::string(command) + ": " + answer.error().message));
  }
}

}  // namespace orvexa::host
