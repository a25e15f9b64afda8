#include "host/opener/system_opener_win.h"

#include <objbase.h>

#include <string>
#include <utility>

#include "host/groups/windows_path_text.h"
#include "platform/system_message.h"
#include "platform/wide_text_win.h"

namespace orvexa::host {

namespace {

// Initialises COM on this thread for one call when nobody has yet: the shell reaches its
// handlers and folder views through COM. A thread already in another apartment keeps it.
class ComForCall {
 public:
  ComForCall()
      : initialised_(SUCCEEDED(
            ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ~ComForCall() {
    if (initialised_) ::CoUninitialize();
  }
  ComForCall(const ComForCall&) = delete;
  ComForCall& operator=(const ComForCall&) = delete;

 private:
  bool initialised_;
};

struct ItemListFree {
  void operator()(ITEMIDLIST* list) const { ::ILFree(list); }
};

OpenOutcome refused(const std::string& verb, const std::string& target, const std::string& why) {
  return OpenOutcome::failure(verb + " " + target + ": " + why);
}

// The wide form of an existing absolute path, normalized, without trailing separator.
Result<std::wstring, std::string> existing_absolute_path(const std::string& path) {
  using Outcome = Result<std::wstring, std::string>;
  if (!windows_path::is_absolute(path)) return Outcome::failure("Not an absolute path: " + path);
  auto wide =
      platform::to_wide(windows_path::without_trailing_separators(windows_path::normalize(path)));
  if (!wide || ::GetFileAttributesW(wide.value().c_str()) == INVALID_FILE_ATTRIBUTES) {
    return Outcome::failure("No such file: " + path);
  }
  return Outcome::success(std::move(wide.value()));
}

class ShellOpener final : public SystemOpener {
 public:
  explicit ShellOpener(ShellCalls calls) : calls_(std::move(calls)) {}

  OpenOutcome open_url(const std::string& url) override {
    // Only a URL goes this way; a leading "-" would read as an option to whatever handles it.
    if (url.empty() || url.front() == '-') {
      return refused("Cannot open", url, "not a URL or absolute path");
    }
    auto wide = platform::to_wide(url);
    if (!wide) return refused("Cannot open", url, wide.error().description);
    return execute(url, wide.value());
  }

  OpenOutcome open_path(const std::string& path) override {
    auto wide = existing_absolute_path(path);
    if (!wide) return OpenOutcome::failure(wide.error());
    return execute(path, wide.value());
  }

  OpenOutcome reveal_item_in_dir(const std::string& path) override {
    auto wide = existing_absolute_path(path);
    if (!wide) return OpenOutcome::failure(wide.error());
    const ComForCall com;
    const std::unique_ptr<ITEMIDLIST, ItemListFree> item(::ILCreateFromPathW(wide.value().c_str()));
    if (item == nullptr) return refused("Cannot reveal", path, "the shell cannot name this item");
    // The item's own list with no children opens its parent folder with the item selected.
    const HRESULT result = calls_.open_folder_and_select(item.get(), 0, nullptr, 0);
    if (FAILED(result)) {
      return refused("Cannot reveal", path, platform::system_message(static_cast<int>(result)));
    }
    return OpenOutcome::success({});
  }

 private:
  OpenOutcome execute(const std::string& target, const std::wstring& file) {
    const ComForCall com;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No message boxes from the shell, and no return before the request has been handed over.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!calls_.execute(&info)) {
      return refused("Cannot open", target,
                     platform::system_message(static_cast<int>(::GetLastError())));
    }
    return OpenOutcome::success({});
  }

  ShellCalls calls_;
};

}  // namespace

ShellCalls system_shell_calls() {
  return {[](SHELLEXECUTEINFOW* info) { return ::ShellExecuteExW(info); },
          [](PCIDLIST_ABSOLUTE folder, UINT count, PCUITEMID_CHILD_ARRAY items, DWORD flags) {
            return ::SHOpenFolderAndSelectItems(folder, count, items, flags);
          }};
}

std::shared_ptr<SystemOpener> shell_opener(ShellCalls calls) {
  return std::make_shared<ShellOpener>(std::move(calls));
}

std::shared_ptr<SystemOpener> system_opener() { return shell_opener(system_shell_calls()); }

}  // namespace orvexa::host
