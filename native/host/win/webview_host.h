#pragma once

#include <WebView2.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "host/host_app.h"
#include "host/win/com_ptr.h"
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
  // Runs a task on the window's thread after the current callback (MainWindow::post).
  std::function<void(std::function<void()>)> post;
};

// The web view filling a window's content area. Creation is asynchronous: start() asks the
// runtime for an environment and a controller and sets them up when they arrive; `failed` is
// called with the reason when either cannot be had. The page is reloaded when its process dies
// and the web view made anew when the browser process does, within a bounded budget.
class WebViewHost {
 public:
  WebViewHost(HWND window, WebViewSetup setup, CreateEnvironmentCall create_environment,
              std::function<void(const std::string&)> failed);
  WebViewHost(const WebViewHost&) = delete;
  WebViewHost& operator=(const WebViewHost&) = delete;
  ~WebViewHost();

  void start();
  // Fits the web view to the window's content area.
  void set_bounds(const RECT& bounds);
  RECT bounds() const { return bounds_; }

 private:
  HRESULT on_environment(HRESULT result, ICoreWebView2Environment* environment);
  HRESULT on_controller(HRESULT result, ICoreWebView2Controller* controller);
  HRESULT configure(ICoreWebView2* view);
  void add_scripts_then_navigate(std::size_t next);
  void recreate();
  void fail(const std::string& what, HRESULT result);

  HWND window_;
  WebViewSetup setup_;
  std::wstring bridge_script_;  // made once; added again when the web view is made anew
  CreateEnvironmentCall create_environment_;
  std::function<void(const std::string&)> failed_;
  RecoveryBudget recoveries_{3, std::chrono::minutes(1)};
  RECT bounds_{};
  ComPtr<ICoreWebView2Environment> environment_;
  ComPtr<ICoreWebView2Controller> controller_;
  ComPtr<ICoreWebView2> view_;
  // Bumped whenever the web view is made anew, so answers for an older one are ignored.
  unsigned generation_ = 0;
};

}  // namespace orvexa::host::win
