#include "environment.h"

#include <algorithm>
#include <set>

#include "controller.h"
#include "controller_options.h"
#include "event_args.h"
#include "event_log.h"
#include "held_folder.h"
#include "parent_watch.h"
#include "scenario.h"
#include "ui_queue.h"
#include "web_resources.h"
#include "webview.h"

namespace orvexa::runtime_sim {

namespace {

std::set<std::wstring>& folders_in_use() {
  static auto* folders = new std::set<std::wstring>;
  return *folders;
}

// A controller is ready a little after it is asked for, as the runtime's never is at once.
constexpr unsigned controller_delay_ms = 30;
// With the parent closing meanwhile, long enough for WM_CLOSE to be handled first.
constexpr unsigned controller_delay_while_closing_ms = 300;
// How long a failed browser process takes to be gone when the program keeps its web views.
constexpr int browser_exit_at_latest_ms = 1500;

// Each environment starts a browser process of its own, with an id of its own.
UINT32 next_browser_process_id() {
  static UINT32 next = 4242;
  return next++;
}

// How long a browser process whose web views were all closed takes to shut down.
constexpr unsigned normal_shutdown_ms = 300;
// How long after its creation an environment that joined an exiting browser hears of its exit.
constexpr unsigned previous_browser_exit_ms = 150;

std::vector<Environment*>& environments() {
  static auto* all = new std::vector<Environment*>;
  return *all;
}

}  // namespace

std::vector<Environment*> live_environments() {
  return {environments().rbegin(), environments().rend()};
}

bool folder_in_use(const std::wstring& folder) { return folders_in_use().contains(folder); }

// An older runtime (before 1.0.3296, where ControllerOptions3 came) answers no interface past
// ICoreWebView2Environment5 here; a current one up to ICoreWebView2Environment10.
std::initializer_list<IID> environment_interfaces() {
  static const std::initializer_list<IID> older = {
      IID_ICoreWebView2Environment, IID_ICoreWebView2Environment2, IID_ICoreWebView2Environment3,
      IID_ICoreWebView2Environment4, IID_ICoreWebView2Environment5};
  static const std::initializer_list<IID> current = {
      IID_ICoreWebView2Environment,  IID_ICoreWebView2Environment2, IID_ICoreWebView2Environment3,
      IID_ICoreWebView2Environment4, IID_ICoreWebView2Environment5, IID_ICoreWebView2Environment6,
      IID_ICoreWebView2Environment7, IID_ICoreWebView2Environment8, IID_ICoreWebView2Environment9,
      IID_ICoreWebView2Environment10};
  return scenario().runtime_without_controller_options ? older : current;
}

Environment::Environment(std::wstring user_data_folder)
    : ComObject(environment_interfaces()),
      folder_(std::move(user_data_folder)),
      browser_process_id_(next_browser_process_id()),
      variable_background_(background_from_environment_variable()) {
  environments().push_back(this);
  if (scenario().previous_browser_exits) tell_previous_browser_exit();
}

// The sample in the BrowserProcessExited reference: an environment can hear of the exit of a
// browser process other than the one its newest web view is bound to (one that was still
// ending as this instance started, here), and tells them apart by BrowserProcessId.
void Environment::tell_previous_browser_exit() {
  Ref<Environment> self(this);
  run_later([self] { self->raise_browser_exited(true, self->browser_process_id_ + 1000); },
            previous_browser_exit_ms);
}

Environment::~Environment() {
  std::erase(environments(), this);
  log_event("environment_released", {});
}

HRESULT Environment::CreateCoreWebView2Controller(
    HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  return create_controller(parent, std::nullopt, handler);
}

HRESULT Environment::CreateCoreWebView2ControllerOptions(ICoreWebView2ControllerOptions** value) {
  if (value == nullptr) return E_POINTER;
  auto options = make<ControllerOptions>();
  options->AddRef();
  *value = options.get();
  return S_OK;
}

HRESULT Environment::CreateCoreWebView2ControllerWithOptions(
    HWND parent, ICoreWebView2ControllerOptions* options,
    ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  if (options == nullptr) return E_INVALIDARG;
  // Only options this runtime made itself.
  const auto background = static_cast<ControllerOptions*>(options)->background;
  nlohmann::json fields = nlohmann::json::object();
  if (background) fields["argb"] = {background->A, background->R, background->G, background->B};
  log_event("controller_options", fields);
  return create_controller(parent, background, handler);
}

HRESULT Environment::CreateCoreWebView2CompositionControllerWithOptions(
    HWND, ICoreWebView2ControllerOptions*,
    ICoreWebView2CreateCoreWebView2CompositionControllerCompletedHandler*) {
  return E_NOTIMPL;
}
HRESULT Environment::CreatePrintSettings(ICoreWebView2PrintSettings**) { return E_NOTIMPL; }
HRESULT Environment::get_UserDataFolder(LPWSTR* value) { return hand_out_text(folder_, value); }
HRESULT Environment::GetProcessInfos(ICoreWebView2ProcessInfoCollection**) { return E_NOTIMPL; }
HRESULT Environment::CreateContextMenuItem(LPCWSTR, IStream*, COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND,
                                           ICoreWebView2ContextMenuItem**) {
  return E_NOTIMPL;
}

HRESULT Environment::create_controller(HWND parent, std::optional<COREWEBVIEW2_COLOR> options_background,
                                       ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  if (handler == nullptr) return E_POINTER;
  if (!IsWindow(parent)) {
    log_event("controller_requested", {{"parent_alive", false}});
    return E_INVALIDARG;
  }
  static int attempts = 0;
  const int attempt = ++attempts;
  log_event("controller_requested", {{"parent_alive", true}, {"attempt", attempt}});

  HRESULT outcome = S_OK;
  if (browser_gone_) {
    outcome = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  } else if (scenario().held_folder_fails_controller && folder_held_by_another_instance(folder_)) {
    outcome = scenario().held_folder_result;
  } else if (attempt <= scenario().controller_failures) {
    outcome = E_FAIL;
  }
  unsigned delay = controller_delay_ms;
  if (scenario().close_during_controller) {
    PostMessageW(parent, WM_CLOSE, 0, 0);
    log_event("posted_close", {{"while", "controller"}});
    delay = controller_delay_while_closing_ms;
  }

  struct Creation {
    Ref<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> handler;
    bool done = false;
    std::function<void()> stop_watching;
  };
  auto creation = std::make_shared<Creation>();
  creation->handler = Ref(handler);
  // The reference: E_ABORT when the parent is destroyed before creation is finished.
  creation->stop_watching = on_parent_destroyed(parent, [creation] {
    if (creation->done) return;
    creation->done = true;
    log_event("controller_completion", {{"result", hresult_text(E_ABORT)}, {"attempt", -1}});
    creation->handler->Invoke(E_ABORT, nullptr);
    log_event("controller_completion_returned", {{"result", hresult_text(E_ABORT)}});
  });
  Ref<Environment> self(this);
  // The reference: the variable, when set, overrides the options' colour and becomes the
  // controller's first DefaultBackgroundColor; without either it is white.
  std::string from = "default";
  COREWEBVIEW2_COLOR first_background{255, 255, 255, 255};
  if (variable_background_) {
    from = "environment-variable";
    first_background = *variable_background_;
  } else if (options_background) {
    from = "options";
    first_background = *options_background;
  }
  run_later(
      [self, creation, parent, outcome, attempt, from, first_background] {
        if (creation->done) {
          log_event("controller_completion_dropped", {{"attempt", attempt}});
          return;
        }
        creation->done = true;
        creation->stop_watching();
        log_event("controller_completion",
                  {{"result", hresult_text(outcome)}, {"attempt", attempt}});
        if (FAILED(outcome)) {
          creation->handler->Invoke(outcome, nullptr);
        } else {
          auto controller = make<Controller>(self.get(), parent, first_background);
          log_event("first_background",
                    {{"argb", {first_background.A, first_background.R, first_background.G,
                               first_background.B}},
                     {"from", from}});
          creation->handler->Invoke(S_OK, controller.get());
        }
        log_event("controller_completion_returned", {{"result", hresult_text(outcome)}});
      },
      delay);
  return S_OK;
}

HRESULT Environment::CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason,
                                               LPCWSTR headers,
                                               ICoreWebView2WebResourceResponse** response) {
  if (response == nullptr) return E_POINTER;
  *response = new WebResourceResponse(content, status, reason != nullptr ? reason : L"",
                                      parse_header_lines(headers != nullptr ? headers : L""));
  return S_OK;
}

