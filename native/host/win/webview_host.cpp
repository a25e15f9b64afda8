#include "host/win/webview_host.h"

#include <memory>

#include "host/win/com_callback.h"
#include "host/win/context_menu.h"
#include "host/win/creation_retry.h"
#include "host/win/environment_options.h"
#include "host/win/first_background.h"
#include "host/win/hresult_text.h"
#include "host/win/navigation_guard.h"
#include "host/win/page_event_relay.h"
#include "host/win/page_requests.h"
#include "host/win/webview_settings.h"
#include "platform/wide_text_win.h"

namespace orvexa::host::win {

namespace {

using EnvironmentCompleted =
    ComCallback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
                ICoreWebView2Environment*>;
using ControllerCompleted =
    ComCallback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT,
                ICoreWebView2Controller*>;
using ScriptAdded =
    ComCallback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>;
using ResourceRequested = ComCallback<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
                                      ICoreWebView2WebResourceRequestedEventArgs*>;
using MessageReceived = ComCallback<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                                    ICoreWebView2WebMessageReceivedEventArgs*>;
using NavigationStarting = ComCallback<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                                       ICoreWebView2NavigationStartingEventArgs*>;
using NewWindowRequested = ComCallback<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
                                       ICoreWebView2NewWindowRequestedEventArgs*>;
using ProcessFailed = ComCallback<ICoreWebView2ProcessFailedEventHandler, ICoreWebView2*,
                                  ICoreWebView2ProcessFailedEventArgs*>;
using ContextMenuRequested =
    ComCallback<ICoreWebView2ContextMenuRequestedEventHandler, ICoreWebView2*,
                ICoreWebView2ContextMenuRequestedEventArgs*>;
using BrowserProcessExited =
    ComCallback<ICoreWebView2BrowserProcessExitedEventHandler, ICoreWebView2Environment*,
                ICoreWebView2BrowserProcessExitedEventArgs*>;

// How long a new environment waits for the old browser's processes to be gone.
constexpr unsigned browser_exit_wait_ms = 5000;

}  // namespace

WebViewHost::WebViewHost(HWND window, WebViewSetup setup, CreateEnvironmentCall create_environment,
                         WebViewEvents events)
    : window_(window),
      setup_(std::move(setup)),
      bridge_script_(web_message_bridge_script(setup_.bridge.secret, setup_.bridge.language)),
      create_environment_(create_environment),
      events_(std::move(events)) {}

WebViewHost::~WebViewHost() { close(); }

void WebViewHost::start() {
  if (closed_) return;
  const unsigned generation = generation_;
  auto completed = EnvironmentCompleted::make(
      IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
      [this, generation](HRESULT result, ICoreWebView2Environment* environment) {
        return generation == generation_ ? on_environment(result, environment) : S_OK;
      });
  set_first_background_variable(setup_.background);
  // No browser folder: the runtime installed on the system is used. The options give the
  // browser's own texts the page's language; extensions stay off, the engine's own arguments
  // apply.
  auto language = platform::to_wide(setup_.bridge.language);
  ComPtr<EnvironmentOptions> options;
  *options.put() = new EnvironmentOptions(language ? std::move(language).value() : std::wstring());
  const HRESULT result = create_environment_(nullptr, setup_.data_folder.c_str(), options.get(),
                                             completed.get());
  if (FAILED(result)) creation_failed(CreationStage::environment, result);
}

HRESULT WebViewHost::on_environment(HRESULT result, ICoreWebView2Environment* environment) {
  if (FAILED(result) || environment == nullptr) {
    creation_failed(CreationStage::environment, FAILED(result) ? result : E_POINTER);
    return S_OK;
  }
  environment_ = ComPtr<ICoreWebView2Environment>(environment);
  watch_browser_exit();
  const unsigned generation = generation_;
  auto completed = ControllerCompleted::make(
      IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
      [this, generation](HRESULT created, ICoreWebView2Controller* controller) {
        if (generation == generation_) return on_controller(created, controller);
        // Made for a window that has been closed or a web view given up since: not kept.
        if (SUCCEEDED(created) && controller != nullptr) controller->Close();
        return S_OK;
      });
  const HRESULT asked =
      create_controller_with_background(environment, window_, setup_.background, completed.get());
  if (FAILED(asked)) on_controller(asked, nullptr);
  return S_OK;
}

// The browser's exit is watched from the moment the environment exists: the runtime does not
// say whether it comes before or after the ProcessFailed that reports it. A runtime without the
// event leaves the bounded wait alone.
void WebViewHost::watch_browser_exit() {
  auto source = environment_.query<ICoreWebView2Environment5>(IID_ICoreWebView2Environment5);
  if (!source) return;
  auto watch = std::make_shared<BrowserExitWatch>();
  auto post = setup_.post;
  const HRESULT added = source->add_BrowserProcessExited(
      BrowserProcessExited::make(IID_ICoreWebView2BrowserProcessExitedEventHandler,
                                 [watch, post](ICoreWebView2Environment*, ICoreWebView2BrowserProcessExitedEventArgs* exit) {
                                   UINT32 process_id = 0;
                                   if (exit == nullptr || FAILED(exit->get_BrowserProcessId(&process_id))) {
                                     return S_OK;
                                   }
                                   // Not inside the environment's own callback.
                                   if (post) {
                                     post([watch, process_id] {
                                       if (process_id == 0 || process_id != watch->browser_process_id) return;
                                       watch->exited = true;
                                       if (auto then = std::exchange(watch->then, {})) then();
                                     });
                                   }
                                   return S_OK;
                                 }).get(),
      &watch->token);
  if (FAILED(added)) return;
  watch->source = std::move(source);
  exit_watch_ = std::move(watch);
}

void WebViewHost::BrowserExitWatch::stop() {
  then = nullptr;
  if (source) source->remove_BrowserProcessExited(token);
  source.reset();
}

// A creation that may succeed later is asked for again from a new environment, once this
// callback has returned; past the retries the window gives up.
void WebViewHost::creation_failed(CreationStage stage, HRESULT result) {
  const char* what = stage == CreationStage::environment ? "cannot create the WebView2 environment"
                                                         : "cannot create the web view";
  const auto wait = retries_.after_failure(stage, result);
  if (!wait || !setup_.post_after) {
    fail(what, result);
    return;
  }
  let_go();
  setup_.post_after(static_cast<unsigned>(wait->count()), [this, generation = generation_] {
    if (generation == generation_) start();
  });
}

HRESULT WebViewHost::on_controller(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || controller == nullptr) {
    creation_failed(CreationStage::controller, FAILED(result) ? result : E_POINTER);
    return S_OK;
  }
  retries_.succeeded();
  ++controllers_made_;
  controller_ = ComPtr<ICoreWebView2Controller>(controller);
  if (FAILED(controller->get_CoreWebView2(view_.put())) || !view_) {
    fail("cannot reach the web view", E_POINTER);
    return S_OK;
  }
  // The browser process this web view is bound to, whose exit a re-creation waits for.
  UINT32 browser_process_id = 0;
  if (exit_watch_ && SUCCEEDED(view_->get_BrowserProcessId(&browser_process_id))) {
    exit_watch_->browser_process_id = browser_process_id;
  }
  apply_background();
  controller->put_Bounds(bounds_);
  controller->put_IsVisible(shown_ ? TRUE : FALSE);
  const HRESULT configured = configure(view_.get());
  if (FAILED(configured)) {
    fail("cannot set up the web view", configured);
    return S_OK;
  }
  focus();
  add_scripts_then_navigate(0);
  return S_OK;
}

