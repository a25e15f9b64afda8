#include "host/win/win_host_application.h"

#include <objbase.h>

#include <memory>
#include <utility>

#include "host/call/command_router.h"
#include "host/groups/builtin_command_groups.h"
#include "host/host_backend.h"
#include "host/start_address.h"
#include "host/win/bridge_secret.h"
#include "host/win/main_window.h"
#include "host/win/page_event_relay.h"
#include "host/win/setup_failure_dialog.h"
#include "host/win/webview_host.h"
#include "host/win/webview_settings.h"
#include "host/win/win_window_state.h"
#include "host/win/window_theme.h"
#include "platform/told_failure_win.h"
#include "platform/wide_text_win.h"

namespace orvexa::host::win {

namespace {

constexpr std::string_view setup_failure = "Failed to setup app: ";

// Developer tools are there in a debug build only.
#ifdef NDEBUG
constexpr bool developer_tools = false;
#else
constexpr bool developer_tools = true;
#endif

// The product's name, the title of the box that reports a failed start, and the texts it says.
std::string failure_title = "Orvexa";
HostTexts failure_texts;

// A start that cannot go on: the user is told in a box (the graphical program has no console),
// then the report goes to standard error and the process ends with a failing status. A failure
// the user has read about is no crash: it ends without the fail-fast stop, which Windows would
// record as one. The report names the caller's place, as the fatal report always does.
[[noreturn]] void setup_failed(const std::string& why, SetupFailure kind = SetupFailure::other,
                               HWND owner = nullptr, const char* file = __builtin_FILE(),
                               int line = __builtin_LINE()) {
  show_setup_failure(kind, why, failure_texts, failure_title, owner);
  platform::told_failure_exit(std::string(setup_failure) + why, file, line);
}

template <class T>
T must(Result<T, std::string> result, const char* file = __builtin_FILE(),
       int line = __builtin_LINE()) {
  if (!result) setup_failed(result.error(), SetupFailure::other, nullptr, file, line);
  return std::move(result).value();
}

std::wstring wide_or_fail(const std::string& text) {
  auto wide = platform::to_wide(text);
  if (!wide) setup_failed("\"" + text + "\" is not valid UTF-8");
  return std::move(wide).value();
}

// One open window with the web view in it.
struct OpenWindow {
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<WebViewHost> webview;
  bool failed = false;  // its set-up failure is being told
};

}  // namespace

WinHostApplication::WinHostApplication(HostContext context, std::vector<Plugin> plugins,
                                       ApplicationCommandHandler handler,
    std::vector<PageEventSource> event_sources)
    : context_(std::move(context)), plugins_(std::move(plugins)), handler_(std::move(handler)),
      event_sources_(std::move(event_sources)) {}

void WinHostApplication::run() {
  failure_texts = context_.texts;
  set_process_dpi_awareness();
  // The web view's objects live in this thread's single-threaded apartment.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    setup_failed("cannot initialise COM on the main thread");
  }
  if (!context_.identity.name.empty()) failure_title = context_.identity.name;
  const std::string secret = must(make_bridge_secret()).hex;
  const WebView2Loader loader = must(load_webview2_loader());
  // Told before any window shows: without the runtime there would only be an empty window.
  if (auto version = installed_runtime_version(loader); !version) {
    setup_failed(version.error(), SetupFailure::runtime_missing);
  }
  const auto data_folder = engine_data_folder(context_.identity.identifier);
  if (!data_folder) setup_failed("cannot find the user's local application-data folder");

  auto window_state = std::make_shared<WinWindowState>();
  PluginHandlers handlers = builtin_command_groups(context_.identity, window_state);
  std::vector<std::wstring> page_scripts;
  for (Plugin& plugin : plugins_) {
    if (handlers.contains(plugin.name)) {
      setup_failed("the plug-in name \"" + plugin.name + "\" is already in use");
    }
    if (!plugin.page_script.empty()) page_scripts.push_back(wide_or_fail(plugin.page_script));
    handlers.emplace(std::move(plugin.name), std::move(plugin.handle));
  }
  auto dispatch = [this, &handlers](const HostCall& call, CallResponder& responder) {
    route_call(call, context_.permissions, handlers, handler_, responder);
  };

