#include "host/win/webview_host.h"

#include <memory>

#include "host/win/com_callback.h"
#include "host/win/context_menu.h"
#include "host/win/hresult_text.h"
#include "host/win/navigation_guard.h"
#include "host/win/page_requests.h"
#include "host/win/webview_settings.h"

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

// Controller creation is tried this often, each time from a new environment, before the window
// gives up.
constexpr int controller_attempts = 3;
constexpr unsigned controller_retry_delay_ms = 250;
// How long a new environment waits for the old browser's processes to be gone.
constexpr unsigned browser_exit_wait_ms = 5000;

}  // namespace

WebViewHost::WebViewHost(HWND window, WebViewSetup setup, CreateEnvironmentCall create_environment,
                         WebViewEvents events)
    : window_(window),
      setup_(std::move(setup)),
      bridge_script_(web_message_bridge_script(setup_.bridge.secret)),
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
  // No browser folder: the runtime installed on the system is used. No options: extensions stay
  // off, the engine's own arguments apply.
  const HRESULT result = create_environment_(nullptr, setup_.data_folder.c_str(), nullptr,
                                             completed.get());
  if (FAILED(result)) fail("cannot create the WebView2 environment", result);
}

HRESULT WebViewHost::on_environment(HRESULT result, ICoreWebView2Environment* environment) {
  if (FAILED(result) || environment == nullptr) {
    fail("cannot create the WebView2 environment", FAILED(result) ? result : E_POINTER);
    return S_OK;
  }
  environment_ = ComPtr<ICoreWebView2Environment>(environment);
  const unsigned generation = generation_;
  auto completed = ControllerCompleted::make(
      IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
      [this, generation](HRESULT created, ICoreWebView2Controller* controller) {
        if (generation == generation_) return on_controller(created, controller);
        // Made for a window that has been closed or a web view given up since: not kept.
        if (SUCCEEDED(created) && controller != nullptr) controller->Close();
        return S_OK;
      });
  const HRESULT asked = environment->CreateCoreWebView2Controller(window_, completed.get());
  if (FAILED(asked)) on_controller(asked, nullptr);
  return S_OK;
}

HRESULT WebViewHost::on_controller(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || controller == nullptr) {
    const HRESULT why = FAILED(result) ? result : E_POINTER;
    // A failed creation may succeed from a new environment, unless the data folder is held by
    // an environment with other options, which no retry changes.
    if (why != HRESULT_FROM_WIN32(ERROR_INVALID_STATE) &&
        ++controller_failures_ < controller_attempts && setup_.post_after) {
      let_go();
      setup_.post_after(controller_retry_delay_ms, [this, generation = generation_] {
        if (generation == generation_) start();
      });
      return S_OK;
    }
    fail("cannot create the web view", why);
    return S_OK;
  }
  controller_failures_ = 0;
  controller_ = ComPtr<ICoreWebView2Controller>(controller);
  if (FAILED(controller->get_CoreWebView2(view_.put())) || !view_) {
    fail("cannot reach the web view", E_POINTER);
    return S_OK;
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
  view->add_WebResourceRequested(
      ResourceRequested::make(IID_ICoreWebView2WebResourceRequestedEventHandler,
                              [environment, &serve](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* arguments) {
                                return answer_page_request(environment.get(), arguments, serve);
                              }).get(),
      &token);
  const WebMessageBridge& bridge = setup_.bridge;
  view->add_WebMessageReceived(
      MessageReceived::make(IID_ICoreWebView2WebMessageReceivedEventHandler,
                            [&bridge](ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* message) {
                              return handle_web_message(sender, message, bridge);
                            }).get(),
      &token);
  auto guard = NavigationStarting::make(
      IID_ICoreWebView2NavigationStartingEventHandler,
      [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* arguments) {
        return guard_navigation(arguments);
      });
  view->add_NavigationStarting(guard.get(), &token);
  view->add_FrameNavigationStarting(guard.get(), &token);
  view->add_NewWindowRequested(
      NewWindowRequested::make(IID_ICoreWebView2NewWindowRequestedEventHandler,
                               [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* arguments) {
                                 return refuse_new_window(arguments);
                               }).get(),
      &token);
  const unsigned generation = generation_;
  view->add_ProcessFailed(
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
    view_->Navigate(setup_.start_url.c_str());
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
// (BrowserProcessExited), so that it does not join the dying one; should that event not come,
// after a bounded wait.
void WebViewHost::recreate_after_browser_exit() {
  const ComPtr<ICoreWebView2Environment> old_environment = environment_;
  let_go();
  const unsigned generation = generation_;
  auto restarted = std::make_shared<bool>(false);
  auto exited = old_environment.query<ICoreWebView2Environment5>(IID_ICoreWebView2Environment5);
  auto token = std::make_shared<EventRegistrationToken>();
  auto restart = [this, generation, restarted, exited, token] {
    if (*restarted) return;
    *restarted = true;
    if (exited) exited->remove_BrowserProcessExited(*token);
    if (generation == generation_) start();
  };
  if (exited) {
    auto post = setup_.post;
    exited->add_BrowserProcessExited(
        BrowserProcessExited::make(IID_ICoreWebView2BrowserProcessExitedEventHandler,
                                   [post, restart](ICoreWebView2Environment*, ICoreWebView2BrowserProcessExitedEventArgs*) {
                                     // Not inside the environment's own callback.
                                     if (post) post(restart);
                                     return S_OK;
                                   }).get(),
        token.get());
  }
  if (setup_.post_after) setup_.post_after(browser_exit_wait_ms, restart);
}

void WebViewHost::close() {
  closed_ = true;
  let_go();
}

void WebViewHost::let_go() {
  ++generation_;
  if (controller_) controller_->Close();
  view_.reset();
  controller_.reset();
  environment_.reset();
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
