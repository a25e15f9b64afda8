#include "context_menu.h"

#include <span>

#include "web_resources.h"

namespace orvexa::runtime_sim {

namespace {

HRESULT hand_out_flag(bool flag, BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = flag ? TRUE : FALSE;
  return S_OK;
}

}  // namespace

ContextMenuItem::ContextMenuItem(std::wstring item_name, std::wstring label, INT32 command_id,
                                 COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND kind)
    : ComObject({IID_ICoreWebView2ContextMenuItem}),
      name(std::move(item_name)),
      label_(std::move(label)),
      command_id_(command_id),
      kind_(kind) {}

HRESULT ContextMenuItem::get_Name(LPWSTR* value) { return hand_out_text(name, value); }
HRESULT ContextMenuItem::get_Label(LPWSTR* value) { return hand_out_text(label_, value); }
HRESULT ContextMenuItem::get_CommandId(INT32* value) {
  if (value == nullptr) return E_POINTER;
  *value = command_id_;
  return S_OK;
}
HRESULT ContextMenuItem::get_ShortcutKeyDescription(LPWSTR* value) {
  return hand_out_text(L"", value);
}
HRESULT ContextMenuItem::get_Icon(IStream** value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  return S_OK;
}
HRESULT ContextMenuItem::get_Kind(COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND* value) {
  if (value == nullptr) return E_POINTER;
  *value = kind_;
  return S_OK;
}
HRESULT ContextMenuItem::put_IsEnabled(BOOL value) {
  enabled_ = value != FALSE;
  return S_OK;
}
HRESULT ContextMenuItem::get_IsEnabled(BOOL* value) { return hand_out_flag(enabled_, value); }
HRESULT ContextMenuItem::put_IsChecked(BOOL value) {
  checked_ = value != FALSE;
  return S_OK;
}
HRESULT ContextMenuItem::get_IsChecked(BOOL* value) { return hand_out_flag(checked_, value); }
HRESULT ContextMenuItem::get_Children(ICoreWebView2ContextMenuItemCollection** value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;  // only submenus have children
  return S_OK;
}
HRESULT ContextMenuItem::add_CustomItemSelected(ICoreWebView2CustomItemSelectedEventHandler*,
                                                EventRegistrationToken* token) {
  if (token == nullptr) return E_POINTER;
  token->value = 0;
  return S_OK;
}
HRESULT ContextMenuItem::remove_CustomItemSelected(EventRegistrationToken) { return S_OK; }

ContextMenuItems::ContextMenuItems() : ComObject({IID_ICoreWebView2ContextMenuItemCollection}) {}

std::vector<std::string> ContextMenuItems::names() const {
  std::vector<std::string> all;
  for (const auto& item : items) {
    LPWSTR name = nullptr;
    item->get_Name(&name);
    all.push_back(utf8(name));
    CoTaskMemFree(name);
  }
  return all;
}

HRESULT ContextMenuItems::get_Count(UINT32* value) {
  if (value == nullptr) return E_POINTER;
  *value = static_cast<UINT32>(items.size());
  return S_OK;
}
HRESULT ContextMenuItems::GetValueAtIndex(UINT32 index, ICoreWebView2ContextMenuItem** value) {
  if (value == nullptr) return E_POINTER;
  if (index >= items.size()) return E_INVALIDARG;
  return items[index].hand_out(value);
}
HRESULT ContextMenuItems::RemoveValueAtIndex(UINT32 index) {
  if (index >= items.size()) return E_INVALIDARG;
  items.erase(items.begin() + index);
  return S_OK;
}
HRESULT ContextMenuItems::InsertValueAtIndex(UINT32 index, ICoreWebView2ContextMenuItem* value) {
  if (value == nullptr) return E_POINTER;
  if (index > items.size()) return E_INVALIDARG;
  items.insert(items.begin() + index, Ref<ICoreWebView2ContextMenuItem>(value));
  return S_OK;
}

ContextMenuTarget::ContextMenuTarget(std::wstring page_uri, std::wstring selection,
                                     bool has_selection)
    : ComObject({IID_ICoreWebView2ContextMenuTarget}),
      page_uri_(std::move(page_uri)),
      selection_(std::move(selection)),
      has_selection_(has_selection) {}

HRESULT ContextMenuTarget::get_Kind(COREWEBVIEW2_CONTEXT_MENU_TARGET_KIND* value) {
  if (value == nullptr) return E_POINTER;
  *value = has_selection_ ? COREWEBVIEW2_CONTEXT_MENU_TARGET_KIND_SELECTED_TEXT
                          : COREWEBVIEW2_CONTEXT_MENU_TARGET_KIND_PAGE;
  return S_OK;
}
HRESULT ContextMenuTarget::get_IsEditable(BOOL* value) { return hand_out_flag(false, value); }
HRESULT ContextMenuTarget::get_IsRequestedForMainFrame(BOOL* value) {
  return hand_out_flag(true, value);
}
HRESULT ContextMenuTarget::get_PageUri(LPWSTR* value) { return hand_out_text(page_uri_, value); }
HRESULT ContextMenuTarget::get_FrameUri(LPWSTR* value) { return hand_out_text(page_uri_, value); }
HRESULT ContextMenuTarget::get_HasLinkUri(BOOL* value) { return hand_out_flag(false, value); }
HRESULT ContextMenuTarget::get_LinkUri(LPWSTR* value) { return hand_out_text(L"", value); }
HRESULT ContextMenuTarget::get_HasLinkText(BOOL* value) { return hand_out_flag(false, value); }
HRESULT ContextMenuTarget::get_LinkText(LPWSTR* value) { return hand_out_text(L"", value); }
HRESULT ContextMenuTarget::get_HasSourceUri(BOOL* value) { return hand_out_flag(false, value); }
HRESULT ContextMenuTarget::get_SourceUri(LPWSTR* value) { return hand_out_text(L"", value); }
HRESULT ContextMenuTarget::get_HasSelection(BOOL* value) {
  return hand_out_flag(has_selection_, value);
}
HRESULT ContextMenuTarget::get_SelectionText(LPWSTR* value) {
  return hand_out_text(selection_, value);
}

ContextMenuRequestedArgs::ContextMenuRequestedArgs(Ref<ContextMenuItems> items,
                                                   Ref<ContextMenuTarget> target)
    : ComObject({IID_ICoreWebView2ContextMenuRequestedEventArgs}),
      menu(std::move(items)),
      target_(std::move(target)) {}

HRESULT ContextMenuRequestedArgs::get_MenuItems(ICoreWebView2ContextMenuItemCollection** value) {
  if (value == nullptr) return E_POINTER;
  *value = menu.get();
  menu->AddRef();
  return S_OK;
}
HRESULT ContextMenuRequestedArgs::get_ContextMenuTarget(ICoreWebView2ContextMenuTarget** value) {
  if (value == nullptr) return E_POINTER;
  *value = target_.get();
  target_->AddRef();
  return S_OK;
}
HRESULT ContextMenuRequestedArgs::get_Location(POINT* value) {
  if (value == nullptr) return E_POINTER;
  *value = POINT{120, 200};
  return S_OK;
}
HRESULT ContextMenuRequestedArgs::put_SelectedCommandId(INT32 value) {
  selected_command_ = value;
  return S_OK;
}
HRESULT ContextMenuRequestedArgs::get_SelectedCommandId(INT32* value) {
  if (value == nullptr) return E_POINTER;
  *value = selected_command_;
  return S_OK;
}
HRESULT ContextMenuRequestedArgs::put_Handled(BOOL value) {
  handled = value != FALSE;
  return S_OK;
}
HRESULT ContextMenuRequestedArgs::get_Handled(BOOL* value) { return hand_out_flag(handled, value); }
HRESULT ContextMenuRequestedArgs::GetDeferral(ICoreWebView2Deferral** deferral) {
  if (deferral == nullptr) return E_POINTER;
  deferred = true;
  Ref<ContextMenuRequestedArgs> self(this);
  *deferral = new Deferral([self] {
    if (self->on_deferral_completed) self->on_deferral_completed();
  });
  return S_OK;
}

Ref<ContextMenuItems> default_context_menu(bool on_selection) {
  struct Entry {
    const wchar_t* name;
    const wchar_t* label;
  };
  // Names as the reference lists them for the runtime's own items; separators are "other".
  static const Entry on_page[] = {{L"back", L"Back"},
                                  {L"forward", L"Forward"},
                                  {L"reload", L"Refresh"},
                                  {L"other", L""},
                                  {L"saveAs", L"Save as"},
                                  {L"print", L"Print"},
                                  {L"createQrCode", L"Create QR Code for this page"},
                                  {L"other", L""},
                                  {L"inspectElement", L"Inspect"}};
  static const Entry on_text[] = {{L"copy", L"Copy"},
                                  {L"copyLinkToHighlight", L"Copy link to highlight"},
                                  {L"other", L""},
                                  {L"selectAll", L"Select all"},
                                  {L"print", L"Print"},
                                  {L"other", L""},
                                  {L"inspectElement", L"Inspect"}};
  auto menu = make<ContextMenuItems>();
  INT32 command_id = 50100;
  for (const Entry& entry :
       on_selection ? std::span<const Entry>(on_text) : std::span<const Entry>(on_page)) {
    const bool separator = *entry.label == L'\0';
    menu->items.push_back(Ref<ICoreWebView2ContextMenuItem>(
        make<ContextMenuItem>(entry.name, entry.label, separator ? -1 : command_id++,
                              separator ? COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR
                                        : COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_COMMAND)
            .get()));
  }
  return menu;
}

}  // namespace orvexa::runtime_sim
