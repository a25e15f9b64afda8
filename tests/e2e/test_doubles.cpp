#include "test_doubles.h"

#include <variant>

namespace orvexa::e2e {

host::ApplicationCommandHandler ScriptedNetworkCommand::handler() {
  return [this](std::string_view command, std::string_view arguments_json,
                host::CallResponder& responder) {
    if (command != "get_network_interfaces") return false;
    ++calls;
    arguments.emplace_back(arguments_json);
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
