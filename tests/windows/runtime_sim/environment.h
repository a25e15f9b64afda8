#pragma once

#include <WebView2.h>

#include <optional>
#include <string>
#include <vector>

#include "com_object.h"
#include "event_list.h"

namespace orvexa::runtime_sim {

class WebView;

// An environment: one browser process on one user data folder. It makes controllers for parent
// windows (with options, ICoreWebView2Environment10, unless the scenario is an older runtime),
// response objects for the program's answers, and says when its browser process has exited.
class Environment final : public ComObject<ICoreWebView2Environment10> {
 public:
  explicit Environment(std::wstring user_data_folder);

  const std::wstring& folder() const { return folder_; }
  // The browser process this environment's web views are bound to.
  UINT32 browser_process_id() const { return browser_process_id_; }
  // Web views made from this environment and not yet released.
  std::vector<WebView*> webviews;
  // The browser process failed: every web view hears of it, and BrowserProcessExited follows
  // once they are all closed or released (or after a while in any case); or, `exit_first`, the
  // other way round.
  void fail_browser_process(bool exit_first = false);
  // Raises ProcessFailed of `kind` on every live web view of this environment.
  void raise_on_all(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
  // The program closed a web view: with none left open the browser process shuts down, holding
  // the folder until it has, and BrowserProcessExited tells of a normal exit.
  void webview_closed();

  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse** response) override;
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override;
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceRequest(LPCWSTR uri, LPCWSTR method, IStream* content, LPCWSTR headers,
                           ICoreWebView2WebResourceRequest** value) override;
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2CompositionController(
      HWND, ICoreWebView2CreateCoreWebView2CompositionControllerCompletedHandler*) override;
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2PointerInfo(ICoreWebView2PointerInfo**) override;
  HRESULT STDMETHODCALLTYPE GetAutomationProviderForWindow(HWND, IUnknown**) override;
  HRESULT STDMETHODCALLTYPE CreatePrintSettings(ICoreWebView2PrintSettings**) override;
  HRESULT STDMETHODCALLTYPE get_UserDataFolder(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE GetProcessInfos(ICoreWebView2ProcessInfoCollection**) override;
  HRESULT STDMETHODCALLTYPE CreateContextMenuItem(LPCWSTR, IStream*, COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND,
                                                  ICoreWebView2ContextMenuItem**) override;
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2ControllerOptions(ICoreWebView2ControllerOptions** value) override;
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2ControllerWithOptions(
      HWND parent, ICoreWebView2ControllerOptions* options,
      ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2CompositionControllerWithOptions(
      HWND, ICoreWebView2ControllerOptions*,
      ICoreWebView2CreateCoreWebView2CompositionControllerCompletedHandler*) override;

  ORVEXA_SIM_EVENT(NewBrowserVersionAvailable, ICoreWebView2NewBrowserVersionAvailableEventHandler,
                   new_browser_version_available_)
  ORVEXA_SIM_EVENT(BrowserProcessExited, ICoreWebView2BrowserProcessExitedEventHandler,
                   browser_process_exited_)
  // Kept, never raised.
  ORVEXA_SIM_EVENT(ProcessInfosChanged, ICoreWebView2ProcessInfosChangedEventHandler,
                   process_infos_changed_)

 private:
  ~Environment() override;
  void exit_when_released(int waited_ms);
  void raise_browser_exited(
      bool web_views_released, UINT32 process_id,
      COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND kind = COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND_FAILED);
  void tell_previous_browser_exit();
  HRESULT create_controller(HWND parent, std::optional<COREWEBVIEW2_COLOR> options_background,
                            ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler);

  std::wstring folder_;
  UINT32 browser_process_id_;
  bool browser_gone_ = false;
  EventList<ICoreWebView2NewBrowserVersionAvailableEventHandler> new_browser_version_available_;
  EventList<ICoreWebView2BrowserProcessExitedEventHandler> browser_process_exited_;
  EventList<ICoreWebView2ProcessInfosChangedEventHandler> process_infos_changed_;
  // WEBVIEW2_DEFAULT_BACKGROUND_COLOR as the process had it when the environment was made: the
  // earliest the runtime could read it.
  std::optional<COREWEBVIEW2_COLOR> variable_background_;
};

// The version the simulated runtime reports.
inline constexpr wchar_t runtime_version[] = L"120.0.2210.91";

// The environments not yet released, newest first.
std::vector<Environment*> live_environments();

// Folders whose browser process has failed and not yet exited.
bool folder_in_use(const std::wstring& folder);

}  // namespace orvexa::runtime_sim
