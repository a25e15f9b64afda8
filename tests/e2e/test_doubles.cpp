#include "test_doubles.h"

#include <variant>

#include "query/handle_get_network_interfaces.h"

namespace orvexa::e2e {

namespace {

// Passes the query's answer on to the bridge and keeps a copy.
class RecordingResponder final : public query::CommandResponder {
 public:
  RecordingResponder(host::CallResponder& bridge, std::vector<std::pair<bool, std::string>>& log)
      : bridge_(bridge), log_(log) {}
  void resolve(std::string json_text) override {
    log_.emplace_back(true, json_text);
    bridge_.resolve(std::move(json_text));
  }
  void reject(std::string json_value) override {
    log_.emplace_back(false, json_value);
    bridge_.reject(std::move(json_value));
  }

 private:
  host::CallResponder& bridge_;
  std::vector<std::pair<bool, std::string>>& log_;
};

}  // namespace

host::ApplicationCommandHandler ScriptedNetworkCommand::handler() {
  return [this](std::string_view command, std::string_view arguments_json,
                host::CallResponder& responder) {
    if (command != "get_network_interfaces") return false;
    ++calls;
    arguments.emplace_back(arguments_json);
    if (report_program) {
      RecordingResponder recording(responder, query_answers);
      const platform::ProcessLaunch launch = *report_program;
      return query::handle_get_network_interfaces(
          command, arguments_json, recording, [&] { return query::run_report_program(launch); });
    }
    if (fail) {
      responder.reject(failure);
    } else {
      responder.resolve(reply);
    }
    return true;
  };
}

host::OpenOutcome RecordingOpener::open_url(const std::string& url) {
  opened.push_back("url:" + url);
  return host::OpenOutcome::success({});
}

host::OpenOutcome RecordingOpener::open_path(const std::string& path) {
  opened.push_back("path:" + path);
  return host::OpenOutcome::success({});
}

host::OpenOutcome RecordingOpener::reveal_item_in_dir(const std::string& path) {
  opened.push_back("reveal:" + path);
  return host::OpenOutcome::success({});
}

}  // namespace orvexa::e2e
