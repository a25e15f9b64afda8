#pragma once

// The context menu the runtime offers: its items, the collection the handler edits, what was
// clicked on, and the event's arguments.

#include <WebView2.h>

#include <functional>
#include <string>
#include <vector>

#include "com_object.h"

namespace orvexa::runtime_sim {

class ContextMenuItem final : public ComObject<ICoreWebView2ContextMenuItem> {
 public:
  ContextMenuItem(std::wstring name, std::wstring label, INT32 command_id,
                  COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND kind);
  std::wstring name;

  HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_Label(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_CommandId(INT32* value) override;
  HRESULT STDMETHODCALLTYPE get_ShortcutKeyDescription(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_Icon(IStream** value) override;
  HRESULT STDMETHODCALLTYPE get_Kind(COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND* value) override;
  HRESULT STDMETHODCALLTYPE put_IsEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_IsEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsChecked(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_IsChecked(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_Children(ICoreWebView2ContextMenuItemCollection** value) override;
  HRESULT STDMETHODCALLTYPE add_CustomItemSelected(
      ICoreWebView2CustomItemSelectedEventHandler* handler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_CustomItemSelected(EventRegistrationToken token) override;

 private:
  std::wstring label_;
  INT32 command_id_;
  COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND kind_;
  bool enabled_ = true;
  bool checked_ = false;
};

class ContextMenuItems final : public ComObject<ICoreWebView2ContextMenuItemCollection> {
 public:
  ContextMenuItems();
  std::vector<Ref<ICoreWebView2ContextMenuItem>> items;
  // The names of the items left, in order.
  std::vector<std::string> names() const;

  HRESULT STDMETHODCALLTYPE get_Count(UINT32* value) override;
  HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT32 index,
                                            ICoreWebView2ContextMenuItem** value) override;
  HRESULT STDMETHODCALLTYPE RemoveValueAtIndex(UINT32 index) override;
  HRESULT STDMETHODCALLTYPE InsertValueAtIndex(UINT32 index,
                                               ICoreWebView2ContextMenuItem* value) override;
};

class ContextMenuTarget final : public ComObject<ICoreWebView2ContextMenuTarget> {
 public:
  ContextMenuTarget(std::wstring page_uri, std::wstring selection, bool has_selection);
  HRESULT STDMETHODCALLTYPE get_Kind(COREWEBVIEW2_CONTEXT_MENU_TARGET_KIND* value) override;
  HRESULT STDMETHODCALLTYPE get_IsEditable(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_IsRequestedForMainFrame(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_PageUri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_FrameUri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_HasLinkUri(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_LinkUri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_HasLinkText(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_LinkText(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_HasSourceUri(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_SourceUri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_HasSelection(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_SelectionText(LPWSTR* value) override;

 private:
  std::wstring page_uri_;
  std::wstring selection_;
  bool has_selection_;
};

class ContextMenuRequestedArgs final
    : public ComObject<ICoreWebView2ContextMenuRequestedEventArgs> {
 public:
  ContextMenuRequestedArgs(Ref<ContextMenuItems> menu, Ref<ContextMenuTarget> target);
  Ref<ContextMenuItems> menu;
  bool handled = false;
  bool deferred = false;
  std::function<void()> on_deferral_completed;

  HRESULT STDMETHODCALLTYPE get_MenuItems(ICoreWebView2ContextMenuItemCollection** value) override;
  HRESULT STDMETHODCALLTYPE get_ContextMenuTarget(ICoreWebView2ContextMenuTarget** value) override;
  HRESULT STDMETHODCALLTYPE get_Location(POINT* value) override;
  HRESULT STDMETHODCALLTYPE put_SelectedCommandId(INT32 value) override;
  HRESULT STDMETHODCALLTYPE get_SelectedCommandId(INT32* value) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override;

 private:
  Ref<ContextMenuTarget> target_;
  INT32 selected_command_ = -1;
};

// The runtime's own items for a right click on the page, or on selected text.
Ref<ContextMenuItems> default_context_menu(bool on_selection);

}  // namespace orvexa::runtime_sim