// Every handler the page's safety or its answers depend on must be in place: a registration
// that fails is a failed set-up, not a web view without its guard or its origin's files.
HRESULT WebViewHost::configure(ICoreWebView2* view) {
  ComPtr<ICoreWebView2Settings> settings;
  HRESULT result = view->get_Settings(settings.put());
  if (SUCCEEDED(result)) result = apply_webview_settings(settings.get(), setup_.developer_tools);
  if (FAILED(result)) return result;

  EventRegistrationToken token{};
  result = view->AddWebResourceRequestedFilter(page_request_filter(),
                                               COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  if (FAILED(result)) return result;
  ComPtr<ICoreWebView2Environment> environment = environment_;
  const SchemeRequestHandler& serve = setup_.serve_request;
  result = view->add_WebResourceRequested(
      ResourceRequested::make(IID_ICoreWebView2WebResourceRequestedEventHandler,
                              [environment, &serve](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* arguments) {
                                return answer_page_request(environment.get(), arguments, serve);
                              }).get(),
      &token);
  if (FAILED(result)) return result;
  const WebMessageBridge& bridge = setup_.bridge;
  result = view->add_WebMessageReceived(
      MessageReceived::make(IID_ICoreWebView2WebMessageReceivedEventHandler,
                            [&bridge](ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* message) {
                              return handle_web_message(sender, message, bridge);
                            }).get(),
      &token);
  if (FAILED(result)) return result;
  auto guard = NavigationStarting::make(
      IID_ICoreWebView2NavigationStartingEventHandler,
      [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* arguments) {
        return guard_navigation(arguments);
      });
  result = view->add_NavigationStarting(guard.get(), &token);
  if (SUCCEEDED(result)) result = view->add_FrameNavigationStarting(guard.get(), &token);
  if (FAILED(result)) return result;
  result = view->add_NewWindowRequested(
      NewWindowRequested::make(IID_ICoreWebView2NewWindowRequestedEventHandler,
                               [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* arguments) {
                                 return refuse_new_window(arguments);
                               }).get(),
      &token);
  if (FAILED(result)) return result;
  const unsigned generation = generation_;
  result = view->add_ProcessFailed(
      ProcessFailed::make(IID_ICoreWebView2ProcessFailedEventHandler,
                          [this, generation](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* failure) {
                            COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
                            if (generation == generation_ && failure != nullptr &&
                                SUCCEEDED(failure->get_ProcessFailedKind(&kind))) {
                              on_process_failed(kind);
                            }
                            return S_OK;
                          }).get(),
      &token);
  if (FAILED(result)) return result;
  // Runtimes older than the context-menu API show their own menu; nothing else depends on it.
  if (auto menus = ComPtr<ICoreWebView2>(view).query<ICoreWebView2_11>(IID_ICoreWebView2_11)) {
    menus->add_ContextMenuRequested(
        ContextMenuRequested::make(IID_ICoreWebView2ContextMenuRequestedEventHandler,
                                   [](ICoreWebView2*, ICoreWebView2ContextMenuRequestedEventArgs* arguments) {
                                     return limit_context_menu(arguments);
                                   }).get(),
        &token);
  }
  return S_OK;
}

// Each script is in place before the next is added, and all are before the first navigation,
// so the bridge exists before any page script runs.
void WebViewHost::add_scripts_then_navigate(std::size_t next) {
  if (!view_) return;
  if (next > setup_.page_scripts.size()) {
    const HRESULT navigated = view_->Navigate(setup_.start_url.c_str());
    if (FAILED(navigated)) page_not_opened(navigated);
    return;
  }
  const std::wstring& script = next == 0 ? bridge_script_ : setup_.page_scripts[next - 1];
  const unsigned generation = generation_;
  auto added = ScriptAdded::make(
      IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
      [this, next, generation](HRESULT result, LPCWSTR) {
        if (generation != generation_) return S_OK;
        if (FAILED(result)) {
          fail("cannot add the page's scripts", result);
          return S_OK;
        }
        add_scripts_then_navigate(next + 1);
        return S_OK;
      });
  const HRESULT asked = view_->AddScriptToExecuteOnDocumentCreated(script.c_str(), added.get());
  if (FAILED(asked)) fail("cannot add the page's scripts", asked);
}

void WebViewHost::on_process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  switch (failures_.on_failure(kind)) {
    case FailureAction::none:
      return;
    case FailureAction::reload:
      if (view_) view_->Reload();
      return;
    case FailureAction::recreate:
      // The old web view is let go after its own callback has returned.
      if (setup_.post) {
        setup_.post([this, generation = generation_] {
          if (generation == generation_) recreate_after_browser_exit();
        });
      }
      return;
    case FailureAction::give_up:
      if (setup_.post) {
        setup_.post([this, generation = generation_] {
          if (generation != generation_) return;
          let_go();
          if (events_.page_lost) events_.page_lost();
        });
      }
      return;
  }
}

