#include "host/win/webview_host.h"

#include <cstdio>

#include "host/win/com_callback.h"
#include "host/win/navigation_guard.h"
#include "host/win/page_requests.h"
#include "host/win/webview_settings.h"
#include "platform/system_message.h"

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

std::string hresult_text(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return platform::system_message(static_cast<int>(result)) + " (" + code + ")";
}

}  // namespace

WebViewHost::WebViewHost(HWND window, WebViewSetup setup, CreateEnvironmentCall create_environment,
                         std::function<void(const std::string&)> failed)
    : window_(window),
      setup_(std::move(setup)),
      bridge_script_(web_message_bridge_script(setup_.bridge.secret)),
      create_environment_(create_environment),
      failed_(std::move(failed)) {}

WebViewHost::~WebViewHost() {
  ++generation_;
  if (controller_) controller_->Close();
}

void WebViewHost::start() {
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
        return generation == generation_ ? on_controller(created, controller) : S_OK;
      });
  const HRESULT asked = environment->CreateCoreWebView2Controller(window_, completed.get());
  if (FAILED(asked)) fail("cannot create the web view", asked);
  return S_OK;
}

HRESULT WebViewHost::on_controller(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || controller == nullptr) {
    fail("cannot create the web view", FAILED(result) ? result : E_POINTER);
    return S_OK;
  }
  controller_ = ComPtr<ICoreWebView2Controller>(controller);
  if (FAILED(controller->get_CoreWebView2(view_.put())) || !view_) {
    fail("cannot reach the web view", E_POINTER);
    return S_OK;
  }
  controller->put_Bounds(bounds_);
  controller->put_IsVisible(TRUE);
  const HRESULT configured = configure(view_.get());
  if (FAILED(configured)) {
    fail("cannot set up the web view", configured);
    return S_OK;
  }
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
  view->add_ProcessFailed(
      ProcessFailed::make(IID_ICoreWebView2ProcessFailedEventHandler,
                          [this](ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* failure) {
                            // The old web view is let go after its own callback has returned.
                            return handle_process_failure(sender, failure, recoveries_, [this] {
                              if (setup_.post) setup_.post([this] { recreate(); });
                            });
                          }).get(),
      &token);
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

void WebViewHost::set_bounds(const RECT& bounds) {
  bounds_ = bounds;
  if (controller_) controller_->put_Bounds(bounds);
}

// The browser process is gone, and with it every object of this web view: they are let go and
// the web view is made again from the start.
void WebViewHost::recreate() {
  ++generation_;
  if (controller_) controller_->Close();
  view_.reset();
  controller_.reset();
  environment_.reset();
  start();
}

void WebViewHost::fail(const std::string& what, HRESULT result) {
  if (failed_) failed_(what + ": " + hresult_text(result));
}

}  // namespace orvexa::host::win
