// The loader's entry points, as WebView2.h declares them, over the simulated runtime.
#include <WebView2.h>

#include <cwchar>
#include <sstream>
#include <vector>

#include "commands.h"
#include "environment.h"
#include "event_log.h"
#include "held_folder.h"
#include "scenario.h"
#include "ui_queue.h"

using namespace orvexa::runtime_sim;

namespace {

// The reference: without an installed runtime, the version query and environment creation
// both fail with HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
const HRESULT no_runtime = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// An environment is ready a little after it is asked for; with the window closing meanwhile,
// long enough for WM_CLOSE to be handled first.
constexpr unsigned environment_delay_ms = 20;
constexpr unsigned environment_delay_while_closing_ms = 300;

// Without a folder of its own the runtime keeps its data beside the program.
std::wstring default_user_data_folder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path) + L".WebView2";
}

BOOL CALLBACK close_top_level(HWND window, LPARAM) {
  if (IsWindowVisible(window)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

std::vector<int> version_parts(const wchar_t* version) {
  std::vector<int> parts;
  std::wistringstream text(version);
  std::wstring part;
  while (std::getline(text, part, L'.')) parts.push_back(std::stoi(part));
  return parts;
}

}  // namespace

STDAPI GetAvailableCoreWebView2BrowserVersionString(PCWSTR, LPWSTR* version) {
  if (version == nullptr) return E_POINTER;
  if (scenario().no_runtime) {
    *version = nullptr;
    log_event("version_asked", {{"result", hresult_text(no_runtime)}});
    return no_runtime;
  }
  log_event("version_asked", {{"result", hresult_text(S_OK)}});
  return hand_out_text(runtime_version, version);
}

STDAPI GetAvailableCoreWebView2BrowserVersionStringWithOptions(PCWSTR folder,
                                                               ICoreWebView2EnvironmentOptions*,
                                                               LPWSTR* version) {
  return GetAvailableCoreWebView2BrowserVersionString(folder, version);
}

// The language the options ask for, as the runtime reads it ("" without options).
static std::string options_language(ICoreWebView2EnvironmentOptions* options) {
  LPWSTR language = nullptr;
  if (options == nullptr || FAILED(options->get_Language(&language)) || language == nullptr) {
    return {};
  }
  const std::string text = utf8(language);
  CoTaskMemFree(language);
  return text;
}

STDAPI CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR, PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  if (handler == nullptr) return E_POINTER;
  const std::wstring folder = user_data_folder != nullptr && *user_data_folder != L'\0'
                                  ? std::wstring(user_data_folder)
                                  : default_user_data_folder();
  if (scenario().no_runtime) {
    log_event("environment_requested", {{"result", hresult_text(no_runtime)}});
    return no_runtime;
  }
  start_ui_queue();
  on_command(run_command);
  log_event("environment_requested", {{"folder", utf8(folder)},
                                      {"language", options_language(options)},
                                      {"result", hresult_text(S_OK)}});
  if (folder_in_use(folder)) {
    log_event("violation", {{"what",
                             "a new environment on a folder whose browser process has "
                             "not yet exited"}});
  }
  unsigned delay = environment_delay_ms;
  if (scenario().close_during_environment) {
    EnumThreadWindows(GetCurrentThreadId(), close_top_level, 0);
    log_event("posted_close", {{"while", "environment"}});
    delay = environment_delay_while_closing_ms;
  }
  Ref completed(handler);
  // The WebView2Feedback tracker: a program started while its previous instance's browser
  // processes still hold the folder gets ERROR_INVALID_STATE or ERROR_BUSY for a few seconds.
  if (!scenario().held_folder_fails_controller && folder_held_by_another_instance(folder)) {
    const HRESULT held = scenario().held_folder_result;
    run_later(
        [completed, held] {
          log_event("environment_completion", {{"result", hresult_text(held)}});
          completed->Invoke(held, nullptr);
          log_event("environment_completion_returned", {});
        },
        delay);
    return S_OK;
  }
  run_later(
      [completed, folder] {
        auto environment = make<Environment>(folder);
        log_event("environment_completion",
                  {{"result", hresult_text(S_OK)},
                   {"browser_process_id", environment->browser_process_id()}});
        completed->Invoke(S_OK, environment.get());
        log_event("environment_completion_returned", {});
      },
      delay);
  return S_OK;
}

STDAPI CreateCoreWebView2Environment(
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  return CreateCoreWebView2EnvironmentWithOptions(nullptr, nullptr, nullptr, handler);
}

STDAPI CompareBrowserVersions(PCWSTR first, PCWSTR second, int* result) {
  if (first == nullptr || second == nullptr || result == nullptr) return E_INVALIDARG;
  try {
    const auto a = version_parts(first);
    const auto b = version_parts(second);
    *result = a < b ? -1 : (b < a ? 1 : 0);
    return S_OK;
  } catch (...) {
    return E_INVALIDARG;
  }
}
