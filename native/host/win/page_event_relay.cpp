#include "host/win/page_event_relay.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "host/application_origin.h"
#include "host/call/url_origin.h"
#include "host/change_burst.h"
#include "host/win/co_task_text.h"
#include "platform/standard_output.h"

namespace orvexa::host::win {

struct PageEventRelay::State {
  struct Source {
    std::string event;
    ChangeBurst burst;
    ChangeBurst::Clock::time_point due{};
    bool timer_set = false;
    std::unique_ptr<ChangeWatch> watch;
  };
  struct Window {
    PageEventWindow page;
    std::set<std::string> held;  // events that came while the window was not shown
  };

  PostAfter post_after;
  std::vector<Source> sources;
  std::vector<Window> windows;
};

namespace {

using State = PageEventRelay::State;

void deliver(State& state, const std::string& event) {
  for (State::Window& window : state.windows) {
    if (window.page.shown) {
      window.page.send(event);
    } else {
      window.held.insert(event);
    }
  }
}

void set_timer(const std::shared_ptr<State>& state, std::size_t index);

// The burst's timer. A change since it was set moved the due time later: it is set again for
// that time, so one timer per source is ever pending.
void timer_fired(const std::weak_ptr<State>& weak, std::size_t index) {
  const std::shared_ptr<State> state = weak.lock();
  if (!state) return;
  State::Source& source = state->sources[index];
  source.timer_set = false;
  if (!source.burst.pending()) return;
  if (ChangeBurst::Clock::now() < source.due) {
    set_timer(state, index);
    return;
  }
  source.burst.reported();
  deliver(*state, source.event);
}

void set_timer(const std::shared_ptr<State>& state, std::size_t index) {
  State::Source& source = state->sources[index];
  const auto wait =
      std::chrono::ceil<std::chrono::milliseconds>(source.due - ChangeBurst::Clock::now());
  source.timer_set = true;
  state->post_after(static_cast<unsigned>(std::max<long long>(wait.count(), 0)),
                    [weak = std::weak_ptr<State>(state), index] { timer_fired(weak, index); });
}

void changed(const std::weak_ptr<State>& weak, std::size_t index) {
  const std::shared_ptr<State> state = weak.lock();
  if (!state) return;
  State::Source& source = state->sources[index];
  source.due = source.burst.changed(ChangeBurst::Clock::now());
  if (!source.timer_set) set_timer(state, index);
}

}  // namespace

void send_page_event(ICoreWebView2* view, std::string_view event) {
  CoTaskText source;
  if (view == nullptr || FAILED(view->get_Source(source.put()))) return;
  if (!lies_on_origin(source.utf8(), application_origin)) return;
  std::wstring json = L"{\"event\":\"";
  json.append(event.begin(), event.end());
  json += L"\"}";
  view->PostWebMessageAsJson(json.c_str());
}

std::unique_ptr<PageEventRelay> PageEventRelay::start(std::vector<PageEventSource> sources,
                                                      std::vector<PageEventWindow> windows,
                                                      PostAfter post_after) {
  std::unique_ptr<PageEventRelay> relay(new PageEventRelay());
  auto state = std::make_shared<State>();
  state->post_after = std::move(post_after);
  for (PageEventWindow& window : windows) {
    state->windows.push_back({.page = std::move(window), .held = {}});
  }
  for (PageEventSource& source : sources) {
    state->sources.push_back(
        {.event = source.event, .burst = ChangeBurst(source.timing), .watch = nullptr});
  }
  relay->state_ = state;
  for (std::size_t index = 0; index < sources.size(); ++index) {
    auto watch =
        sources[index].start([weak = std::weak_ptr<State>(state), index] { changed(weak, index); });
    if (!watch) {
      platform::write_standard_error("\"" + sources[index].event +
                                     "\" is not followed: " + watch.error() + "\n");
      continue;
    }
    state->sources[index].watch = std::move(watch).value();
  }
  return relay;
}

void PageEventRelay::set_shown(std::size_t window, bool shown) {
  if (!state_ || window >= state_->windows.size()) return;
  State::Window& shown_window = state_->windows[window];
  shown_window.page.shown = shown;
  if (!shown) return;
  for (const std::string& event : std::exchange(shown_window.held, {})) {
    shown_window.page.send(event);
  }
}

void PageEventRelay::stop() {
  if (!state_) return;
  // The watches first: each is cancelled while everything its callback reaches still exists.
  for (State::Source& source : state_->sources) source.watch.reset();
  state_.reset();
}

}  // namespace orvexa::host::win
