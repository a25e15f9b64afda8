#include <utility>

#include "host/host_app.h"
#include "host/host_backend.h"

namespace orvexa::host {

HostBuilder& HostBuilder::add_plugin(Plugin plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

HostBuilder& HostBuilder::set_command_handler(ApplicationCommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

HostBuilder& HostBuilder::add_event_source(PageEventSource source) {
  event_sources_.push_back(std::move(source));
  return *this;
}

Result<std::unique_ptr<HostApplication>, std::string> HostBuilder::build(HostContext context) {
  using BuildResult = Result<std::unique_ptr<HostApplication>, std::string>;
  if (!context.serve_request) return BuildResult::failure("no handler for the page's requests");
  for (std::size_t i = 0; i < plugins_.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (plugins_[i].name == plugins_[j].name) {
        return BuildResult::failure("the plug-in \"" + plugins_[i].name + "\" is registered twice");
      }
    }
  }
  for (const PageEventSource& source : event_sources_) {
    if (!valid_page_event_name(source.event) || !source.start) {
      return BuildResult::failure("the page event \"" + source.event + "\" cannot be sent");
    }
  }
  return BuildResult::success(make_host_application(
      std::move(context), std::move(plugins_), std::move(handler_), std::move(event_sources_)));
}

}  // namespace orvexa::host
