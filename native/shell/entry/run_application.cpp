#include "shell/entry/run_application.h"

#include <cstdlib>
#include <optional>

#include "host/host_app.h"
#include "host/opener/opener_plugin.h"
#include "platform/fatal_error.h"
#include "platform/standard_output.h"
#include "platform/worker_thread.h"
#include "shell/application_context.h"
#include "shell/network_command.h"
#include "shell/network_event_source.h"

namespace orvexa::shell {

namespace {

constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;

// Builds the context on a worker thread with a large stack and waits for it.
ApplicationContext build_context_on_worker_thread() {
  std::optional<Result<ApplicationContext, std::string>> built;
  auto thread = platform::run_on_worker_thread(kContextStackBytes, "create-app-context",
                                               [&] { built = build_application_context(); });
  if (!thread) {
    platform::fatal_error("unable to create thread with 8MiB stack: " + thread.error().description +
                          " (os error " + std::to_string(thread.error().os_error) + ")");
  }
  if (!built || !*built) {
    platform::write_standard_error("failed to create the generated application context\n");
    std::exit(101);
  }
  return std::move(*built).value();
}

}  // namespace

void run_application() {
  host::HostBuilder builder;
  builder.add_plugin(host::opener_plugin());
  builder.set_command_handler(network_command_handler());
  builder.add_event_source(network_event_source());
  ApplicationContext context = build_context_on_worker_thread();
  auto application = builder.build(std::move(context.host));
  if (!application) {
    platform::fatal_error("error while running application: " + application.error());
  }
  application.value()->run();
  std::abort();  // run() ends the process; the compiler cannot see through the virtual call
}

}  // namespace orvexa::shell
