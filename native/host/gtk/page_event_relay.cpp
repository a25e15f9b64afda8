#include "host/gtk/page_event_relay.h"

#include <algorithm>
#include <set>

#include "host/application_origin.h"
#include "host/call/url_origin.h"
#include "host/change_burst.h"
#include "host/gtk/bridge_script.h"
#include "platform/standard_output.h"

namespace orvexa::host::gtk {

struct PageEventRelay::Window {
  PageEventRelay* relay = nullptr;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  std::set<std::string> held;  // events that came while the window was not shown
  gulong state_handler = 0;
  gulong map_handler = 0;
};

struct PageEventRelay::Source {
  PageEventRelay* relay = nullptr;
  std::string event;
  ChangeBurst burst;
  guint timer = 0;
  std::unique_ptr<ChangeWatch> watch;
};

namespace {

bool shown(const PageEventRelay::Window& window) {
  GtkWidget* widget = GTK_WIDGET(window.window);
  if (!gtk_widget_get_mapped(widget)) return false;
  GdkWindow* surface = gtk_widget_get_window(widget);
  return surface == nullptr || (gdk_window_get_state(surface) &
                                (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN)) == 0;
}

void deliver(PageEventRelay::Window& window, const std::string& event, const std::string& secret) {
  if (!shown(window)) {
    window.held.insert(event);
    return;
  }
  send_page_event(window.view, secret, event);
}

// A window that comes back into view gets what it missed, once per event.
void deliver_held(PageEventRelay::Window& window, const std::string& secret) {
  if (window.held.empty() || !shown(window)) return;
  const std::set<std::string> held = std::exchange(window.held, {});
  for (const std::string& event : held) send_page_event(window.view, secret, event);
}

}  // namespace

void send_page_event(WebKitWebView* view, std::string_view secret, std::string_view event) {
  const char* uri = webkit_web_view_get_uri(view);
  if (uri == nullptr || !lies_on_origin(uri, application_origin)) return;
  // The secret and the name are hex digits and [a-z-]: nothing in them needs escaping.
  std::string script = "window.";
  script.append(bridge_event_function).append("?.('").append(secret).append("', '");
  script.append(event).append("');");
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::unique_ptr<PageEventRelay> PageEventRelay::start(std::vector<PageEventSource> sources,
                                                      const std::vector<HostWindow>& windows,
                                                      std::string secret) {
  std::unique_ptr<PageEventRelay> relay(new PageEventRelay());
  relay->secret_ = std::move(secret);
  for (const HostWindow& opened : windows) {
    auto window = std::make_unique<Window>();
    window->relay = relay.get();
    window->window = opened.window;
    window->view = opened.view;
    auto on_view_change = +[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
      auto* shown_again = static_cast<Window*>(data);
      deliver_held(*shown_again, shown_again->relay->secret_);
      return FALSE;
    };
    window->state_handler = g_signal_connect_after(opened.window, "window-state-event",
                                                   G_CALLBACK(on_view_change), window.get());
    window->map_handler = g_signal_connect_after(opened.window, "map-event",
                                                 G_CALLBACK(on_view_change), window.get());
    relay->windows_.push_back(std::move(window));
  }
  for (PageEventSource& given : sources) {
    auto source = std::make_unique<Source>(Source{.relay = relay.get(),
                                                  .event = std::move(given.event),
                                                  .burst = ChangeBurst(given.timing),
                                                  .timer = 0,
                                                  .watch = nullptr});
    Source* state = source.get();
    auto watch = given.start([state] {
      const auto now = ChangeBurst::Clock::now();
      const auto due = state->burst.changed(now);
      if (state->timer != 0) g_source_remove(state->timer);
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
      state->timer = g_timeout_add(
          static_cast<guint>(std::max<long long>(wait.count(), 0)),
          +[](gpointer data) -> gboolean {
            auto* due_source = static_cast<Source*>(data);
            due_source->timer = 0;
            due_source->burst.reported();
            for (auto& window : due_source->relay->windows_) {
              deliver(*window, due_source->event, due_source->relay->secret_);
            }
            return G_SOURCE_REMOVE;
          },
          state);
    });
    if (!watch) {
      platform::write_standard_error("\"" + state->event + "\" is not followed: " + watch.error() +
                                     "\n");
      continue;
    }
    source->watch = std::move(watch).value();
    relay->sources_.push_back(std::move(source));
  }
  return relay;
}

PageEventRelay::~PageEventRelay() {
  for (auto& source : sources_) {
    source->watch.reset();
    if (source->timer != 0) g_source_remove(source->timer);
  }
  for (auto& window : windows_) {
    g_signal_handler_disconnect(window->window, window->state_handler);
    g_signal_handler_disconnect(window->window, window->map_handler);
  }
}

}  // namespace orvexa::host::gtk
