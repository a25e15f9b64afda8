#include "recorded_command.h"

#include <utility>

namespace orvexa::soak {

namespace {

// Notes each answer, then passes it on to the bridge's own responder.
class RecordingResponder final : public host::CallResponder {
 public:
  RecordingResponder(host::CallResponder& bridge, ReplyLog& log) : bridge_(bridge), log_(log) {}

  void resolve(std::string json_text) override {
    note(true, json_text);
    bridge_.resolve(std::move(json_text));
  }
  void reject(std::string json_value) override {
    note(false, json_value);
    bridge_.reject(std::move(json_value));
  }

 private:
  void note(bool resolved, const std::string& text) {
    ++log_.replies;
    log_.last = {.resolved = resolved, .text = text};
  }

  host::CallResponder& bridge_;
  ReplyLog& log_;
};

}  // namespace

host::ApplicationCommandHandler recorded_command(host::ApplicationCommandHandler handler,
                                                 std::shared_ptr<ReplyLog> log) {
  return [handler = std::move(handler), log = std::move(log)](
             std::string_view command, std::string_view arguments, host::CallResponder& bridge) {
    RecordingResponder recording(bridge, *log);
    return handler(command, arguments, recording);
  };
}

}  // namespace orvexa::soak
