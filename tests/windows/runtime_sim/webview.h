/*
 * Declares a simulated web view that the host program drives through the WebView2 interfaces while
 * a test steers it through a few plain methods. Navigate starts a chain of begin_navigation,
 * start_document, load_assets and page_loaded, and each step carries the number of its navigation.
 * request() is the page's way to the host's resource handlers, call_for_interfaces() its way to
 * the host's message handlers. Steps of a load that run later check current() first, so those of a
 * replaced navigation, or of a closed or dead web view, drop out.
 */
#pragma once

#include <WebView2.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "com_object.h"
#include "event_list.h"
#include "settings.h"

namespace orvexa::runtime_sim {

class Environment;

// The web view: its settings, scripts, request filters and events, and a "page" that loads the
// document and the files it names through WebResourceRequested and then calls the host the
// way the application's bridge script does.
class WebView final : public ComObject<ICoreWebView2_11> {
 public:
  explicit WebView(Environment* environment);

  Environment* environment() const { return environment_.get(); }
  // True from the first Navigate that succeeds and not set back afterwards; without it, Reload has
  // nothing to load.
  bool navigated() const { return navigated_; }
  bool closed() const { return closed_; }
  // Final: nothing sets closed_ back. The settings object is told as well, because the host may
  // still hold a reference to it.
  void close();
  // The browser process is gone: the web view is dead and says so to every call.
  void lose_browser_process();

  // What a test asks the page or its processes to do.
  void raise_process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
  // The renderer stops answering; the runtime reports it every `every_ms` until it answers again.
  void start_hang(unsigned every_ms);
  // Does nothing unless a hang is on; `why` only goes into the log.
  void stop_hang(const char* why);
  // An empty optional is a right click with nothing selected, which differs from a selection whose
  // text is empty.
  void open_context_menu(std::optional<std::wstring> selection);
  // Makes one request on behalf of the current page and throws the body away; the log tells how it
  // went.
  void fetch(const std::wstring& uri);

  // The modelled part of ICoreWebView2 through ICoreWebView2_11.
  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override;
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE Reload() override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script,
      ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override;
  HRESULT STDMETHODCALLTYPE
  ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR text) override;
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(
      const LPCWSTR uri, const COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
  HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(
      const LPCWSTR uri, const COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
  HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* value) override;
  HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE GoBack() override;
  HRESULT STDMETHODCALLTYPE GoForward() override;
  HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) override;
  HRESULT STDMETHODCALLTYPE get_Environment(ICoreWebView2Environment** environment) override;

