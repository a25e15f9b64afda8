#include "host/win/webview2_loader.h"

#include "platform/executable_directory.h"
#include "platform/system_message.h"
#include "platform/wide_text_win.h"

namespace orvexa::host::win {

Result<CreateEnvironmentCall, std::string> load_webview2_loader() {
  using LoaderResult = Result<CreateEnvironmentCall, std::string>;
  auto folder = platform::executable_directory();
  if (!folder) return LoaderResult::failure("cannot find the program's folder: " + folder.error().description);
  const std::string path = folder.value() + "\\WebView2Loader.dll";
  auto wide = platform::to_wide(path);
  if (!wide) return LoaderResult::failure("the program's folder is not valid UTF-8");
  HMODULE loader = LoadLibraryExW(wide.value().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (loader == nullptr) {
    const int code = static_cast<int>(GetLastError());
    return LoaderResult::failure("cannot load " + path + ": " + platform::system_message(code) +
                                 " (os error " + std::to_string(code) + ")");
  }
  auto* found = GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions");
  if (found == nullptr) {
    return LoaderResult::failure(path + " has no CreateCoreWebView2EnvironmentWithOptions");
  }
  return LoaderResult::success(
      reinterpret_cast<CreateEnvironmentCall>(reinterpret_cast<void*>(found)));
}

}  // namespace orvexa::host::win
