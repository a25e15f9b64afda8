/*
 * Resolves two WebView2 entry points at run time from a DLL beside the executable, then uses one
 * of them to ask which runtime is installed. Loading has to succeed first, because the version
 * query calls through the pointers it returns. Each step that fails ends in a readable reason
 * handed back to the caller.
 */
#include "host/win/webview2_loader.h"

#include "host/win/co_task_text.h"
#include "host/win/hresult_text.h"
#include "platform/executable_directory.h"
#include "platform/system_message.h"
#include "platform/wide_text_win.h"

namespace orvexa::host::win {

namespace {

template <class Call>
Call entry_point(HMODULE module, const char* name) {
  // A missing export stays null through both casts, so callers test the result. Nothing checks
  // that Call matches the export's real signature.
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

Result<WebView2Loader, std::string> load_webview2_loader() {
  using LoaderResult = Result<WebView2Loader, std::string>;
  auto folder = platform::executable_directory();
  if (!folder) return LoaderResult::failure("cannot find the program's folder: " + folder.error().description);
  const std::string path = folder.value() + "\\WebView2Loader.dll";
  auto wide = platform::to_wide(path);
  if (!wide) return LoaderResult::failure("the program's folder is not valid UTF-8");
  // With an absolute path, this flag makes Windows look for the DLL's own dependencies in its
  // folder first.
  HMODULE module = LoadLibraryExW(wide.value().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    // Read before the message is built, since later system calls may overwrite the thread's last
    // error.
    const int code = static_cast<int>(GetLastError());
    return LoaderResult::failure("cannot load " + path + ": " + platform::system_message(code) +
                                 " (os error " + std::to_string(code) + ")");
  }
  WebView2Loader loader{
      .create_environment =
          entry_point<CreateEnvironmentCall>(module, "CreateCoreWebView2EnvironmentWithOptions"),
      .available_version =
          entry_point<AvailableVersionCall>(module, "GetAvailableCoreWebView2BrowserVersionString")};
  if (loader.create_environment == nullptr) {
    return LoaderResult::failure(path + " has no CreateCoreWebView2EnvironmentWithOptions");
  }
  if (loader.available_version == nullptr) {
    return LoaderResult::failure(path + " has no GetAvailableCoreWebView2BrowserVersionString");
  }
  // Both pointers are non-null here, so callers can use them unchecked.
  return LoaderResult::success(loader);
}

Result<RuntimeVersion, std::string> installed_runtime_version(const WebView2Loader& loader) {
  using VersionResult = Result<RuntimeVersion, std::string>;
  CoTaskText version;
  // No browser folder: the runtime installed on the system, as the environment will use it.
  const HRESULT result = loader.available_version(nullptr, version.put());
  if (FAILED(result)) {
    return VersionResult::failure("no Microsoft Edge WebView2 Runtime is installed: " +
                                  hresult_text(result));
  }
  // A successful call that yields no text also counts as a missing runtime.
  if (version.utf8().empty()) {
    return VersionResult::failure("no Microsoft Edge WebView2 Runtime is installed");
  }
  return VersionResult::success(RuntimeVersion{version.utf8()});
}

}  // namespace orvexa::host::win