// The browser process is gone, and with it every object of this web view. A new environment
// on the same data folder is made only once the old browser's processes have all ended
// (BrowserProcessExited, which may have come already), so that it does not join the dying one;
// should that event not come, after a bounded wait.
void WebViewHost::recreate_after_browser_exit() {
  // The old environment's watch outlives letting it go: its event says when to start again.
  const std::shared_ptr<BrowserExitWatch> watch = std::move(exit_watch_);
  let_go();
  const unsigned generation = generation_;
  auto restarted = std::make_shared<bool>(false);
  auto restart = [this, generation, restarted, watch] {
    if (std::exchange(*restarted, true)) return;
    if (watch) watch->stop();
    if (generation == generation_) start();
  };
  if (watch && watch->exited) {
    restart();
    return;
  }
  if (watch) watch->then = restart;
  if (setup_.post_after) setup_.post_after(browser_exit_wait_ms, restart);
}

// The page cannot be opened in a web view that was made: a failed start, or the page lost
// when it was made anew after a failure.
void WebViewHost::page_not_opened(HRESULT result) {
  if (controllers_made_ <= 1) {
    fail("cannot open the page", result);
    return;
  }
  if (setup_.post) {
    setup_.post([this, generation = generation_] {
      if (generation != generation_) return;
      let_go();
      if (events_.page_lost) events_.page_lost();
    });
  }
}

