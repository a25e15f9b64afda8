/*
 * In-memory implementations of WebView2 settings and event-argument interfaces, which a test can
 * fill with chosen values and inspect afterwards. Text leaves through hand_out_text, which makes a
 * new COM allocation per call, and the settings accessors all go through one get/put pair working
 * on a map keyed by property name. Several setters keep two records: the current value, which the
 * matching getter returns, and a log of the puts in call order, so a test can tell "never set"
 * from "set to the default". Members with nothing to simulate return fixed values or E_NOTIMPL.
 */
#include "webview2_doubles.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/wide_text_win.h"

namespace orvexa::host::win {

// Follows the COM convention for returned strings: the buffer comes from CoTaskMemAlloc and
// belongs to the caller, who must release it with CoTaskMemFree.
HRESULT hand_out_text(std::wstring_view text, LPWSTR* out) {
  if (out == nullptr) return E_POINTER;
  // One extra unit for the terminator: "abc" needs (3 + 1) * 2 = 8 bytes with Windows' two-byte
  // wchar_t, and empty text still gets a two-byte buffer.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  // On this path *out is already null, so the caller has nothing to free.
  if (*out == nullptr) return E_OUTOFMEMORY;
  // A wstring_view need not be null-terminated, so just its own characters are copied and the
  // terminator is written separately.
  std::memcpy(*out, text.data(), text.size() * sizeof(wchar_t));
  (*out)[text.size()] = L'\0';
  return S_OK;
}

// Drains the stream from its current position, without rewinding it first. A null stream gives an
// empty string, and a read error ends the loop with whatever arrived before it, so callers can't
// tell an error from a normal end.
std::string read_stream(IStream* stream) {
  std::string bytes;
  if (stream == nullptr) return bytes;
  char chunk[4096];
  for (;;) {
    // Reset on each pass so that a failing Read that leaves the count untouched appends nothing.
    ULONG read = 0;
    const HRESULT result = stream->Read(chunk, sizeof chunk, &read);
    bytes.append(chunk, read);
    // Checked after the append, so bytes delivered along with a failure are kept. A short read
    // doesn't stop the loop: 5000 bytes may arrive as 4096, then 904, and then the zero that ends
    // it.
    if (FAILED(result) || read == 0) break;
  }
  return bytes;
}

// Malformed input becomes a visible marker instead of an error, so a bad literal shows up in a
// comparison.
std::wstring wide(std::string_view utf8_text) {
  auto converted = platform::to_wide(utf8_text);
  return converted ? std::move(converted).value() : std::wstring(L"<malformed UTF-8>");
}

std::string utf8(std::wstring_view wide_text) { return platform::to_utf8(wide_text); }

// Settings

SettingsDouble::SettingsDouble(bool newer_interfaces)
    : ComObject(IID_ICoreWebView2Settings), newer_interfaces_(newer_interfaces) {
  // Every name that get() is asked for must be seeded here or just below, because get() looks it
  // up with at(). Seeding writes to values directly and so leaves puts empty.
  for (const char* property :
       {"IsScriptEnabled", "IsWebMessageEnabled", "AreDefaultScriptDialogsEnabled",
        "IsStatusBarEnabled", "AreDevToolsEnabled", "AreDefaultContextMenusEnabled",
        "AreHostObjectsAllowed", "IsZoomControlEnabled", "IsBuiltInErrorPageEnabled",
        "AreBrowserAcceleratorKeysEnabled", "IsGeneralAutofillEnabled", "IsPinchZoomEnabled",
        "IsSwipeNavigationEnabled"}) {
    values[property] = true;
  }
  values["IsPasswordAutosaveEnabled"] = false;
}

HRESULT SettingsDouble::QueryInterface(REFIID riid, void** object) {
  if (object != nullptr && newer_interfaces_) {
    // These interfaces form a single inheritance chain ending in ICoreWebView2Settings6, so one
    // pointer serves all five. With newer_interfaces_ false, the request goes to the base class
    // instead, which lets a test imitate an older runtime.
    for (const IID* newer : {&IID_ICoreWebView2Settings2, &IID_ICoreWebView2Settings3,
                             &IID_ICoreWebView2Settings4, &IID_ICoreWebView2Settings5,
                             &IID_ICoreWebView2Settings6}) {
      if (IsEqualIID(riid, *newer)) {
        *object = static_cast<ICoreWebView2Settings6*>(this);
        // QueryInterface must hand out a counted reference, which the caller releases.
        AddRef();
        return S_OK;
      }
    }
  }
  return ComObject::QueryInterface(riid, object);
}

// Searches from the newest entry back, so after puts of true and then false for one property the
// answer is false. An empty result means the property was never put, whatever its current value.
std::optional<bool> SettingsDouble::last_put(std::string_view property) const {
  for (auto put = puts.rbegin(); put != puts.rend(); ++put) {
    if (put->first == property) return put->second;
  }
  return std::nullopt;
}

// A name missing from values makes at() throw std::out_of_range.
HRESULT SettingsDouble::get(const char* property, BOOL* value) const {
  if (value == nullptr) return E_POINTER;
  *value = values.at(property) ? TRUE : FALSE;
  return S_OK;
}

// BOOL is an integer, so any nonzero value, such as 2, is stored as true. Repeated puts of the
// same value are each logged.
HRESULT SettingsDouble::put(const char* property, BOOL value) {
  puts.emplace_back(property, value != FALSE);
  values[property] = value != FALSE;
  return S_OK;
}

// The string in each accessor must match its constructor key exactly: a misspelt getter throws,
// while a misspelt setter silently adds a new entry.
HRESULT SettingsDouble::get_IsScriptEnabled(BOOL* value) { return get("IsScriptEnabled", value); }
HRESULT SettingsDouble::put_IsScriptEnabled(BOOL value) { return put("IsScriptEnabled", value); }
HRESULT SettingsDouble::get_IsWebMessageEnabled(BOOL* value) {
  return get("IsWebMessageEnabled", value);
}
HRESULT SettingsDouble::put_IsWebMessageEnabled(BOOL value) {
  return put("IsWebMessageEnabled", value);
}
HRESULT SettingsDouble::get_AreDefaultScriptDialogsEnabled(BOOL* value) {
  return get("AreDefaultScriptDialogsEnabled", value);
}
HRESULT SettingsDouble::put_AreDefaultScriptDialogsEnabled(BOOL value) {
  return put("AreDefaultScriptDialogsEnabled", value);
}
HRESULT SettingsDouble::get_IsStatusBarEnabled(BOOL* value) {
  return get("IsStatusBarEnabled", value);
}
HRESULT SettingsDouble::put_IsStatusBarEnabled(BOOL value) {
  return put("IsStatusBarEnabled", value);
}
HRESULT SettingsDouble::get_AreDevToolsEnabled(BOOL* value) {
  return get("AreDevToolsEnabled", value);
}
HRESULT SettingsDouble::put_AreDevToolsEnabled(BOOL value) {
  return put("AreDevToolsEnabled", value);
}
HRESULT SettingsDouble::get_AreDefaultContextMenusEnabled(BOOL* value) {
  return get("AreDefaultContextMenusEnabled", value);
}
HRESULT SettingsDouble::put_AreDefaultContextMenusEnabled(BOOL value) {
  return put("AreDefaultContextMenusEnabled", value);
}
HRESULT SettingsDouble::get_AreHostObjectsAllowed(BOOL* value) {
  return get("AreHostObjectsAllowed", value);
}
HRESULT SettingsDouble::put_AreHostObjectsAllowed(BOOL value) {
  return put("AreHostObjectsAllowed", value);
}
HRESULT SettingsDouble::get_IsZoomControlEnabled(BOOL* value) {
  return get("IsZoomControlEnabled", value);
}
HRESULT SettingsDouble::put_IsZoomControlEnabled(BOOL value) {
  return put("IsZoomControlEnabled", value);
}
HRESULT SettingsDouble::get_IsBuiltInErrorPageEnabled(BOOL* value) {
  return get("IsBuiltInErrorPageEnabled", value);
}
HRESULT SettingsDouble::put_IsBuiltInErrorPageEnabled(BOOL value) {
  return put("IsBuiltInErrorPageEnabled", value);
}
// From here to the end of the settings, the accessors belong to the later settings interfaces,
// which clients reach through QueryInterface.
HRESULT SettingsDouble::get_AreBrowserAcceleratorKeysEnabled(BOOL* value) {
  return get("AreBrowserAcceleratorKeysEnabled", value);
}
HRESULT SettingsDouble::put_AreBrowserAcceleratorKeysEnabled(BOOL value) {
  return put("AreBrowserAcceleratorKeysEnabled", value);
}
HRESULT SettingsDouble::get_IsPasswordAutosaveEnabled(BOOL* value) {
  return get("IsPasswordAutosaveEnabled", value);
}
HRESULT SettingsDouble::put_IsPasswordAutosaveEnabled(BOOL value) {
  return put("IsPasswordAutosaveEnabled", value);
}
HRESULT SettingsDouble::get_IsGeneralAutofillEnabled(BOOL* value) {
  return get("IsGeneralAutofillEnabled", value);
}
HRESULT SettingsDouble::put_IsGeneralAutofillEnabled(BOOL value) {
  return put("IsGeneralAutofillEnabled", value);
}
HRESULT SettingsDouble::get_IsPinchZoomEnabled(BOOL* value) {
  return get("IsPinchZoomEnabled", value);
}
HRESULT SettingsDouble::put_IsPinchZoomEnabled(BOOL value) {
  return put("IsPinchZoomEnabled", value);
}
HRESULT SettingsDouble::get_IsSwipeNavigationEnabled(BOOL* value) {
  return get("IsSwipeNavigationEnabled", value);
}
HRESULT SettingsDouble::put_IsSwipeNavigationEnabled(BOOL value) {
  return put("IsSwipeNavigationEnabled", value);
}

// NavigationStarting

NavigationStartingEventArgsDouble::NavigationStartingEventArgsDouble(std::wstring address)
    : ComObject(IID_ICoreWebView2NavigationStartingEventArgs), uri(std::move(address)) {}

HRESULT NavigationStartingEventArgsDouble::get_Uri(LPWSTR* value) {
  return hand_out_text(uri, value);
}
HRESULT NavigationStartingEventArgsDouble::get_IsUserInitiated(BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = FALSE;
  return S_OK;
}
HRESULT NavigationStartingEventArgsDouble::get_IsRedirected(BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = FALSE;
  return S_OK;
}
HRESULT NavigationStartingEventArgsDouble::get_RequestHeaders(ICoreWebView2HttpRequestHeaders**) {
  return E_NOTIMPL;
}
HRESULT NavigationStartingEventArgsDouble::get_Cancel(BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = cancel ? TRUE : FALSE;
  return S_OK;
}
// cancel_puts keeps the whole sequence while cancel holds the latest value, so a put of FALSE
// remains distinguishable from no put.
HRESULT NavigationStartingEventArgsDouble::put_Cancel(BOOL value) {
  cancel_puts.push_back(value != FALSE);
  cancel = value != FALSE;
  return S_OK;
}
// The same id for every instance, so it can't be used to tell two navigations apart.
HRESULT NavigationStartingEventArgsDouble::get_NavigationId(UINT64* value) {
  if (value == nullptr) return E_POINTER;
  *value = 1;
  return S_OK;
}

// NewWindowRequested

NewWindowRequestedEventArgsDouble::NewWindowRequestedEventArgsDouble(std::wstring address)
    : ComObject(IID_ICoreWebView2NewWindowRequestedEventArgs), uri(std::move(address)) {}

HRESULT NewWindowRequestedEventArgsDouble::get_Uri(LPWSTR* value) {
  return hand_out_text(uri, value);
}
// The log notes whether a window was supplied, not which one; an explicit null put is logged as
// false.
HRESULT NewWindowRequestedEventArgsDouble::put_NewWindow(ICoreWebView2* value) {
  new_window_puts.push_back(value != nullptr);
  new_window_ = ComPtr<ICoreWebView2>(value);
  return S_OK;
}
HRESULT NewWindowRequestedEventArgsDouble::get_NewWindow(ICoreWebView2** value) {
  if (value == nullptr) return E_POINTER;
  *value = new_window_.get();
  // The caller receives its own reference and must release it. With no window held, the call still
  // succeeds and returns null.
  if (*value != nullptr) (*value)->AddRef();
  return S_OK;
}
HRESULT NewWindowRequestedEventArgsDouble::put_Handled(BOOL value) {
  handled_puts.push_back(value != FALSE);
  handled = value != FALSE;
  return S_OK;
}
HRESULT NewWindowRequestedEventArgsDouble::get_Handled(BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = handled ? TRUE : FALSE;
  return S_OK;
}
// Reports a user gesture, unlike the navigation double, which reports none.
HRESULT NewWindowRequestedEventArgsDouble::get_IsUserInitiated(BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = TRUE;
  return S_OK;
}
// Fails without touching the out-pointer, so callers must check the result before using it.
HRESULT NewWindowRequestedEventArgsDouble::GetDeferral(ICoreWebView2Deferral**) {
  return E_NOTIMPL;
}
HRESULT NewWindowRequestedEventArgsDouble::get_WindowFeatures(ICoreWebView2WindowFeatures**) {
  return E_NOTIMPL;
}

// ProcessFailed

ProcessFailedEventArgsDouble::ProcessFailedEventArgsDouble(
    COREWEBVIEW2_PROCESS_FAILED_KIND failed_kind)
    : ComObject(IID_ICoreWebView2ProcessFailedEventArgs), kind(failed_kind) {}

HRESULT ProcessFailedEventArgsDouble::get_ProcessFailedKind(
    COREWEBVIEW2_PROCESS_FAILED_KIND* value) {
  if (value == nullptr) return E_POINTER;
  *value = kind;
  return S_OK;
}

// WebMessageReceived

WebMessageReceivedEventArgsDouble::WebMessageReceivedEventArgsDouble(std::wstring source_page,
                                                                     std::wstring message_json)
    : ComObject(IID_ICoreWebView2WebMessageReceivedEventArgs),
      source(std::move(source_page)),
      json(std::move(message_json)) {}

HRESULT WebMessageReceivedEventArgsDouble::get_Source(LPWSTR* value) {
  return hand_out_text(source, value);
}
HRESULT WebMessageReceivedEventArgsDouble::get_WebMessageAsJson(LPWSTR* value) {
  return hand_out_text(json, value);
}
// Succeeds just when the JSON message is a string, and returns its decoded content: "hi" in quotes
// comes back as hi without them, while {"a":1} gives E_INVALIDARG. The output is cleared first, so
// that failure leaves it null.
HRESULT WebMessageReceivedEventArgsDouble::TryGetWebMessageAsString(LPWSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  // The final false turns off parse exceptions; malformed JSON yields a discarded value, which is
  // not a string and so takes the E_INVALIDARG path too.
  const nlohmann::json message = nlohmann::json::parse(utf8(json), nullptr, false);
  if (!message.is_string()) return E_INVALIDARG;
  return hand_out_text(wide(message.get<std::string>()), value);
}

}  // namespace orvexa::host::win
