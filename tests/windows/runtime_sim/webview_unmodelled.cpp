/*
 * Gives bodies to the WebView2 interface methods that the simulated web view refuses: each returns
 * E_NOTIMPL at once, touching no state, writing no out-parameter and calling no handler. COM
 * interface methods are pure virtual, so a class that is to be instantiated needs a body even for
 * calls it does not support.
 */
#include "webview.h"

// What the simulated runtime does not model answers E_NOTIMPL.
namespace orvexa::runtime_sim {

HRESULT WebView::NavigateToString(LPCWSTR) { return E_NOTIMPL; }
// The refusal is synchronous and the completion handler is not invoked, so a caller has to go by
// the returned HRESULT; waiting for the handler would not end.
HRESULT WebView::CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT, IStream*,
                                ICoreWebView2CapturePreviewCompletedHandler*) {
  return E_NOTIMPL;
}
HRESULT WebView::CallDevToolsProtocolMethod(
    LPCWSTR, LPCWSTR, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*) {
  return E_NOTIMPL;
}
// The receiver pointer is left as the caller set it, so it may be used only after SUCCEEDED(hr);
// E_NOTIMPL is a failure code, 0x80004001.
HRESULT WebView::GetDevToolsProtocolEventReceiver(LPCWSTR,
                                                  ICoreWebView2DevToolsProtocolEventReceiver**) {
  return E_NOTIMPL;
}
HRESULT WebView::AddHostObjectToScript(LPCWSTR, VARIANT*) { return E_NOTIMPL; }
HRESULT WebView::RemoveHostObjectFromScript(LPCWSTR) { return E_NOTIMPL; }
HRESULT WebView::OpenDevToolsWindow() { return E_NOTIMPL; }
// The BOOL is not set to FALSE: a caller that skips the HRESULT reads back its own initial value.
HRESULT WebView::get_ContainsFullScreenElement(BOOL*) { return E_NOTIMPL; }
HRESULT WebView::NavigateWithWebResourceRequest(ICoreWebView2WebResourceRequest*) {
  return E_NOTIMPL;
}
HRESULT WebView::get_CookieManager(ICoreWebView2CookieManager**) { return E_NOTIMPL; }
HRESULT WebView::TrySuspend(ICoreWebView2TrySuspendCompletedHandler*) { return E_NOTIMPL; }
HRESULT WebView::Resume() { return E_NOTIMPL; }
HRESULT WebView::get_IsSuspended(BOOL*) { return E_NOTIMPL; }
// No mapping is recorded, so a page cannot be served from a folder this way.
HRESULT WebView::SetVirtualHostNameToFolderMapping(LPCWSTR, LPCWSTR,
                                                   COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND) {
  return E_NOTIMPL;
}
HRESULT WebView::ClearVirtualHostNameToFolderMapping(LPCWSTR) { return E_NOTIMPL; }
HRESULT WebView::OpenTaskManagerWindow() { return E_NOTIMPL; }
HRESULT WebView::PrintToPdf(LPCWSTR, ICoreWebView2PrintSettings*,
                            ICoreWebView2PrintToPdfCompletedHandler*) {
  return E_NOTIMPL;
}
HRESULT WebView::get_IsMuted(BOOL*) { return E_NOTIMPL; }
// The value is dropped, and get_IsMuted fails as well, so nothing reads back.
HRESULT WebView::put_IsMuted(BOOL) { return E_NOTIMPL; }
HRESULT WebView::get_IsDocumentPlayingAudio(BOOL*) { return E_NOTIMPL; }
HRESULT WebView::get_IsDefaultDownloadDialogOpen(BOOL*) { return E_NOTIMPL; }
HRESULT WebView::OpenDefaultDownloadDialog() { return E_NOTIMPL; }
HRESULT WebView::CloseDefaultDownloadDialog() { return E_NOTIMPL; }
HRESULT WebView::get_DefaultDownloadDialogCornerAlignment(
    COREWEBVIEW2_DEFAULT_DOWNLOAD_DIALOG_CORNER_ALIGNMENT*) {
  return E_NOTIMPL;
}
HRESULT WebView::put_DefaultDownloadDialogCornerAlignment(
    COREWEBVIEW2_DEFAULT_DOWNLOAD_DIALOG_CORNER_ALIGNMENT) {
  return E_NOTIMPL;
}
HRESULT WebView::get_DefaultDownloadDialogMargin(POINT*) { return E_NOTIMPL; }
HRESULT WebView::put_DefaultDownloadDialogMargin(POINT) { return E_NOTIMPL; }
HRESULT WebView::CallDevToolsProtocolMethodForSession(
    LPCWSTR, LPCWSTR, LPCWSTR, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*) {
  return E_NOTIMPL;
}

}  // namespace orvexa::runtime_sim
