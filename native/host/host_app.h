#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/result.h"
#include "host/host_call.h"
#include "host/page_event_source.h"
#include "host/permission_table.h"
#include "host/plugin.h"

// Our web-view application host: one window per configured entry, each showing a page from the
// application's private origin, with a command bridge behind an access gate. One backend per
// platform implements build() and run().
namespace orvexa::host {

struct WindowConfig {
  std::string label = "main";
  std::string start_page = "index.html";
  std::string title;
  double width = 800;   // content area, logical pixels
  double height = 600;  // content area, logical pixels
  bool centered = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  bool zoom_hotkeys_enabled = false;
};

// Raw RGBA pixels, 8 bits per channel, rows top to bottom.
struct WindowIcon {
  unsigned width = 0;
  unsigned height = 0;
  std::span<const std::uint8_t> rgba;
};

struct AppIdentity {
  std::string name;        // "Orvexa"
  std::string version;     // "0.1.1"
  std::string identifier;  // "com.orvexa.app": names the web engine's data folders
};

// What the host says to the user itself, in the language the user reads, and that language.
struct HostTexts {
  std::string language;          // BCP 47 tag: the page's language and the web engine's own
  std::string page_lost;         // in place of the page when the web engine keeps failing
  std::string page_load_failed;  // in place of the page when it cannot be loaded at all
  std::string runtime_missing;   // Windows: the web engine's runtime is not installed
  std::string other_setup_failure;  // Windows: the window cannot be opened for another reason
  std::string technical_reason;     // Windows: the label before such a failure's reason
};

// A response of the private scheme's request handler.
struct SchemeResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Answers every request the web view makes to the application origin; `url` is the full URL.
using SchemeRequestHandler = std::function<SchemeResponse(std::string_view url)>;

// Everything the host needs, built once at start-up and never changed.
struct HostContext {
  AppIdentity identity;
  std::vector<WindowConfig> windows;
  SchemeRequestHandler serve_request;
  PermissionTable permissions;
  WindowIcon default_icon;
  HostTexts texts;
};

class HostApplication;

// Collects plug-ins and the command handler, then builds the application.
class HostBuilder {
 public:
  HostBuilder& add_plugin(Plugin plugin);
  HostBuilder& set_command_handler(ApplicationCommandHandler handler);
  // Something the pages follow: see PageEventSource.
  HostBuilder& add_event_source(PageEventSource source);
  // Prepares the event loop and the built-in command groups, or says why it cannot.
  Result<std::unique_ptr<HostApplication>, std::string> build(HostContext context);

 private:
  std::vector<Plugin> plugins_;
  ApplicationCommandHandler handler_;
  std::vector<PageEventSource> event_sources_;
};

// A built application. run() creates the configured windows at the loop's start, runs the
// event loop on the calling thread and ends the process with status 0 when the last window
// closes; a window or web view that cannot be created ends it through the fatal path with
// "Failed to setup app: " and the error.
class HostApplication {
 public:
  virtual ~HostApplication() = default;
  [[noreturn]] virtual void run() = 0;
};

}  // namespace orvexa::host