void WebViewHost::close() {
  closed_ = true;
  let_go();
}

void WebViewHost::let_go() {
  ++generation_;
  if (exit_watch_) std::exchange(exit_watch_, nullptr)->stop();
  // No longer this window's controller while it closes: a focus or size message that Close
  // causes reaches nothing.
  const ComPtr<ICoreWebView2Controller> closing = std::move(controller_);
  view_.reset();
  environment_.reset();
  if (closing) closing->Close();
}

void WebViewHost::set_bounds(const RECT& bounds) {
  bounds_ = bounds;
  if (controller_) controller_->put_Bounds(bounds);
}

void WebViewHost::focus() {
  if (controller_ && shown_) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void WebViewHost::set_shown(bool shown) {
  shown_ = shown;
  if (controller_) controller_->put_IsVisible(shown ? TRUE : FALSE);
}

void WebViewHost::window_moved() {
  if (controller_) controller_->NotifyParentWindowPositionChanged();
}

void WebViewHost::set_background(COREWEBVIEW2_COLOR colour) {
  setup_.background = colour;
  apply_background();
}

void WebViewHost::send_page_event(std::string_view event) {
  if (view_) win::send_page_event(view_.get(), event);
}

// The panel's colour, not white, wherever the page has not painted yet. A runtime without
// ICoreWebView2Controller2 keeps its white.
void WebViewHost::apply_background() {
  if (!controller_) return;
  if (auto coloured = controller_.query<ICoreWebView2Controller2>(IID_ICoreWebView2Controller2)) {
    coloured->put_DefaultBackgroundColor(setup_.background);
  }
}

void WebViewHost::fail(const std::string& what, HRESULT result) {
  if (closed_) return;
  if (events_.failed) events_.failed(what + ": " + hresult_text(result));
}

}  // namespace orvexa::host::win
