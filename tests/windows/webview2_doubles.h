#pragma once

// Test doubles of the WebView2 SDK's interfaces: they answer as the engine documents and record
// what the web-view glue does to them.

#include <WebView2.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/win/com_ptr.h"

namespace orvexa::host::win {

// The reference counting and QueryInterface of a real COM object, for IUnknown and the one
// interface `iid` names.
template <class Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(const IID& iid) : iid_(iid) {}
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // The references held now, so a test can tell whether the glue kept or leaked one.
  ULONG references() const { return references_; }

 protected:
  virtual ~ComObject() = default;

 private:
  IID iid_;
  std::atomic<ULONG> references_{1};
};

// A new double whose only reference is the returned pointer's.
template <class Double, class... Arguments>
ComPtr<Double> make_double(Arguments&&... arguments) {
  auto* object = new Double(std::forward<Arguments>(arguments)...);
  ComPtr<Double> owned(object);
  object->Release();
  return owned;
}

// Hands `text` out the way the SDK does: a copy in CoTaskMemAlloc memory that the caller frees.
HRESULT hand_out_text(std::wstring_view text, LPWSTR* out);

// Everything `stream` has from its current position on.
std::string read_stream(IStream* stream);

std::wstring wide(std::string_view utf8_text);
std::string utf8(std::wstring_view wide_text);

// Settings up to ICoreWebView2Settings6; `newer_interfaces` false stands for a runtime that has
// only the first settings interface.
class SettingsDouble final : public ComObject<ICoreWebView2Settings6> {
 public:
  explicit SettingsDouble(bool newer_interfaces = true);
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;

  // Every put_ call in order: the property's name without "put_" and its value.
  std::vector<std::pair<std::string, bool>> puts;
  // The current values, starting at the engine's defaults (all on).
  std::map<std::string, bool> values;

  // The last value put to `property`, if any.
  std::optional<bool> last_put(std::string_view property) const;

  HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_IsStatusBarEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_AreHostObjectsAllowed(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_IsBuiltInErrorPageEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsBuiltInErrorPageEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_UserAgent(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_AreBrowserAcceleratorKeysEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_IsPasswordAutosaveEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsPasswordAutosaveEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_IsGeneralAutofillEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsGeneralAutofillEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_IsPinchZoomEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsPinchZoomEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_IsSwipeNavigationEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsSwipeNavigationEnabled(BOOL value) override;

 private:
  bool newer_interfaces_;
  HRESULT get(const char* property, BOOL* value) const;
  HRESULT put(const char* property, BOOL value);
};

class NavigationStartingEventArgsDouble final
    : public ComObject<ICoreWebView2NavigationStartingEventArgs> {
 public:
  explicit NavigationStartingEventArgsDouble(std::wstring address);

  std::wstring uri;
  std::vector<bool> cancel_puts;
  bool cancel = false;

  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_RequestHeaders(ICoreWebView2HttpRequestHeaders** value) override;
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override;
};

class NewWindowRequestedEventArgsDouble final
    : public ComObject<ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  explicit NewWindowRequestedEventArgsDouble(std::wstring address);

  std::wstring uri;
  std::vector<bool> handled_puts;
  bool handled = false;
  // Every put_NewWindow call: whether it gave a web view.
  std::vector<bool> new_window_puts;

  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2* value) override;
  HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2** value) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** value) override;
  HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures** value) override;

 private:
  ComPtr<ICoreWebView2> new_window_;
};

class ProcessFailedEventArgsDouble final : public ComObject<ICoreWebView2ProcessFailedEventArgs> {
 public:
  explicit ProcessFailedEventArgsDouble(COREWEBVIEW2_PROCESS_FAILED_KIND failed_kind);

  COREWEBVIEW2_PROCESS_FAILED_KIND kind;

  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* value) override;
};

// A posted message as the engine hands it over: its source page, its JSON form, and its text when
// the page posted a string (TryGetWebMessageAsString fails otherwise).
class WebMessageReceivedEventArgsDouble final
    : public ComObject<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  WebMessageReceivedEventArgsDouble(std::wstring source_page, std::wstring message_json);

  std::wstring source;
  std::wstring json;

  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* value) override;
};

}  // namespace orvexa::host::win