  const AppColours colours = current_app_colours();
  std::vector<OpenWindow> windows;
  windows.reserve(context_.windows.size());
  // Started once every window and its web view exist; stopped before any window is destroyed.
  std::unique_ptr<PageEventRelay> relay;
  for (const WindowConfig& config : context_.windows) {
    const std::size_t index = windows.size();
    OpenWindow& open = windows.emplace_back();
    MainWindowEvents events{
        .content_resized =
            [&open, &window_state, &config](const RECT& content) {
              if (open.webview) open.webview->set_bounds(content);
              if (open.window) {
                window_state->set(config.label, {open.window->handle(), config.closable,
                                                 open.webview ? open.webview->bounds() : content});
              }
            },
        .closing =
            [&open, &relay] {
              if (relay) relay->stop();
              if (open.webview) open.webview->close();
            },
        .focused =
            [&open] {
              if (open.webview) open.webview->focus();
            },
        .moved =
            [&open] {
              if (open.webview) open.webview->window_moved();
            },
        .shown_changed =
            [&open, &relay, index](bool shown) {
              if (open.webview) open.webview->set_shown(shown);
              if (relay) relay->set_shown(index, shown);
            },
        // The page follows the theme through the runtime; the window and the web view's
        // background are told here, from the colours as they are now.
        .theme_changed =
            [&open] {
              const AppColours now = current_app_colours();
              if (open.window) open.window->set_look(now.window);
              if (open.webview) open.webview->set_background(now.webview);
            }};
    auto resized = events.content_resized;
    open.window = must(MainWindow::create(config, context_.default_icon, std::move(events),
                                          colours.window));
    WebViewSetup setup{.data_folder = *data_folder,
                       .start_url = wide_or_fail(start_address(config.start_page)),
                       .page_scripts = page_scripts,
                       .serve_request = context_.serve_request,
                       .bridge = {.secret = secret,
                                  .language = context_.texts.language,
                                  .window_label = config.label,
                                  .webview_label = config.label,
                                  .dispatch = dispatch},
                       .developer_tools = developer_tools,
                       .background = colours.webview,
                       .post = [&open](std::function<void()> task) {
                         if (open.window) open.window->post(std::move(task));
                       },
                       .post_after = [&open](unsigned delay, std::function<void()> task) {
                         if (open.window) open.window->post_after(delay, std::move(task));
                       }};
    WebViewEvents webview_events{
        // Told inside the runtime's callbacks: the box, a modal loop of its own, waits until the
        // callback has returned, and nothing of the web view runs under it.
        .failed =
            [&open, &relay](const std::string& why) {
              if (!open.window) setup_failed(why);
              open.window->post([&open, &relay, why] {
                // The box's loop runs the window's tasks too: one box, for the first failure.
                if (std::exchange(open.failed, true)) return;
                if (relay) relay->stop();
                if (open.webview) open.webview->close();
                setup_failed(why, SetupFailure::other, open.window->handle());
              });
            },
        .page_lost =
            [&open, this] {
              if (open.window) open.window->show_message(context_.texts.page_lost);
            }};
    open.webview = std::make_unique<WebViewHost>(open.window->handle(), std::move(setup),
                                                 loader.create_environment,
                                                 std::move(webview_events));
    resized(open.window->content_bounds());
    open.window->show();
    open.webview->start();
  }
  std::vector<PageEventWindow> pages;
  for (std::size_t index = 0; index < windows.size(); ++index) {
    OpenWindow& open = windows[index];
    pages.push_back({.send =
                         [&open](const std::string& event) {
                           if (open.webview) open.webview->send_page_event(event);
                         },
                     .shown = context_.windows[index].visible});
  }
  if (!windows.empty()) {
    relay = PageEventRelay::start(std::move(event_sources_), std::move(pages),
                                  [&windows](unsigned delay, std::function<void()> task) {
                                    windows.front().window->post_after(delay, std::move(task));
                                  });
  }
  const int status = run_message_loop();
  // Closing the last window ends the program; nothing of the program's own runs after it.
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace orvexa::host::win

namespace orvexa::host {

std::unique_ptr<HostApplication> make_host_application(HostContext context,
                                                       std::vector<Plugin> plugins,
                                                       ApplicationCommandHandler handler,
                                                       std::vector<PageEventSource> event_sources) {
  return std::make_unique<win::WinHostApplication>(std::move(context), std::move(plugins),
                                                   std::move(handler), std::move(event_sources));
}

}  // namespace orvexa::host