  ORVEXA_SIM_EVENT(NavigationStarting, ICoreWebView2NavigationStartingEventHandler,
                   navigation_starting_)
  ORVEXA_SIM_EVENT(FrameNavigationStarting, ICoreWebView2NavigationStartingEventHandler,
                   frame_navigation_starting_)
  ORVEXA_SIM_EVENT(NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler,
                   navigation_completed_)
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
      ICoreWebView2WebResourceRequestedEventHandler* handler, EventRegistrationToken* token) override;
  // Only the add half has a body of its own, as a scenario can make it fail; removal goes straight
  // to the list.
  HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken token) override {
    return web_resource_requested_.remove(token);
  }
  ORVEXA_SIM_EVENT(WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler,
                   web_message_received_)
  ORVEXA_SIM_EVENT(ProcessFailed, ICoreWebView2ProcessFailedEventHandler, process_failed_)
  ORVEXA_SIM_EVENT(ContextMenuRequested, ICoreWebView2ContextMenuRequestedEventHandler,
                   context_menu_requested_)
  // Events the simulated page never raises: their handlers are kept as the runtime keeps them.
  ORVEXA_SIM_EVENT(ContentLoading, ICoreWebView2ContentLoadingEventHandler, kept_)
  ORVEXA_SIM_EVENT(SourceChanged, ICoreWebView2SourceChangedEventHandler, kept_)
  ORVEXA_SIM_EVENT(HistoryChanged, ICoreWebView2HistoryChangedEventHandler, kept_)
  ORVEXA_SIM_EVENT(FrameNavigationCompleted, ICoreWebView2NavigationCompletedEventHandler, kept_)
  ORVEXA_SIM_EVENT(ScriptDialogOpening, ICoreWebView2ScriptDialogOpeningEventHandler, kept_)
  ORVEXA_SIM_EVENT(PermissionRequested, ICoreWebView2PermissionRequestedEventHandler, kept_)
  ORVEXA_SIM_EVENT(NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler, kept_)
  ORVEXA_SIM_EVENT(DocumentTitleChanged, ICoreWebView2DocumentTitleChangedEventHandler, kept_)
  ORVEXA_SIM_EVENT(ContainsFullScreenElementChanged,
                   ICoreWebView2ContainsFullScreenElementChangedEventHandler, kept_)
  ORVEXA_SIM_EVENT(WindowCloseRequested, ICoreWebView2WindowCloseRequestedEventHandler, kept_)
  ORVEXA_SIM_EVENT(WebResourceResponseReceived,
                   ICoreWebView2WebResourceResponseReceivedEventHandler, kept_)
  ORVEXA_SIM_EVENT(DOMContentLoaded, ICoreWebView2DOMContentLoadedEventHandler, kept_)
  ORVEXA_SIM_EVENT(FrameCreated, ICoreWebView2FrameCreatedEventHandler, kept_)
  ORVEXA_SIM_EVENT(DownloadStarting, ICoreWebView2DownloadStartingEventHandler, kept_)
  ORVEXA_SIM_EVENT(ClientCertificateRequested, ICoreWebView2ClientCertificateRequestedEventHandler,
                   kept_)
  ORVEXA_SIM_EVENT(IsMutedChanged, ICoreWebView2IsMutedChangedEventHandler, kept_)
  ORVEXA_SIM_EVENT(IsDocumentPlayingAudioChanged,
                   ICoreWebView2IsDocumentPlayingAudioChangedEventHandler, kept_)
  ORVEXA_SIM_EVENT(IsDefaultDownloadDialogOpenChanged,
                   ICoreWebView2IsDefaultDownloadDialogOpenChangedEventHandler, kept_)
  ORVEXA_SIM_EVENT(BasicAuthenticationRequested,
                   ICoreWebView2BasicAuthenticationRequestedEventHandler, kept_)

  // Not modelled: each answers E_NOTIMPL (webview_unmodelled.cpp).
  HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT, IStream*,
                                           ICoreWebView2CapturePreviewCompletedHandler*) override;
  HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(
      LPCWSTR, LPCWSTR, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*) override;
  HRESULT STDMETHODCALLTYPE
  GetDevToolsProtocolEventReceiver(LPCWSTR, ICoreWebView2DevToolsProtocolEventReceiver**) override;
  HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR, VARIANT*) override;
  HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() override;
  HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL*) override;
  HRESULT STDMETHODCALLTYPE
  NavigateWithWebResourceRequest(ICoreWebView2WebResourceRequest*) override;
  HRESULT STDMETHODCALLTYPE get_CookieManager(ICoreWebView2CookieManager**) override;
  HRESULT STDMETHODCALLTYPE TrySuspend(ICoreWebView2TrySuspendCompletedHandler*) override;
  HRESULT STDMETHODCALLTYPE Resume() override;
  HRESULT STDMETHODCALLTYPE get_IsSuspended(BOOL*) override;
  HRESULT STDMETHODCALLTYPE SetVirtualHostNameToFolderMapping(
      LPCWSTR, LPCWSTR, COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND) override;
  HRESULT STDMETHODCALLTYPE ClearVirtualHostNameToFolderMapping(LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE OpenTaskManagerWindow() override;
  HRESULT STDMETHODCALLTYPE PrintToPdf(LPCWSTR, ICoreWebView2PrintSettings*,
                                       ICoreWebView2PrintToPdfCompletedHandler*) override;
  HRESULT STDMETHODCALLTYPE get_IsMuted(BOOL*) override;
  HRESULT STDMETHODCALLTYPE put_IsMuted(BOOL) override;
  HRESULT STDMETHODCALLTYPE get_IsDocumentPlayingAudio(BOOL*) override;
  HRESULT STDMETHODCALLTYPE get_IsDefaultDownloadDialogOpen(BOOL*) override;
  HRESULT STDMETHODCALLTYPE OpenDefaultDownloadDialog() override;
  HRESULT STDMETHODCALLTYPE CloseDefaultDownloadDialog() override;
  HRESULT STDMETHODCALLTYPE get_DefaultDownloadDialogCornerAlignment(
      COREWEBVIEW2_DEFAULT_DOWNLOAD_DIALOG_CORNER_ALIGNMENT*) override;
  HRESULT STDMETHODCALLTYPE put_DefaultDownloadDialogCornerAlignment(
      COREWEBVIEW2_DEFAULT_DOWNLOAD_DIALOG_CORNER_ALIGNMENT) override;
  HRESULT STDMETHODCALLTYPE get_DefaultDownloadDialogMargin(POINT*) override;
  HRESULT STDMETHODCALLTYPE put_DefaultDownloadDialogMargin(POINT) override;
  HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethodForSession(
      LPCWSTR, LPCWSTR, LPCWSTR, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*) override;

 private:
  // Private, so code outside cannot delete a web view or put one on the stack; its life ends by
  // reference counting.
  ~WebView() override;

  // One filter registration. The same pair may be in the list more than once.
  struct Filter {
    std::wstring pattern;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
  };
  // The text is never executed: start_document searches it for the bridge's origin and secret.
  struct Script {
    std::wstring id;
    std::wstring text;
  };
  // What the bridge script that was in place when the document was created gives the page.
  struct Bridge {
    // The origin the script compares location.origin with. The page makes its first call only if
    // the loaded document has this origin.
    std::string origin;
    // Put into each call the page makes to the host.
    std::string secret;
  };
  using Body = std::optional<std::string>;  // empty when the request went to the network

  // webview_navigation.cpp
  HRESULT dead_or(HRESULT result) const;
  // Numbers the load at once but raises NavigationStarting from the queue, so Navigate returns
  // before the host's handler runs.
  void begin_navigation(const std::wstring& uri);
  void start_document(const std::wstring& uri, UINT64 navigation);
  // Requests the files that share the document's origin and goes on to page_loaded when the last
  // is settled, whether it was found or not.
  void load_assets(const std::wstring& document_uri, const std::string& document,
                   UINT64 navigation);
  void page_loaded(UINT64 navigation);
  // webview_host_messages.cpp
  void call_for_interfaces();
  // `navigation` is the one that was current when the host posted the event. If it has been
  // replaced by the time of delivery, the event is logged as lost.
  void deliver_page_event(const std::string& event, UINT64 navigation);
  // Settles the pending call if `id` is the one it waits for and ignores other ids. However many
  // changes came in meanwhile, load_again_ leads to one further call.
  void answered(UINT64 id);
  // `done` may run before this returns, when no handler is asked, or later from the queue, or not
  // at all once the navigation is stale. A Body holding an empty string is an answer of length 0,
  // not a missing one.
  void request(const std::wstring& uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
               UINT64 navigation, std::function<void(Body)> done);
  // One filter that fits both the address and the context is enough.
  bool filtered(const std::wstring& uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) const;
  // Tells whether a step still belongs to the page being shown. If navigation 1 is loading and
  // Navigate raises navigation_ to 2, a queued step that carries 1 gets false and stops.
  bool current(UINT64 navigation) const { return !closed_ && !dead_ && navigation == navigation_; }

  // Keeps the environment alive for the destructor, which still has to edit its list.
  Ref<Environment> environment_;
  Ref<Settings> settings_;
  std::vector<Filter> filters_;
  std::vector<Script> scripts_;
  // Only counts up, so a removed id is not reused: after script 1 is added and removed, the next
  // one gets 2.
  int next_script_id_ = 1;
  std::wstring source_ = L"about:blank";
  std::string title_;
  // Raised by begin_navigation, by Stop and by the exit of the renderer; each raise makes the
  // steps that carry an older number stale.
  UINT64 navigation_ = 0;
  // Taken afresh whenever a document starts. Empty when no stored script had a secret, and the
  // page then makes no calls to the host.
  std::optional<Bridge> bridge_;
  bool navigated_ = false;
  // True from page_loaded until the next navigation begins or the renderer exits. Host messages
  // are logged with it, which shows whether the page was up when they were posted.
  bool page_ready_ = false;
  // The page's call for the interfaces whose answer it waits for, and whether a change asked
  // for another meanwhile.
  UINT64 last_call_id_ = 0;
  std::optional<UINT64> pending_call_;
  bool load_again_ = false;
  // Set by close(), while dead_ is set by the loss of the browser process. Both make dead_or()
  // fail, but only closed_ silences raise_process_failed, so the loss itself can still be
  // reported.
  bool closed_ = false;
  bool dead_ = false;
  bool hung_ = false;
  // Number of the latest hang, by which a report left over from an earlier one knows that it is
  // out of date.
  unsigned hang_round_ = 0;

  EventList<ICoreWebView2NavigationStartingEventHandler> navigation_starting_;
  EventList<ICoreWebView2NavigationStartingEventHandler> frame_navigation_starting_;
  EventList<ICoreWebView2NavigationCompletedEventHandler> navigation_completed_;
  EventList<ICoreWebView2WebResourceRequestedEventHandler> web_resource_requested_;
  EventList<ICoreWebView2WebMessageReceivedEventHandler> web_message_received_;
  EventList<ICoreWebView2ProcessFailedEventHandler> process_failed_;
  EventList<ICoreWebView2ContextMenuRequestedEventHandler> context_menu_requested_;
  // One list serves all the events that are not raised. IUnknown is enough as element type because
  // these handlers are stored and removed but not called.
  EventList<IUnknown> kept_;
};

}  // namespace orvexa::runtime_sim
