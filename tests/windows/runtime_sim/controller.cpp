#include "controller.h"

#include <algorithm>

#include "environment.h"
#include "event_log.h"
#include "held_folder.h"
#include "scenario.h"
#include "webview.h"

namespace orvexa::runtime_sim {

namespace {

constexpr wchar_t webview_window_class[] = L"OrvexaRuntimeSimWebView";

HWND make_webview_window(HWND parent) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = webview_window_class;
  RegisterClassW(&window_class);
  // Not WS_VISIBLE: the simulated page paints nothing.
  return CreateWindowExW(0, webview_window_class, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                         parent, nullptr, window_class.hInstance, nullptr);
}

nlohmann::json rect_json(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

Controller::Controller(Environment* environment, HWND parent, COREWEBVIEW2_COLOR first_background)
    : ComObject({IID_ICoreWebView2Controller, IID_ICoreWebView2Controller2}),
      parent_(parent),
      window_(make_webview_window(parent)),
      webview_(make<WebView>(environment)),
      background_(first_background) {}

Controller::~Controller() {
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

HRESULT Controller::usable() const {
  return closed_ ? HRESULT_FROM_WIN32(ERROR_INVALID_STATE) : S_OK;
}

HRESULT Controller::get_IsVisible(BOOL* visible) {
  if (FAILED(usable())) return usable();
  if (visible == nullptr) return E_POINTER;
  *visible = visible_;
  return S_OK;
}

HRESULT Controller::put_IsVisible(BOOL visible) {
  if (FAILED(usable())) return usable();
  visible_ = visible != FALSE;
  log_event("visible", {{"value", visible_}});
  return S_OK;
}

HRESULT Controller::get_Bounds(RECT* bounds) {
  if (FAILED(usable())) return usable();
  if (bounds == nullptr) return E_POINTER;
  *bounds = bounds_;
  return S_OK;
}

HRESULT Controller::put_Bounds(RECT bounds) {
  if (FAILED(usable())) return usable();
  bounds_ = bounds;
  MoveWindow(window_, bounds.left, bounds.top, bounds.right - bounds.left,
             bounds.bottom - bounds.top, FALSE);
  log_event("bounds", {{"rect", rect_json(bounds)}});
  return S_OK;
}

HRESULT Controller::get_ZoomFactor(double* zoom) {
  if (FAILED(usable())) return usable();
  if (zoom == nullptr) return E_POINTER;
  *zoom = zoom_;
  return S_OK;
}

HRESULT Controller::put_ZoomFactor(double zoom) {
  if (FAILED(usable())) return usable();
  zoom_ = zoom;
  log_event("zoom", {{"value", zoom}});
  return S_OK;
}

HRESULT Controller::SetBoundsAndZoomFactor(RECT bounds, double zoom) {
  const HRESULT placed = put_Bounds(bounds);
  return FAILED(placed) ? placed : put_ZoomFactor(zoom);
}

HRESULT Controller::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
  if (closing_) {
    log_event("violation", {{"what", "MoveFocus on a controller that is being closed"}});
  }
  if (FAILED(usable())) return usable();
  // The page takes the keyboard focus from its parent.
  SetFocus(window_);
  log_event("move_focus", {{"reason", static_cast<int>(reason)}, {"taken", GetFocus() == window_}});
  return S_OK;
}

HRESULT Controller::get_ParentWindow(HWND* parent) {
  if (FAILED(usable())) return usable();
  if (parent == nullptr) return E_POINTER;
  *parent = parent_;
  return S_OK;
}

HRESULT Controller::put_ParentWindow(HWND parent) {
  if (FAILED(usable())) return usable();
  parent_ = parent;
  SetParent(window_, parent);
  log_event("parent_window", {});
  return S_OK;
}

HRESULT Controller::NotifyParentWindowPositionChanged() {
  if (FAILED(usable())) return usable();
  log_event("parent_moved", {});
  return S_OK;
}

HRESULT Controller::Close() {
  if (closed_) return S_OK;
  closed_ = true;
  closing_ = true;
  log_event("close", {{"parent_alive", IsWindow(parent_) != FALSE}});
  // The page's window gives the focus back to its parent as it goes, which tells the parent so
  // (WM_SETFOCUS) while Close is still running.
  if (window_ != nullptr && GetFocus() == window_ && IsWindow(parent_)) SetFocus(parent_);
  closing_ = false;
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
  window_ = nullptr;
  webview_->close();
  // The browser processes begin to end once the program has closed its last web view, and
  // hold the data folder until they have.
  const auto open = std::ranges::count_if(webview_->environment()->webviews,
                                          [](const WebView* webview) { return !webview->closed(); });
  if (open == 0 && scenario().folder_lingers_ms > 0) {
    hold_folder_after_release(webview_->environment()->folder(), scenario().folder_lingers_ms);
    log_event("folder_lingers", {{"ms", scenario().folder_lingers_ms}});
  }
  webview_->environment()->webview_closed();
  return S_OK;
}

HRESULT Controller::get_CoreWebView2(ICoreWebView2** webview) {
  if (FAILED(usable())) return usable();
  if (webview == nullptr) return E_POINTER;
  *webview = webview_.get();
  webview_->AddRef();
  return S_OK;
}

HRESULT Controller::get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) {
  if (FAILED(usable())) return usable();
  if (color == nullptr) return E_POINTER;
  *color = background_;
  return S_OK;
}

HRESULT Controller::put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) {
  if (FAILED(usable())) return usable();
  // The reference: only opaque or fully transparent colours are taken.
  if (color.A != 0 && color.A != 255) return E_INVALIDARG;
  background_ = color;
  log_event("background", {{"argb", {color.A, color.R, color.G, color.B}},
                           {"before_navigation", !webview_->navigated()}});
  return S_OK;
}

}  // namespace orvexa::runtime_sim