HRESULT Environment::get_BrowserVersionString(LPWSTR* version) {
  return hand_out_text(runtime_version, version);
}

HRESULT Environment::CreateWebResourceRequest(LPCWSTR uri, LPCWSTR method, IStream* content,
                                              LPCWSTR headers,
                                              ICoreWebView2WebResourceRequest** value) {
  if (value == nullptr) return E_POINTER;
  if (uri == nullptr || method == nullptr) return E_INVALIDARG;
  auto request = make<WebResourceRequest>(uri);
  request->method = method;
  request->content = Ref<IStream>(content);
  request->headers->headers = parse_header_lines(headers != nullptr ? headers : L"");
  *value = request.get();
  request->AddRef();
  return S_OK;
}

HRESULT Environment::CreateCoreWebView2CompositionController(
    HWND, ICoreWebView2CreateCoreWebView2CompositionControllerCompletedHandler*) {
  return E_NOTIMPL;
}
HRESULT Environment::CreateCoreWebView2PointerInfo(ICoreWebView2PointerInfo**) { return E_NOTIMPL; }
HRESULT Environment::GetAutomationProviderForWindow(HWND, IUnknown**) { return E_NOTIMPL; }

void Environment::raise_on_all(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  const auto now = webviews;
  for (WebView* webview : now) {
    if (!webview->closed()) webview->raise_process_failed(kind);
  }
}

