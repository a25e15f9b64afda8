#pragma once

#include <WebView2.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host_app.h"
#include "host/win/com_ptr.h"
#include "host/win/creation_retry.h"
#include "host/win/process_failure.h"
#include "host/win/web_message_bridge.h"
#include "host/win/webview2_loader.h"

namespace orvexa::host::win {

// Everything one window's web view is made from.
struct WebViewSetup {
  std::wstring data_folder;
  std::wstring start_url;
  std::vector<std::wstring> page_scripts;  // injected in order, after the bridge's own
  SchemeRequestHandler serve_request;
  WebMessageBridge bridge;
  bool developer_tools = false;
  // What the web view shows where the page has not painted (the page panel's colour).
  COREWEBVIEW2_COLOR background{255, 255, 255, 255};
  // Run a task on the window's thread after the current callback (MainWindow::post), or after a
  // delay in milliseconds (MainWindow::post_after).
  std::function<void(std::function<void()>)> post;
  std::function<void(unsigned, std::function<void()>)> post_after;
};

// What the web view tells its window.
struct WebViewEvents {
  // The web view cannot be made: the reason, for the fatal stop.
  std::function<void(const std::string&)> failed;
  // The engine kept failing: the web view is gone and the window shows a message instead.
  std::function<void()> page_lost;
};

// The web view filling a window's content area. Creation is asynchronous: start() asks the
// runtime for an environment and a controller and sets them up when they arrive. One that cannot
// be made is asked for again from a new environment while CreationRetries allows, then `failed`.
// The page is reloaded when its process dies or stays hung, and the web view made anew when the
// browser process dies, within a bounded budget; past it `page_lost`.
class WebViewHost {
 public:
  WebViewHost(HWND window, WebViewSetup setup, CreateEnvironmentCall create_environment,
              WebViewEvents events);
  WebViewHost(const WebViewHost&) = delete;
  WebViewHost& operator=(const WebViewHost&) = delete;
  ~WebViewHost();

  void start();
  // Lets go of the web view before its window is destroyed; whatever the runtime completes
  // after this is ignored.
  void close();
  // Fits the web view to the window's content area.
  void set_bounds(const RECT& bounds);
  RECT bounds() const { return bounds_; }
  // Gives the page the keyboard focus.
  void focus();
  // Hides the web view while its window is minimized, and shows it again.
  void set_shown(bool shown);
  // Tells the web view that its window moved, so its pop-ups open in the right place.
  void window_moved();
  // Shows `colour` where the page has not painted, now and in a web view made anew.
  void set_background(COREWEBVIEW2_COLOR colour);
  // Sends `event` to the page of the web view there is now (send_page_event); nothing while
  // the web view is being made anew, since its new page loads everything afresh.
  void send_page_event(std::string_view event);

 private:
  // The environment's BrowserProcessExited, watched while the environment is this web view's
  // or a new one waits for it; `then` runs once the browser process the web view was bound to
  // (`browser_process_id`) has exited. An exit of any other browser process of the environment
  // (one that was ending as this instance started) is no sign that this one is gone.
  struct BrowserExitWatch {
    UINT32 browser_process_id = 0;
    bool exited = false;
    std::function<void()> then;
    ComPtr<ICoreWebView2Environment5> source;
    EventRegistrationToken token{};
    void stop();
  };

  HRESULT on_environment(HRESULT result, ICoreWebView2Environment* environment);
  void watch_browser_exit();
  void creation_failed(CreationStage stage, HRESULT result);
  void page_not_opened(HRESULT result);
  HRESULT on_controller(HRESULT result, ICoreWebView2Controller* controller);
  HRESULT configure(ICoreWebView2* view);
  void add_scripts_then_navigate(std::size_t next);
  void on_process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
  void recreate_after_browser_exit();
  void let_go();
  void apply_background();
  void fail(const std::string& what, HRESULT result);

  HWND window_;
  WebViewSetup setup_;
  std::wstring bridge_script_;  // made once; added again when the web view is made anew
  CreateEnvironmentCall create_environment_;
  WebViewEvents events_;
  EngineFailures failures_;
  RECT bounds_{};
  bool shown_ = true;
  bool closed_ = false;
  CreationRetries retries_;
  int controllers_made_ = 0;
  std::shared_ptr<BrowserExitWatch> exit_watch_;
  ComPtr<ICoreWebView2Environment> environment_;
  ComPtr<ICoreWebView2Controller> controller_;
  ComPtr<ICoreWebView2> view_;
  // Bumped whenever the web view is let go, so answers for an older one are ignored.
  unsigned generation_ = 0;
};

}  // namespace orvexa::host::win
