#include "event_args.h"

#include "web_resources.h"

namespace orvexa::runtime_sim {

namespace {

template <class Value, class Out>
HRESULT hand_out(Value value, Out* out) {
  if (out == nullptr) return E_POINTER;
  *out = static_cast<Out>(value);
  return S_OK;
}

}  // namespace

NavigationStartingArgs::NavigationStartingArgs(std::wstring address, UINT64 id)
    : ComObject({IID_ICoreWebView2NavigationStartingEventArgs}),
      uri(std::move(address)),
      navigation_id(id) {}

HRESULT NavigationStartingArgs::get_Uri(LPWSTR* value) { return hand_out_text(uri, value); }
HRESULT NavigationStartingArgs::get_IsUserInitiated(BOOL* value) { return hand_out(FALSE, value); }
HRESULT NavigationStartingArgs::get_IsRedirected(BOOL* value) { return hand_out(FALSE, value); }
HRESULT NavigationStartingArgs::get_RequestHeaders(ICoreWebView2HttpRequestHeaders** value) {
  if (value == nullptr) return E_POINTER;
  *value = new RequestHeaders;
  return S_OK;
}
HRESULT NavigationStartingArgs::get_Cancel(BOOL* value) { return hand_out(cancel, value); }
HRESULT NavigationStartingArgs::put_Cancel(BOOL value) {
  cancel = value != FALSE;
  return S_OK;
}
HRESULT NavigationStartingArgs::get_NavigationId(UINT64* value) {
  return hand_out(navigation_id, value);
}

NavigationCompletedArgs::NavigationCompletedArgs(bool success, UINT64 navigation_id)
    : ComObject({IID_ICoreWebView2NavigationCompletedEventArgs}),
      success_(success),
      navigation_id_(navigation_id) {}

HRESULT NavigationCompletedArgs::get_IsSuccess(BOOL* value) { return hand_out(success_, value); }
HRESULT NavigationCompletedArgs::get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* value) {
  return hand_out(success_ ? COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN
                           : COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED,
                  value);
}
HRESULT NavigationCompletedArgs::get_NavigationId(UINT64* value) {
  return hand_out(navigation_id_, value);
}

WebMessageArgs::WebMessageArgs(std::wstring source, std::wstring json)
    : ComObject({IID_ICoreWebView2WebMessageReceivedEventArgs}),
      source_(std::move(source)),
      json_(std::move(json)) {}

HRESULT WebMessageArgs::get_Source(LPWSTR* value) { return hand_out_text(source_, value); }
HRESULT WebMessageArgs::get_WebMessageAsJson(LPWSTR* value) { return hand_out_text(json_, value); }
// The reference: fails with E_INVALIDARG when the message is not a string. The simulated page
// posts objects only.
HRESULT WebMessageArgs::TryGetWebMessageAsString(LPWSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  return E_INVALIDARG;
}

ProcessFailedArgs::ProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind,
                                     COREWEBVIEW2_PROCESS_FAILED_REASON reason)
    : ComObject(
          {IID_ICoreWebView2ProcessFailedEventArgs, IID_ICoreWebView2ProcessFailedEventArgs2}),
      kind_(kind),
      reason_(reason) {}

HRESULT ProcessFailedArgs::get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* value) {
  return hand_out(kind_, value);
}
HRESULT ProcessFailedArgs::get_Reason(COREWEBVIEW2_PROCESS_FAILED_REASON* value) {
  return hand_out(reason_, value);
}
// A crashed process's status (an access violation); a hung one has not exited.
HRESULT ProcessFailedArgs::get_ExitCode(int* value) {
  return hand_out(reason_ == COREWEBVIEW2_PROCESS_FAILED_REASON_UNRESPONSIVE ? 0 : -1073741819,
                  value);
}
HRESULT ProcessFailedArgs::get_ProcessDescription(LPWSTR* value) {
  return hand_out_text(L"", value);
}
HRESULT ProcessFailedArgs::get_FrameInfosForFailedProcess(
    ICoreWebView2FrameInfoCollection** value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  return E_NOTIMPL;
}

BrowserProcessExitedArgs::BrowserProcessExitedArgs(UINT32 process_id,
                                                   COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND kind)
    : ComObject({IID_ICoreWebView2BrowserProcessExitedEventArgs}), process_id_(process_id), kind_(kind) {}

HRESULT BrowserProcessExitedArgs::get_BrowserProcessExitKind(
    COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND* value) {
  return hand_out(kind_, value);
}
HRESULT BrowserProcessExitedArgs::get_BrowserProcessId(UINT32* value) {
  return hand_out(process_id_, value);
}

}  // namespace orvexa::runtime_sim