// The reference does not order ProcessFailed and BrowserProcessExited: by default the failure
// comes first and the exit once the web views are let go; `exit_first` tells the exit first
// (every process already gone and the folder released) and the failure after it.
void Environment::fail_browser_process(bool exit_first) {
  if (browser_gone_) return;
  browser_gone_ = true;
  if (exit_first) {
    for (WebView* webview : webviews) webview->lose_browser_process();
    raise_browser_exited(false, browser_process_id_);
    Ref<Environment> self(this);
    run_later([self] { self->raise_on_all(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED); },
              200);
    return;
  }
  folders_in_use().insert(folder_);
  raise_on_all(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
  for (WebView* webview : webviews) webview->lose_browser_process();
  exit_when_released(0);
}

// The reference: the browser process also exits normally "when all associated WebViews are
// closed", and the event comes once it has released the user data folder.
void Environment::webview_closed() {
  const bool open = std::ranges::any_of(webviews, [](const WebView* webview) { return !webview->closed(); });
  if (open || browser_gone_) return;
  browser_gone_ = true;
  folders_in_use().insert(folder_);
  Ref<Environment> self(this);
  run_later(
      [self] {
        self->raise_browser_exited(true, self->browser_process_id_,
                                   COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND_NORMAL);
      },
      normal_shutdown_ms);
}

// The reference: BrowserProcessExited comes after the browser process and the processes it
// started have ended and released the user data folder.
void Environment::exit_when_released(int waited_ms) {
  bool released = true;
  for (WebView* webview : webviews) released = released && webview->closed();
  if (!released && waited_ms < browser_exit_at_latest_ms) {
    Ref<Environment> self(this);
    run_later([self, waited_ms] { self->exit_when_released(waited_ms + 100); }, 100);
    return;
  }
  Ref<Environment> self(this);
  run_later([self, released] { self->raise_browser_exited(released, self->browser_process_id_); },
            200);
}

void Environment::raise_browser_exited(bool web_views_released, UINT32 process_id,
                                       COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND kind) {
  if (process_id == browser_process_id_) folders_in_use().erase(folder_);
  log_event("browser_process_exited",
            {{"web_views_released", web_views_released},
             {"process_id", process_id},
             {"normal", kind == COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND_NORMAL}});
  auto arguments = make<BrowserProcessExitedArgs>(process_id, kind);
  browser_process_exited_.raise(static_cast<ICoreWebView2Environment*>(this),
                                static_cast<ICoreWebView2BrowserProcessExitedEventArgs*>(arguments.get()));
}

}  // namespace orvexa::runtime_sim
