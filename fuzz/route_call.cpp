// Any call, routed with the program's own grant, the built-in groups and the opener, is answered
// exactly once with JSON; a plug-in handler runs only for the main window on the application's
// own origin; open_path never runs and open_url opens only web, mail and telephone addresses.
//
// Input: command, page URL, window label, web-view label and arguments, separated by newlines;
// missing fields take the values of a call from the program's own page.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "host/application_origin.h"
#include "host/groups/builtin_command_groups.h"
#include "host/call/command_router.h"
#include "host/opener/opener_plugin.h"
#include "host/call/url_origin.h"
#include "shell/permission_grant.h"

namespace {

using namespace orvexa::host;

class OneWindow final : public WindowState {
 public:
  std::vector<std::string> window_labels() const override { return {"main"}; }
  std::optional<WindowFacts> window(std::string_view label) const override {
    if (label != "main") return std::nullopt;
    WindowFacts facts;
    facts.title = "Orvexa";
    facts.inner_size = {500, 650};
    facts.outer_size = {500, 650};
    return facts;
  }
  std::vector<WebviewFacts> webviews() const override {
    return {{"main", "main", {0, 0}, {500, 650}}};
  }
  std::vector<MonitorInfo> monitors() const override {
    return {{"screen", {1920, 1080}, {0, 0}, 1.0, true}};
  }
  std::optional<PhysicalPosition> cursor_position() const override { return std::nullopt; }
};

// Opens nothing; checks what the gate and the scope let through.
class CheckingOpener final : public SystemOpener {
 public:
  OpenOutcome open_url(const std::string& url) override {
    const bool outward = url.starts_with("http://") || url.starts_with("https://") ||
                         url.starts_with("mailto:") || url.starts_with("tel:");
    if (!outward) std::abort();
    return OpenOutcome::success({});
  }
  OpenOutcome open_path(const std::string&) override { std::abort(); }
  OpenOutcome reveal_item_in_dir(const std::string&) override {
    return OpenOutcome::success({});
  }
};

class CountingResponder final : public CallResponder {
 public:
  void resolve(std::string json_text) override { take(json_text); }
  void reject(std::string json_value) override { take(json_value); }
  int answers = 0;

 private:
  void take(const std::string& json) {
    ++answers;
    if (!nlohmann::json::accept(json)) std::abort();
  }
};

struct Routing {
  PermissionTable table = orvexa::shell::application_permission_table();
  PluginHandlers plugins;
  ApplicationCommandHandler application = [](std::string_view command, std::string_view,
                                             CallResponder& responder) {
    if (command != "get_network_interfaces") return false;
    responder.resolve("[]");
    return true;
  };

  Routing() {
    PluginHandlers handlers = builtin_command_groups({"Orvexa", "0.1.1", "com.orvexa.app"},
                                                     std::make_shared<OneWindow>());
    Plugin opener = opener_plugin(std::make_shared<CheckingOpener>());
    handlers.emplace(opener.name, std::move(opener.handle));
    // Every plug-in handler first checks that the gate let only the granted caller through.
    for (auto& [name, handle] : handlers) {
      plugins.emplace(name, [inner = std::move(handle)](
                                std::string_view command, const HostCall& call,
                                const std::vector<CommandGrant>& grants,
                                const PermissionTable& permissions, CallResponder& responder) {
        if (!lies_on_origin(call.page_url, application_origin) || call.window_label != "main") {
          std::abort();
        }
        return inner(command, call, grants, permissions, responder);
      });
    }
  }
};

std::string_view next_field(std::string_view& rest, bool last) {
  const std::size_t end = last ? std::string_view::npos : rest.find('\n');
  const std::string_view field = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Routing routing;
  std::string_view rest(reinterpret_cast<const char*>(data), size);

  HostCall call;
  call.command = next_field(rest, false);
  const bool has_url = !rest.empty();
  call.page_url = has_url ? next_field(rest, false) : "orvexa://localhost/index.html";
  call.window_label = !rest.empty() ? next_field(rest, false) : "main";
  call.webview_label = !rest.empty() ? next_field(rest, false) : "main";
  call.arguments_json = !rest.empty() ? next_field(rest, true) : "{}";

  CountingResponder responder;
  route_call(call, routing.table, routing.plugins, routing.application, responder);
  if (responder.answers != 1) std::abort();
  return 0;
}
