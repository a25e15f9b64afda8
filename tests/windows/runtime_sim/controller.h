#pragma once

#include <WebView2.h>

#include "com_object.h"
#include "event_list.h"

namespace orvexa::runtime_sim {

class Environment;
class WebView;

// The controller: where the web view sits in its parent window, whether it is shown, focus and
// the default background. The web view's own window is a hidden child of the parent that
// paints nothing, so whatever the parent paints stays on screen.
class Controller final : public ComObject<ICoreWebView2Controller2> {
 public:
  Controller(Environment* environment, HWND parent, COREWEBVIEW2_COLOR first_background);

  bool closed() const { return closed_; }

  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override;
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override;
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override;
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* zoom) override;
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoom) override;
  HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT bounds, double zoom) override;
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parent) override;
  HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parent) override;
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override;
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) override;
  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) override;
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override;

  // Kept, never raised.
  ORVEXA_SIM_EVENT(ZoomFactorChanged, ICoreWebView2ZoomFactorChangedEventHandler, kept_)
  ORVEXA_SIM_EVENT(MoveFocusRequested, ICoreWebView2MoveFocusRequestedEventHandler, kept_)
  ORVEXA_SIM_EVENT(GotFocus, ICoreWebView2FocusChangedEventHandler, kept_)
  ORVEXA_SIM_EVENT(LostFocus, ICoreWebView2FocusChangedEventHandler, kept_)
  ORVEXA_SIM_EVENT(AcceleratorKeyPressed, ICoreWebView2AcceleratorKeyPressedEventHandler, kept_)

 private:
  ~Controller() override;
  // The reference: after Close every call fails with ERROR_INVALID_STATE.
  HRESULT usable() const;

  HWND parent_;
  HWND window_ = nullptr;
  Ref<WebView> webview_;
  RECT bounds_{};
  bool visible_ = true;
  double zoom_ = 1.0;
  COREWEBVIEW2_COLOR background_{255, 255, 255, 255};
  bool closed_ = false;
  bool closing_ = false;
  EventList<IUnknown> kept_;
};

}  // namespace orvexa::runtime_sim
