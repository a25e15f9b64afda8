#include "host/win/context_menu.h"

#include <string_view>

#include "host/win/co_task_text.h"
#include "host/win/com_ptr.h"

namespace orvexa::host::win {

namespace {

// The runtime's name of its Copy item.
constexpr std::wstring_view copy_item = L"copy";

bool has_selection(ICoreWebView2ContextMenuRequestedEventArgs* arguments) {
  ComPtr<ICoreWebView2ContextMenuTarget> target;
  BOOL selection = FALSE;
  return SUCCEEDED(arguments->get_ContextMenuTarget(target.put())) && target &&
         SUCCEEDED(target->get_HasSelection(&selection)) && selection;
}

// Removes every item but Copy; says whether Copy is left.
bool keep_only_copy(ICoreWebView2ContextMenuItemCollection* items) {
  UINT32 count = 0;
  if (FAILED(items->get_Count(&count))) return false;
  bool copy_left = false;
  for (UINT32 index = count; index-- > 0;) {
    ComPtr<ICoreWebView2ContextMenuItem> item;
    CoTaskText name;
    const bool is_copy = SUCCEEDED(items->GetValueAtIndex(index, item.put())) && item &&
                         SUCCEEDED(item->get_Name(name.put())) && name.get() == copy_item;
    if (is_copy) {
      copy_left = true;
    } else if (FAILED(items->RemoveValueAtIndex(index))) {
      return false;
    }
  }
  return copy_left;
}

}  // namespace

HRESULT limit_context_menu(ICoreWebView2ContextMenuRequestedEventArgs* arguments) {
  if (arguments == nullptr) return S_OK;
  ComPtr<ICoreWebView2ContextMenuItemCollection> items;
  const bool copy_only = has_selection(arguments) &&
                         SUCCEEDED(arguments->get_MenuItems(items.put())) && items &&
                         keep_only_copy(items.get());
  // Handled without a chosen command: the runtime shows no menu.
  if (!copy_only) arguments->put_Handled(TRUE);
  return S_OK;
}

}  // namespace orvexa::host::win
