// The real orvexa.exe under Wine with a simulated WebView2 runtime beside it, in place of the
// loader (runtime_sim/): its environment, controller and web view behave as Microsoft's WebView2
// reference documents them, log what the program does to them, and act on a test's commands.
// Each scenario names the documented runtime behaviour it stands for.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "content_digest.h"
#include "platform/system_message.h"
#include "program_run_win.h"
#include "runtime_log_win.h"

namespace orvexa::testing {
namespace {

using nlohmann::json;
using runtime_sim::content_digest;

constexpr const char* app_origin = "http://orvexa.localhost";
constexpr COLORREF light_panel = RGB(0xf6, 0xf6, 0xf6);
constexpr COLORREF dark_panel = RGB(0x2f, 0x2f, 0x2f);
constexpr int move_focus_programmatic = 0;  // COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC
constexpr int render_process_unresponsive = 2;
// The suite runs on Wine's English Windows: the program speaks English.
const std::wstring budget_message =
    L"The page cannot be shown: the web engine stopped unexpectedly several times. Close the "
    L"window and open Orvexa again.";

std::wstring program_path() { return wine_path(ORVEXA_RUNTIME_SIM_DIR) + L"\\orvexa.exe"; }

std::string read_file(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The built page's file for a path on the origin.
std::string dist_file(std::string path) {
  if (path.empty() || path == "/") path = "/index.html";
  std::wstring wide_path = wine_path(ORVEXA_DIST_DIR);
  for (char c : path) wide_path += c == '/' ? L'\\' : wchar_t(c);
  return read_file(wide_path);
}

bool on_origin(const std::string& uri) {
  return uri.starts_with(app_origin) && (uri.size() == std::string_view(app_origin).size() ||
                                         uri[std::string_view(app_origin).size()] == '/');
}

std::string header(const Event& response, std::string name) {
  std::ranges::transform(name, name.begin(), ::tolower);
  for (const auto& [key, value] : response.at("headers").items()) {
    std::string lower = key;
    std::ranges::transform(lower, lower.begin(), ::tolower);
    if (lower == name) return value.get<std::string>();
  }
  return {};
}

std::string expected_type(const std::string& path) {
  if (path.ends_with(".js")) return "text/javascript";
  if (path.ends_with(".css")) return "text/css";
  if (path.ends_with(".svg")) return "image/svg+xml";
  return "text/html";
}

// Waits for a shown static control of `window` reading `text`.
bool wait_for_label(HWND window, const std::wstring& text) {
  const ULONGLONG deadline = GetTickCount64() + 10000;
  do {
    for (HWND label : child_windows(window, L"Static")) {
      if (IsWindowVisible(label) && window_text(label) == text) return true;
    }
    Sleep(25);
  } while (GetTickCount64() < deadline);
  return false;
}

// One run of orvexa.exe with the simulated runtime following `scenario`.
class SimulatedRun {
 public:
  explicit SimulatedRun(const std::wstring& scenario,
                        StandardHandles handles = StandardHandles::pipes,
                        std::vector<std::pair<std::wstring, std::wstring>> environment = {})
      : program_(program_path(), L"orvexa", with_log(scenario, std::move(environment)), handles) {}

  RuntimeLog& log() { return log_; }
  ProgramRun& program() { return program_; }
  DWORD id() const { return program_.process_id(); }
  HWND window(DWORD timeout_ms = 20000) {
    if (window_ == nullptr) window_ = wait_for_window(id(), L"OrvexaMainWindow", timeout_ms);
    return window_;
  }
  void command(const std::string& text) {
    EXPECT_TRUE(send_runtime_command(id(), text)) << "the runtime took no command " << text;
  }
  // Closes the window as its title bar's button does and waits for the program to end.
  bool close() {
    PostMessageW(window(), WM_CLOSE, 0, 0);
    return program_.wait_for_exit(20000);
  }

 private:
  std::vector<std::pair<std::wstring, std::wstring>> with_log(
      const std::wstring& scenario, std::vector<std::pair<std::wstring, std::wstring>> more) {
    more.emplace_back(L"ORVEXA_RUNTIME_SIM_SCENARIO", scenario);
    more.emplace_back(L"ORVEXA_RUNTIME_SIM_LOG", log_.path());
    return more;
  }

  RuntimeLog log_;
  ProgramRun program_;
  HWND window_ = nullptr;
};

// Waits for the page's request of `uri` to be answered, by a command round trip through the
// runtime's queue: every event the program caused before it is in the log by then.
std::optional<Event> fetched(SimulatedRun& run, const std::string& uri) {
  run.command("fetch " + uri);
  return run.log().wait_for("response", 1, [&](const Event& e) { return e["uri"] == uri; });
}

void expect_ordinary_end(ProgramRun& program) {
  EXPECT_EQ(program.exit_code(), 0u) << std::hex << program.exit_code();
  EXPECT_EQ(program.standard_error(), "");
  EXPECT_EQ(program.left_running(), 0u);
}

// A failure the user was told about in the box: the report on standard error and an ordinary
// failing status (1), not the fail-fast stop's exception status, which Windows records as a
// crash (and hands to a registered debugger).
void expect_told_failure_stop(ProgramRun& program, const std::string& reason) {
  ASSERT_TRUE(program.wait_for_exit(20000)) << "still running after the message box";
  const std::string error = program.standard_error();
  EXPECT_NE(error.find(reason), std::string::npos) << error;
  EXPECT_EQ(error.find("Failed to setup app: "), error.rfind("Failed to setup app: ")) << error;
  EXPECT_EQ(program.exit_code(), 1u) << std::hex << program.exit_code();
  EXPECT_EQ(program.left_running(), 0u);
}

// The colour the screen shows at the centre of the window's client area, read until it is
// `expected` or a few seconds have passed (the program paints on its own thread).
COLORREF client_pixel(HWND window, COLORREF expected) {
  // At the screen's left edge, clear of the centred windows other suites may show meanwhile.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(window, &client);
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(window, &centre);
  COLORREF pixel = CLR_INVALID;
  const ULONGLONG deadline = GetTickCount64() + 3000;
  do {
    if (GetAncestor(WindowFromPoint(centre), GA_ROOT) != window) {
      SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    Sleep(50);
    HDC screen = GetDC(nullptr);
    pixel = GetPixel(screen, centre.x, centre.y);
    ReleaseDC(nullptr, screen);
  } while (pixel != expected && GetTickCount64() < deadline);
  return pixel;
}

// ---------------------------------------------------------------------------------------------
// One window's life, from start to close, in one run; the tests follow it in order.
class OneWindowLife : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = std::make_unique<SimulatedRun>(L"");
    // The page's first call answered: everything before it has happened.
    reply_ = run_->log().wait_for("reply");
  }
  static void TearDownTestSuite() { run_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(run_->program().started());
    ASSERT_NE(run_->window(), nullptr) << "no window";
    ASSERT_TRUE(reply_) << "the page's call was never answered\n" << run_->log().text();
  }

  static std::unique_ptr<SimulatedRun> run_;
  static std::optional<Event> reply_;
};

std::unique_ptr<SimulatedRun> OneWindowLife::run_;
std::optional<Event> OneWindowLife::reply_;

// Runtime behaviour: environment and controller completions arrive later, on the UI thread;
// scripts added on document creation apply from the next navigation; settings read back.
TEST_F(OneWindowLife, SetsTheWebViewUpBeforeItsFirstNavigation) {
  const RuntimeLog& log = run_->log();
  const std::size_t version = log.index_of("version_asked");
  const std::size_t environment = log.index_of("environment_completion");
  const std::size_t controller = log.index_of(
      "controller_completion", [](const Event& e) { return e["result"] == "0x00000000"; });
  const std::size_t navigate = log.index_of("navigate");
  ASSERT_NE(navigate, std::string::npos) << log.text();
  EXPECT_LT(version, log.index_of("environment_requested")) << "the runtime is asked for first";
  EXPECT_LT(environment, controller);
  EXPECT_LT(controller, navigate);
  EXPECT_EQ(log.named("navigate").front()["uri"].get<std::string>().rfind(app_origin, 0), 0u);

  const auto scripts = log.named("script_added");
  ASSERT_FALSE(scripts.empty());
  EXPECT_TRUE(scripts.front()["has_secret"]) << "the bridge comes first";
  EXPECT_LT(log.index_of("script_added", [&](const Event& e) { return e == scripts.back(); }),
            navigate);

  const auto background = log.named("background");
  ASSERT_FALSE(background.empty()) << "put_DefaultBackgroundColor never called";
  EXPECT_EQ(background.front()["argb"], json({255, 0xf6, 0xf6, 0xf6}));
  EXPECT_TRUE(background.front()["before_navigation"]);

  const json settings = log.named("navigate").front()["settings"];
  const std::pair<const char*, bool> expected[] = {
      {"AreBrowserAcceleratorKeysEnabled", false},
      {"IsPinchZoomEnabled", false},
      {"IsSwipeNavigationEnabled", false},
      {"IsStatusBarEnabled", false},
      {"IsZoomControlEnabled", false},
      {"AreDevToolsEnabled", false},
      {"AreDefaultContextMenusEnabled", true},
      {"IsScriptEnabled", true},
      {"IsWebMessageEnabled", true},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(settings[name], value) << name;

  // Focus goes into the page once the controller is there.
  const std::size_t focus = log.index_of(
      "move_focus", [](const Event& e) { return e["reason"] == move_focus_programmatic; });
  EXPECT_NE(focus, std::string::npos) << "no MoveFocus(PROGRAMMATIC)";
  EXPECT_GT(focus, controller);

  RECT client{};
  GetClientRect(run_->window(), &client);
  const auto bounds = log.named("bounds");
  ASSERT_FALSE(bounds.empty());
  EXPECT_EQ(bounds.back()["rect"], json({0, 0, client.right, client.bottom}));
}

// Runtime behaviour: WebResourceRequested for the document and each file it names, matched
// against the filters; the response streams are read later, on another thread.
TEST_F(OneWindowLife, ServesTheDocumentAndEveryFileItNamesWithTheirExactBytesAndTypes) {
  const auto responses = run_->log().named("response");
  const std::string document = run_->log().named("navigate").front()["uri"];
  std::vector<std::string> expected_paths = {document.substr(std::string_view(app_origin).size())};
  const std::string index = dist_file("/");
  static const std::regex named_file(R"re(\b(?:src|href)="(/[^"]*)")re");
  for (auto match = std::sregex_iterator(index.begin(), index.end(), named_file);
       match != std::sregex_iterator(); ++match) {
    expected_paths.push_back((*match)[1].str());
  }
  ASSERT_GE(expected_paths.size(), 3u) << "the built page names its script and style";
  for (const std::string& path : expected_paths) {
    SCOPED_TRACE(path);
    const auto found = std::ranges::find_if(
        responses, [&](const Event& e) { return e["uri"] == std::string(app_origin) + path; });
    ASSERT_NE(found, responses.end()) << "never answered";
    const std::string bytes = dist_file(path);
    ASSERT_FALSE(bytes.empty()) << "no such file in dist/";
    EXPECT_EQ((*found)["status"], 200);
    EXPECT_EQ((*found)["length"], bytes.size());
    EXPECT_EQ((*found)["digest"], content_digest(bytes));
    EXPECT_TRUE(header(*found, "Content-Type").starts_with(expected_type(path)))
        << header(*found, "Content-Type");
  }
  EXPECT_FALSE(run_->log().named("document_loaded").empty());
}

// Runtime behaviour: a request matching a filter and left without a response goes to the
// network; *.localhost resolves to this machine.
TEST_F(OneWindowLife, AnswersEveryRequestOnItsOriginUnknownPathsWithTheStartPage) {
  const std::string unknown = std::string(app_origin) + "/no/such/file.txt";
  const auto answer = fetched(*run_, unknown);
  ASSERT_TRUE(answer) << run_->log().text();
  EXPECT_EQ((*answer)["status"], 200);
  EXPECT_EQ((*answer)["digest"], content_digest(dist_file("/")));
  for (const Event& network : run_->log().named("network")) {
    EXPECT_FALSE(on_origin(network["uri"])) << network.dump();
  }
}

// Runtime behaviour: WebMessageReceived carries the page's JSON and its source; the host's
// PostWebMessageAsJson reaches the page.
TEST_F(OneWindowLife, AnswersTheGetNetworkInterfacesCallAsOrvexaQueryDoes) {
  ProgramRun query(wine_path(ORVEXA_BIN_DIR) + L"\\orvexa-query.exe", L"orvexa-query", {});
  ASSERT_TRUE(query.wait_for_exit(60000));
  const json expected = json::parse(query.standard_output(), nullptr, false);
  ASSERT_FALSE(expected.is_discarded()) << query.standard_output();

  const auto replies = run_->log().named("reply");
  ASSERT_EQ(replies.size(), 1u) << "one call, one reply";
  const json reply = json::parse(replies.front()["json"].get<std::string>());
  EXPECT_EQ(reply["id"], 1);
  EXPECT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["value"], expected);
}

// The window paints the panel's colour itself: the simulated web view paints nothing, as the
// real one paints nothing before its first frame.
TEST_F(OneWindowLife, PaintsItsClientAreaInThePanelColour) {
  const COLORREF pixel = client_pixel(run_->window(), light_panel);
  EXPECT_EQ(pixel, light_panel) << std::hex << pixel;
}

// Runtime behaviour: ContextMenuRequested offers the runtime's own items, named as the reference
// lists them; Handled = TRUE shows no menu; the handler edits the collection in place.
TEST_F(OneWindowLife, OffersOnlyCopyAndOnlyOnSelectedText) {
  struct Case {
    const char* command;
    bool selection;
    bool shown;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"context-menu", false, false, {}},
      {"context-menu-on-selection 192.168.1.20", true, true, {"copy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::size_t before = run_->log().named("context_menu").size();
    run_->command(c.command);
    const auto menu = run_->log().wait_for("context_menu", before + 1);
    ASSERT_TRUE(menu);
    EXPECT_EQ((*menu)["selection"], c.selection);
    EXPECT_EQ((*menu)["shown"], c.shown) << menu->dump();
    if (c.shown) {
      EXPECT_EQ((*menu)["items"], json(c.items));
    }
  }
}

// Runtime behaviour: the app tells the controller of parent moves
// (NotifyParentWindowPositionChanged) and hides it (IsVisible) while minimized.
TEST_F(OneWindowLife, HidesTheWebViewWhileMinimizedAndFollowsMoves) {
  const HWND window = run_->window();
  const std::size_t hidden_before = run_->log().named("visible").size();
  ShowWindowAsync(window, SW_MINIMIZE);
  const auto hidden = run_->log().wait_for("visible", hidden_before + 1);
  ASSERT_TRUE(hidden) << "no put_IsVisible on minimize";
  EXPECT_EQ((*hidden)["value"], false);
  ShowWindowAsync(window, SW_RESTORE);
  const auto shown = run_->log().wait_for("visible", hidden_before + 2);
  ASSERT_TRUE(shown) << "no put_IsVisible on restore";
  EXPECT_EQ((*shown)["value"], true);

  const std::size_t moves_before = run_->log().named("parent_moved").size();
  RECT place{};
  GetWindowRect(window, &place);
  SetWindowPos(window, nullptr, place.left + 40, place.top + 30, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  EXPECT_TRUE(run_->log().wait_for("parent_moved", moves_before + 1))
      << "no NotifyParentWindowPositionChanged after a move";
}

// Runtime behaviour: MoveFocus puts keyboard focus in the page; the runtime does not take it
// back by itself when the window is activated again.
TEST_F(OneWindowLife, GivesThePageFocusWhenTheWindowIsActivatedAgain) {
  const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                     200, 100, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  Sleep(200);
  const std::size_t before = run_->log().named("move_focus").size();
  SetForegroundWindow(run_->window());
  const auto focus = run_->log().wait_for("move_focus", before + 1);
  DestroyWindow(other);
  ASSERT_TRUE(focus) << "no MoveFocus when the window came back";
  EXPECT_EQ((*focus)["reason"], move_focus_programmatic);
}

// Runtime behaviour: a frame's render process exit "does not affect the top-level document";
// the GPU and utility processes are started again by the runtime itself.
TEST_F(OneWindowLife, LeavesThePageAloneWhenAFrameGpuOrUtilityProcessFails) {
  for (const char* kind : {"frame", "gpu", "utility"}) {
    SCOPED_TRACE(kind);
    const std::size_t reloads = run_->log().named("reload").size();
    const std::size_t environments = run_->log().named("environment_requested").size();
    run_->command(std::string("process-failed ") + kind);
    ASSERT_TRUE(fetched(*run_, std::string(app_origin) + "/after-" + kind));
    EXPECT_EQ(run_->log().named("reload").size(), reloads);
    EXPECT_EQ(run_->log().named("environment_requested").size(), environments);
  }
}

// Runtime behaviour: Close before the parent window is destroyed; after Close the controller
// answers ERROR_INVALID_STATE, and nothing of the runtime outlives the program.
TEST_F(OneWindowLife, ClosingClosesTheControllerBeforeTheWindowGoesAndEndsWithZero) {
  ASSERT_TRUE(run_->close()) << "still running after WM_CLOSE";
  expect_ordinary_end(run_->program());
  const RuntimeLog& log = run_->log();
  const std::size_t closed = log.index_of("close");
  ASSERT_NE(closed, std::string::npos) << "the controller was never closed";
  EXPECT_TRUE(log.named("close").front()["parent_alive"]);
  const std::size_t destroyed = log.index_of("parent_destroyed");
  ASSERT_NE(destroyed, std::string::npos) << "the window was never destroyed";
  EXPECT_LT(closed, destroyed);
  // The page had the focus, so Close gave it back to the window while closing; the window then
  // asked nothing of the controller it was letting go.
  EXPECT_TRUE(log.named("move_focus").back()["taken"]) << log.text();
  EXPECT_TRUE(log.named("violation").empty()) << log.text();
}

// ---------------------------------------------------------------------------------------------
// Runtime behaviour: creation "will fail with E_ABORT if parentWindow is destroyed before the
// creation is finished", the handler running before DestroyWindow returns.
class ClosingEarly : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(ClosingEarly, EndsWithZeroAndNoReport) {
  SimulatedRun run(GetParam());
  ASSERT_TRUE(run.program().started());
  ASSERT_TRUE(run.program().wait_for_exit(20000)) << "still running\n" << run.log().text();
  expect_ordinary_end(run.program());
  EXPECT_TRUE(run.log().wait_for("posted_close", 1, {}, 0)) << run.log().text();
  EXPECT_TRUE(run.log().named("navigate").empty());
}

INSTANTIATE_TEST_SUITE_P(WhileTheRuntimeIsStarting, ClosingEarly,
                         ::testing::Values(L"close-during-environment",
                                           L"close-during-controller"));

// ---------------------------------------------------------------------------------------------
// Runtime behaviour: a failed controller creation may be retried from a new environment unless
// it failed with ERROR_INVALID_STATE.
// Started from the desktop shell, the program has no standard handles: the trace line of each
// answered call goes nowhere, and nothing else changes.
TEST(NoStandardHandles, ThePageIsAnsweredAndClosingEndsWithZero) {
  SimulatedRun run(L"", StandardHandles::none);
  ASSERT_TRUE(run.program().started());
  ASSERT_TRUE(run.log().wait_for("reply")) << run.log().text();
  ASSERT_NE(run.window(), nullptr);
  ASSERT_TRUE(fetched(run, std::string(app_origin) + "/index.html"));
  ASSERT_TRUE(run.close());
  EXPECT_EQ(run.program().exit_code(), 0u) << std::hex << run.program().exit_code();
  EXPECT_EQ(run.program().left_running(), 0u);
}

TEST(ControllerCreation, ATransientFailureIsRetriedAndThePageLoads) {
  SimulatedRun run(L"controller-fails=1");
  ASSERT_TRUE(run.log().wait_for("reply")) << run.log().text();
  EXPECT_EQ(run.log().named("controller_requested").size(), 2u);
  EXPECT_EQ(run.log().named("environment_requested").size(), 2u) << "from a new environment";
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
}

// Threading model: modal UI inside a WebView2 event handler is not supported. The box comes once
// the handler has returned, owned by the window (disabled under it), and the web view is gone.
TEST(ControllerCreation, APersistentFailureEndsInTheMessageBoxAndAFailingStatus) {
  SimulatedRun run(L"controller-fails=99");
  std::size_t returned_while_shown = 0;
  HWND window = nullptr;
  const auto box = dismiss_message_box(run.id(), 30000, [&] {
    returned_while_shown = run.log().named("controller_completion_returned").size();
    window = run.window(0);
  });
  ASSERT_TRUE(box) << "no message box\n" << run.log().text();
  EXPECT_EQ(returned_while_shown, 3u) << "the box was opened inside the completion handler";
  EXPECT_NE(window, nullptr);
  EXPECT_EQ(box->owner, window);
  EXPECT_FALSE(box->owner_enabled);
  EXPECT_EQ(box->title, L"Orvexa");
  EXPECT_NE(utf8(box->text).find("cannot create the web view"), std::string::npos)
      << utf8(box->text);
  EXPECT_TRUE(box->icon_shown);
  expect_told_failure_stop(run.program(), "Failed to setup app: cannot create the web view: ");
  EXPECT_EQ(run.log().named("controller_requested").size(), 3u) << "three attempts in all";
}

// ---------------------------------------------------------------------------------------------
// Runtime behaviour: without a runtime, GetAvailableCoreWebView2BrowserVersionString fails with
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) and hands out no version.
TEST(NoRuntime, TellsTheUserInAMessageBoxThenEndsWithAFailingStatus) {
  SimulatedRun run(L"no-runtime");
  const auto box = dismiss_message_box(run.id(), 30000);
  ASSERT_TRUE(box) << "no message box\n" << run.log().text();
  EXPECT_EQ(box->title, L"Orvexa");
  EXPECT_TRUE(box->text.starts_with(L"Orvexa needs the Microsoft Edge WebView2 Runtime"))
      << utf8(box->text);
  EXPECT_NE(box->text.find(L"https://developer.microsoft.com/microsoft-edge/webview2/"),
            std::wstring::npos);
  EXPECT_TRUE(box->icon_shown);
  expect_told_failure_stop(run.program(), "WebView2");
  EXPECT_FALSE(run.log().named("version_asked").empty());
  EXPECT_TRUE(run.log().named("environment_requested").empty());
}

// ---------------------------------------------------------------------------------------------
// Runtime behaviour: RENDER_PROCESS_UNRESPONSIVE is raised again "every few seconds" while the
// renderer stays hung (about 15 s in the process-events guide), and the app "can consider taking
// action if the event keeps being raised"; a renderer's exit leaves the page blank until the app
// reloads it. The parameter is the runtime's cadence, in milliseconds.
class HungRenderer : public ::testing::TestWithParam<unsigned> {};

TEST_P(HungRenderer, IsReloadedOnceItStaysHungThenCrashesSpendTheBudget) {
  SimulatedRun run(L"");
  ASSERT_TRUE(run.log().wait_for("document_loaded")) << run.log().text();

  run.command("hang " + std::to_string(GetParam()));
  const auto reload = run.log().wait_for("reload", 1, {}, 40000);
  ASSERT_TRUE(reload) << "a renderer hung for good was never reloaded\n" << run.log().text();
  std::vector<long long> reports;
  for (const Event& e : run.log().named("process_failed")) {
    if (e["kind"] == render_process_unresponsive && e["ms"] <= (*reload)["ms"]) {
      reports.push_back(e["ms"]);
    }
  }
  ASSERT_GE(reports.size(), 2u);
  EXPECT_GE(reports.back() - reports.front(), 15000 - 100) << "acted on before the reports persisted";
  // Acted on at the report that made the hang persistent, not one cadence later.
  EXPECT_LT(reports.back() - reports.front(), 15000 + static_cast<long long>(GetParam()) + 1000);
  ASSERT_TRUE(run.log().wait_for("document_loaded", 2));

  // The hang took nothing from the budget: three crashes are reloaded, the fourth is not.
  for (std::size_t crash = 1; crash <= 3; ++crash) {
    SCOPED_TRACE(crash);
    run.command("process-failed render");
    ASSERT_TRUE(run.log().wait_for("document_loaded", crash + 2)) << run.log().text();
  }
  const std::size_t reloads = run.log().named("reload").size();
  run.command("process-failed render");
  EXPECT_TRUE(wait_for_label(run.window(), budget_message)) << "no message in the window";
  EXPECT_EQ(run.log().named("reload").size(), reloads) << "reloaded past the budget";
  // The web view is out of the way: hidden, or closed.
  const auto failures = run.log().named("process_failed");
  const auto gone = run.log().wait_for(
      "close", 1, [&](const Event& e) { return e["ms"] >= failures.back()["ms"]; }, 0);
  const auto hidden = run.log().wait_for(
      "visible", 1,
      [&](const Event& e) { return e["value"] == false && e["ms"] >= failures.back()["ms"]; }, 0);
  EXPECT_TRUE(gone || hidden) << "the web view stays shown past the budget";
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
}

INSTANTIATE_TEST_SUITE_P(ReportedEvery, HungRenderer, ::testing::Values(2000u, 15000u),
                         [](const auto& cadence) { return std::to_string(cadence.param) + "ms"; });

// The process-events guide leaves to the app what to do about a renderer that keeps hanging,
// and Microsoft's sample makes the web view anew for an unresponsive renderer. A page that hangs
// again after every load (its script loops once loaded) is reloaded once, then made anew, and
// once that has failed as often as the crash budget allows the window shows its message
// instead of reloading every 15 s for ever. Each new web view waits for the old browser's
// normal exit ("when all associated WebViews are closed").
TEST(HungRenderer, APageThatHangsAfterEveryLoadEndsInTheMessage) {
  SimulatedRun run(L"hang-on-every-load=2000");
  ASSERT_TRUE(run.log().wait_for("document_loaded")) << run.log().text();
  // One reload, then three web views made anew: about 16 s each.
  ASSERT_TRUE(run.log().wait_for("environment_requested", 4, {}, 120000))
      << "the hung page was never made anew\n" << run.log().text();
  ASSERT_TRUE(run.log().wait_for("close", 4, {}, 40000)) << run.log().text();
  EXPECT_TRUE(wait_for_label(run.window(), budget_message)) << "no message in the window\n"
                                                            << run.log().text();
  const RuntimeLog& log = run.log();
  EXPECT_EQ(log.named("reload").size(), 1u) << log.text();
  EXPECT_EQ(log.named("environment_requested").size(), 4u) << log.text();
  EXPECT_EQ(log.named("document_loaded").size(), 5u) << log.text();
  EXPECT_TRUE(log.named("violation").empty()) << log.text();
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
}

// Runtime behaviour: after BROWSER_PROCESS_EXITED, a new environment on the same user data
// folder waits for the old one's BrowserProcessExited, "after all resources have been released";
// the reference does not say which of the two events comes first. The parameter is the command.
class BrowserProcessExit : public ::testing::TestWithParam<const char*> {};

TEST_P(BrowserProcessExit, MakesTheWebViewAnewOnceTheOldOneHasExitedWithoutTheLongWait) {
  SimulatedRun run(L"");
  ASSERT_TRUE(run.log().wait_for("reply")) << run.log().text();
  run.command(GetParam());
  ASSERT_TRUE(run.log().wait_for("reply", 2)) << "the page never came back\n" << run.log().text();
  const RuntimeLog& log = run.log();
  const auto requested = log.named("environment_requested");
  ASSERT_EQ(requested.size(), 2u);
  const auto exited = log.named("browser_process_exited");
  ASSERT_EQ(exited.size(), 1u);
  EXPECT_LE(exited.front()["ms"], requested.back()["ms"]) << "a new environment before the exit";
  long long failed_at = -1;
  for (const Event& e : log.named("process_failed")) {
    if (e["kind"] == 0) failed_at = e["ms"];
  }
  ASSERT_GE(failed_at, 0) << log.text();
  // Whichever came last, the web view is made anew at once, not after the 5 s bound.
  const long long last_event = std::max<long long>(failed_at, exited.front()["ms"]);
  EXPECT_LT(requested.back()["ms"].get<long long>() - last_event, 1000) << log.text();
  EXPECT_TRUE(log.named("violation").empty()) << log.text();
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
}

INSTANTIATE_TEST_SUITE_P(InEitherOrder, BrowserProcessExit,
                         ::testing::Values("process-failed browser",
                                           "process-failed browser exit-first"),
                         [](const auto& order) {
                           return std::string(order.index == 0 ? "FailureFirst" : "ExitFirst");
                         });

// Runtime behaviour: BrowserProcessExited names the exited browser by its process id, and the
// reference's sample compares it with the one its web view is bound to: an environment may hear
// of another browser's exit (here one still ending as the program started). That exit says
// nothing of the browser that fails later, whose own exit the new environment must wait for.
TEST(BrowserProcessExit, AnotherBrowsersEarlierExitDoesNotCountAsTheFailedOnes) {
  SimulatedRun run(L"previous-browser-exits");
  ASSERT_TRUE(run.log().wait_for("reply")) << run.log().text();
  const auto other = run.log().wait_for("browser_process_exited");
  ASSERT_TRUE(other) << run.log().text();
  run.command("process-failed browser");
  ASSERT_TRUE(run.log().wait_for("reply", 2)) << "the page never came back\n" << run.log().text();
  const RuntimeLog& log = run.log();
  const auto requested = log.named("environment_requested");
  ASSERT_GE(requested.size(), 2u);
  const auto first = log.wait_for("environment_completion", 1, {}, 0);
  ASSERT_TRUE(first);
  EXPECT_NE((*other)["process_id"], (*first)["browser_process_id"]);
  const auto own_exit = log.wait_for("browser_process_exited", 1, [&](const Event& e) {
    return e["process_id"] == (*first)["browser_process_id"];
  }, 0);
  ASSERT_TRUE(own_exit) << log.text();
  EXPECT_LE((*own_exit)["ms"], requested[1]["ms"]) << "made anew before the failed browser exited\n"
                                                   << log.text();
  EXPECT_TRUE(log.named("violation").empty()) << log.text();
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
}

// ---------------------------------------------------------------------------------------------
// A program started again at once after closing, or after its own fatal stop, can meet its
// previous instance's browser processes still holding the data folder; the WebView2Feedback
// tracker shows creation failing meanwhile with ERROR_INVALID_STATE or ERROR_BUSY.
std::wstring held_folder_file() { return wine_path(ORVEXA_RUNTIME_SIM_DIR) + L"\\held-folder.txt"; }

class HeldFolder : public ::testing::Test {
 protected:
  void TearDown() override { DeleteFileW(held_folder_file().c_str()); }
};
class Relaunch : public HeldFolder, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(Relaunch, WhileTheFirstIsStillShuttingDownTheSecondShowsItsPage) {
  {
    SimulatedRun first(L"folder-lingers=4000");
    ASSERT_TRUE(first.log().wait_for("reply")) << first.log().text();
    ASSERT_TRUE(first.close());
    expect_ordinary_end(first.program());
    ASSERT_TRUE(first.log().wait_for("folder_lingers", 1, {}, 0)) << first.log().text();
  }
  SimulatedRun second(GetParam());
  ASSERT_TRUE(second.log().wait_for("reply", 1, {}, 20000)) << second.log().text();
  const RuntimeLog& log = second.log();
  const std::string stage = std::wstring(GetParam()).find(L"controller") != std::wstring::npos
                                ? "controller_completion"
                                : "environment_completion";
  const std::string held = std::wstring(GetParam()).ends_with(L"busy") ? "0x800700AA" : "0x8007139F";
  const auto failed = log.named(stage);
  const auto refused = std::ranges::count_if(failed, [&](const Event& e) { return e["result"] == held; });
  EXPECT_GE(refused, 2) << "the folder was never found held\n" << log.text();
  EXPECT_TRUE(log.named("violation").empty()) << log.text();
  ASSERT_TRUE(second.close());
  expect_ordinary_end(second.program());
}

INSTANTIATE_TEST_SUITE_P(FailingAsTheTrackerShows, Relaunch,
                         ::testing::Values(L"held-folder=environment:invalid-state",
                                           L"held-folder=controller:busy"),
                         [](const auto& held) {
                           return std::string(held.index == 0 ? "EnvironmentInvalidState"
                                                              : "ControllerBusy");
                         });

TEST_F(HeldFolder, PastTheBoundTheSecondStartEndsInTheMessageBoxAfterAboutTenSeconds) {
  {
    SimulatedRun first(L"folder-lingers=40000");
    ASSERT_TRUE(first.log().wait_for("reply")) << first.log().text();
    ASSERT_TRUE(first.close());
  }
  SimulatedRun second(L"");
  const auto box = dismiss_message_box(second.id(), 30000);
  ASSERT_TRUE(box) << "no message box\n" << second.log().text();
  EXPECT_NE(utf8(box->text).find("cannot create the WebView2 environment"), std::string::npos)
      << utf8(box->text);
  expect_told_failure_stop(second.program(), "Failed to setup app: cannot create the WebView2 environment: ");
  const auto requested = second.log().named("environment_requested");
  ASSERT_GE(requested.size(), 5u) << second.log().text();
  const long long tried_for = requested.back()["ms"].get<long long>() - requested.front()["ms"].get<long long>();
  EXPECT_GE(tried_for, 9500) << second.log().text();
  EXPECT_LE(tried_for, 11000) << second.log().text();
}

// ---------------------------------------------------------------------------------------------
// Results the program must not ignore: a web view that cannot open its page, or that would have
// no handler for its origin's files.
TEST(SetUpResults, AFirstNavigationThatFailsEndsInTheMessageBox) {
  SimulatedRun run(L"navigate-fails=1");
  const auto box = dismiss_message_box(run.id(), 30000);
  ASSERT_TRUE(box) << "no message box\n" << run.log().text();
  EXPECT_NE(utf8(box->text).find("cannot open the page"), std::string::npos) << utf8(box->text);
  expect_told_failure_stop(run.program(), "Failed to setup app: cannot open the page: ");
}

TEST(SetUpResults, ARefusedRequestHandlerEndsInTheMessageBoxBeforeAnyNavigation) {
  SimulatedRun run(L"resource-handler-fails");
  const auto box = dismiss_message_box(run.id(), 30000);
  ASSERT_TRUE(box) << "no message box\n" << run.log().text();
  EXPECT_NE(utf8(box->text).find("cannot set up the web view"), std::string::npos) << utf8(box->text);
  expect_told_failure_stop(run.program(), "Failed to setup app: cannot set up the web view: ");
  EXPECT_TRUE(run.log().named("navigate").empty());
}

TEST(SetUpResults, ANavigationThatFailsAfterARecoveryShowsThePageLostMessage) {
  SimulatedRun run(L"navigate-fails=2");
  ASSERT_TRUE(run.log().wait_for("reply")) << run.log().text();
  run.command("process-failed browser");
  EXPECT_TRUE(wait_for_label(run.window(), budget_message)) << "no message in the window\n"
                                                            << run.log().text();
  EXPECT_EQ(run.log().named("navigate_failed").size(), 1u);
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
}

// ---------------------------------------------------------------------------------------------
// The apps' colour mode as Windows' Settings keeps it (AppsUseLightTheme under Personalize).
class AppsTheme : public ::testing::Test {
 protected:
  void SetUp() override {
    RegCreateKeyExW(HKEY_CURRENT_USER, personalize_, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
    DWORD size = sizeof old_;
    had_value_ = RegQueryValueExW(key_, L"AppsUseLightTheme", nullptr, nullptr,
                                  reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS;
  }
  void TearDown() override { restore(); }

  void set(bool light) {
    const DWORD value = light ? 1 : 0;
    RegSetValueExW(key_, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof value);
  }

  // The switch as Settings makes it: the value, then the broadcast to every top-level window.
  void switch_to(bool light) {
    set(light);
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, 5000,
                        &answer);
  }

  // The prefix is shared with other tests: the theme goes back as soon as the program has read it.
  void restore() {
    if (key_ == nullptr) return;
    if (had_value_) {
      RegSetValueExW(key_, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_),
                     sizeof old_);
    } else {
      RegDeleteValueW(key_, L"AppsUseLightTheme");
    }
    RegCloseKey(key_);
    key_ = nullptr;
  }

  static constexpr const wchar_t* personalize_ =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
  HKEY key_ = nullptr;
  DWORD old_ = 1;
  bool had_value_ = false;
};

const json light_argb = {255, 0xf6, 0xf6, 0xf6};
const json dark_argb = {255, 0x2f, 0x2f, 0x2f};

TEST_F(AppsTheme, DarkAtStartPaintsTheWindowAndTheWebViewBackgroundDark) {
  set(false);
  SimulatedRun run(L"");
  ASSERT_TRUE(run.log().wait_for("document_loaded")) << run.log().text();
  restore();
  const auto background = run.log().named("background");
  ASSERT_FALSE(background.empty());
  EXPECT_EQ(background.front()["argb"], dark_argb);
  EXPECT_TRUE(background.front()["before_navigation"]);
  EXPECT_EQ(client_pixel(run.window(), dark_panel), dark_panel);
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
}

// Switched while the window is open, to dark and back: the window's own background and the
// controller's default background follow each switch (the page follows through the runtime).
TEST_F(AppsTheme, ALiveSwitchRecoloursTheWindowAndTheWebViewBackgroundEachWay) {
  set(true);
  SimulatedRun run(L"");
  ASSERT_TRUE(run.log().wait_for("document_loaded")) << run.log().text();
  ASSERT_EQ(client_pixel(run.window(), light_panel), light_panel);
  ASSERT_EQ(run.log().named("background").size(), 1u);

  const struct {
    bool light;
    json argb;
    COLORREF panel;
  } steps[] = {{false, dark_argb, dark_panel}, {true, light_argb, light_panel}};
  std::size_t told = 1;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.light ? "to light" : "to dark");
    switch_to(step.light);
    const auto background = run.log().wait_for("background", ++told);
    ASSERT_TRUE(background) << "the controller's background was not set again\n" << run.log().text();
    EXPECT_EQ((*background)["argb"], step.argb);
    const COLORREF pixel = client_pixel(run.window(), step.panel);
    EXPECT_EQ(pixel, step.panel) << std::hex << pixel;
  }
  restore();
  EXPECT_TRUE(run.log().named("violation").empty()) << run.log().text();
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
}

// The ControllerOptions3 reference: a DefaultBackgroundColor given in the options prevents "a
// white flash that can occur while WebView2 is loading"; runtimes before it take
// WEBVIEW2_DEFAULT_BACKGROUND_COLOR, which overrides the options where both are set. The
// controller's first background, not one set after it exists, is what its first frames show:
// dark at start, and in the mode of the moment in a web view made anew after a browser failure.
class FirstFrame : public AppsTheme, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(FirstFrame, EveryWebViewStartsInThePanelColourOfTheMomentNotWhite) {
  const bool current_runtime = std::wstring(GetParam()).empty();
  set(false);
  SimulatedRun run(GetParam());
  ASSERT_TRUE(run.log().wait_for("document_loaded")) << run.log().text();
  const auto first = run.log().wait_for("first_background", 1, {}, 0);
  ASSERT_TRUE(first) << run.log().text();
  EXPECT_EQ((*first)["argb"], dark_argb) << run.log().text();
  const auto options = run.log().named("controller_options");
  if (current_runtime) {
    ASSERT_EQ(options.size(), 1u) << "no controller options on a runtime that has them";
    EXPECT_EQ(options.front()["argb"], dark_argb);
  } else {
    EXPECT_TRUE(options.empty());
  }

  switch_to(true);
  ASSERT_TRUE(run.log().wait_for("background", 2)) << run.log().text();
  run.command("process-failed browser");
  const auto again = run.log().wait_for("first_background", 2);
  ASSERT_TRUE(again) << "the web view was not made anew\n" << run.log().text();
  EXPECT_EQ((*again)["argb"], light_argb) << run.log().text();
  restore();
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
}

INSTANTIATE_TEST_SUITE_P(OnEachRuntime, FirstFrame,
                         ::testing::Values(L"", L"runtime-without-controller-options"),
                         [](const auto& runtime) {
                           return std::string(runtime.index == 0 ? "WithControllerOptions3"
                                                                 : "OlderWithoutThem");
                         });

// The WebView2 environment is made in the user's language (its Language option), which the page
// also gets through the bridge: the browser's own texts agree with the page's.
TEST(UserLanguage, TheEnvironmentIsAskedForInTheUsersLanguage) {
  SimulatedRun run(L"");
  ASSERT_TRUE(run.window()) << run.log().text();
  const auto requested = run.log().wait_for("environment_requested", 1);
  ASSERT_TRUE(requested) << run.log().text();
  EXPECT_EQ((*requested)["language"], "en");
  EXPECT_TRUE(run.close());
  expect_ordinary_end(run.program());
}

// ---------------------------------------------------------------------------------------------
// The machine's network changing under the running program. Wine's iphlpapi takes the change
// registrations and never calls back, so these runs load a stand-in beside the program in its
// place (network_sim/), which calls back on a thread of its own as Windows does on its pool, and
// whose CancelMibChangeNotify2 waits for a callback in flight as the reference says. Wine takes
// the program's DLL overrides from its registry key for orvexa.exe (an override in the
// environment block of a process started from Windows code does not reach the new process).
std::vector<std::pair<std::wstring, std::wstring>> network_stand_in(const std::wstring& scenario) {
  return {{L"ORVEXA_NETWORK_SIM_SCENARIO", scenario}};
}

class NetworkChange : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, overrides_, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t order[] = L"native,builtin";
    RegSetValueExW(key, L"iphlpapi", 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order);
    RegCloseKey(key);
  }
  void TearDown() override {
    RegDeleteKeyW(HKEY_CURRENT_USER, overrides_);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\orvexa.exe");
  }

  static constexpr const wchar_t* overrides_ =
      L"Software\\Wine\\AppDefaults\\orvexa.exe\\DllOverrides";

  // What bringing an adapter up looks like to the system: changes of every kind at once.
  static void burst(SimulatedRun& run) {
    for (const char* change : {"change interface 3", "change address 4", "change route 2"}) {
      EXPECT_TRUE(send_network_change(run.id(), change)) << change;
    }
  }

  static json answered_value(const Event& reply) {
    return json::parse(reply["json"].get<std::string>())["value"];
  }

  static void expect_no_violation(const RuntimeLog& log) {
    EXPECT_TRUE(log.named("violation").empty()) << log.text();
  }
};

TEST_F(NetworkChange, ABurstOfChangesIsOneEventAndThePageLoadsTheListAgain) {
  SimulatedRun run(L"", StandardHandles::pipes, network_stand_in(L""));
  const auto first = run.log().wait_for("reply");
  ASSERT_TRUE(first) << run.log().text();
  const auto registered = run.log().named("network_registered");
  ASSERT_EQ(registered.size(), 3u) << run.log().text();
  std::set<std::string> kinds;
  for (const Event& e : registered) {
    kinds.insert(e["kind"].get<std::string>());
    EXPECT_EQ(e["family"], 0) << "AF_UNSPEC: both families";
    EXPECT_EQ(e["initial"], false);
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"interface", "address", "route"}));

  burst(run);
  const auto posted = run.log().wait_for("page_event_posted", 1, {}, 10000);
  ASSERT_TRUE(posted) << "no PostWebMessageAsJson after the changes\n" << run.log().text();
  EXPECT_EQ(json::parse((*posted)["json"].get<std::string>()),
            json({{"event", "network-changed"}}));
  const auto heard = run.log().wait_for("page_event");
  ASSERT_TRUE(heard) << run.log().text();
  EXPECT_EQ((*heard)["name"], "network-changed");
  const auto second = run.log().wait_for("reply", 2);
  ASSERT_TRUE(second) << "the page never loaded the list again\n" << run.log().text();
  EXPECT_EQ(answered_value(*second), answered_value(*first));
  // Past the burst's bound: still the one event.
  Sleep(2500);
  EXPECT_EQ(run.log().named("page_event_posted").size(), 1u) << run.log().text();
  int callbacks = 0;
  for (const Event& e : run.log().named("network_changed")) callbacks += e["callbacks"].get<int>();
  EXPECT_EQ(callbacks, 9);

  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
  // Every registration is cancelled while the window exists, before the web view is closed.
  const std::vector<Event> events = run.log().events();
  const std::size_t closed = run.log().index_of("close");
  const std::size_t destroyed = run.log().index_of("parent_destroyed");
  ASSERT_NE(destroyed, std::string::npos);
  std::size_t cancelled = 0;
  for (std::size_t at = 0; at < events.size(); ++at) {
    if (events[at]["event"] != "network_cancelled") continue;
    ++cancelled;
    EXPECT_LT(at, closed) << events[at].dump();
    EXPECT_LT(at, destroyed) << events[at].dump();
  }
  EXPECT_EQ(cancelled, 3u) << run.log().text();
  expect_no_violation(run.log());
}

// The web view is made anew after its browser process failed: the new page hears of changes.
TEST_F(NetworkChange, AWebViewMadeAnewAfterTheBrowserFailedStillHearsOfChanges) {
  SimulatedRun run(L"", StandardHandles::pipes, network_stand_in(L""));
  ASSERT_TRUE(run.log().wait_for("reply")) << run.log().text();
  run.command("process-failed browser");
  ASSERT_TRUE(run.log().wait_for("reply", 2)) << "the page never came back\n" << run.log().text();
  burst(run);
  ASSERT_TRUE(run.log().wait_for("page_event", 1, {}, 10000)) << run.log().text();
  int requested = 0;
  const std::size_t remade =
      run.log().index_of("environment_requested", [&](const Event&) { return ++requested == 2; });
  ASSERT_NE(remade, std::string::npos) << run.log().text();
  EXPECT_GT(run.log().index_of("page_event"), remade) << "heard by the first web view";
  const auto again = run.log().wait_for("reply", 3);
  ASSERT_TRUE(again) << "the new page never loaded the list again\n" << run.log().text();
  EXPECT_EQ(run.log().named("environment_requested").size(), 2u);
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
  expect_no_violation(run.log());
}

// While minimised the page is not told; shown again, it is told once of everything it missed.
TEST_F(NetworkChange, WhileMinimisedTheEventWaitsAndComesOnceWhenTheWindowIsShown) {
  SimulatedRun run(L"", StandardHandles::pipes, network_stand_in(L""));
  ASSERT_TRUE(run.log().wait_for("reply")) << run.log().text();
  const HWND window = run.window();
  const std::size_t visible_before = run.log().named("visible").size();
  ShowWindowAsync(window, SW_MINIMIZE);
  ASSERT_TRUE(run.log().wait_for("visible", visible_before + 1)) << run.log().text();
  for (int round = 0; round < 2; ++round) {
    burst(run);
    Sleep(2500);  // past the burst's bound
  }
  EXPECT_TRUE(run.log().named("page_event_posted").empty()) << "told while minimised";
  ShowWindowAsync(window, SW_RESTORE);
  ASSERT_TRUE(run.log().wait_for("page_event_posted", 1, {}, 10000)) << run.log().text();
  ASSERT_TRUE(run.log().wait_for("reply", 2)) << run.log().text();
  Sleep(1000);
  EXPECT_EQ(run.log().named("page_event_posted").size(), 1u) << run.log().text();
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
  expect_no_violation(run.log());
}

// A registration the system refuses: one line on standard error, the others cancelled, and the
// window works as it would without the watch.
TEST_F(NetworkChange, ARefusedRegistrationIsOneLineOnStandardErrorAndThePageStillWorks) {
  SimulatedRun run(L"", StandardHandles::pipes, network_stand_in(L"refuse=route"));
  ASSERT_TRUE(run.log().wait_for("reply")) << run.log().text();
  EXPECT_EQ(run.log().named("network_refused").size(), 1u);
  EXPECT_EQ(run.log().named("network_registered").size(), 2u);
  EXPECT_EQ(run.log().named("network_cancelled").size(), 2u) << run.log().text();
  EXPECT_TRUE(send_network_change(run.id(), "change interface 2"));
  ASSERT_TRUE(fetched(run, std::string(app_origin) + "/after-change"));
  EXPECT_TRUE(run.log().named("page_event_posted").empty());
  ASSERT_TRUE(run.close());
  EXPECT_EQ(run.program().exit_code(), 0u);
  EXPECT_EQ(run.program().standard_error(),
            "\"network-changed\" is not followed: NotifyRouteChange2: " +
                platform::system_message(ERROR_NOT_SUPPORTED) + " (os error 50)\n");
  EXPECT_EQ(run.program().left_running(), 0u);
  expect_no_violation(run.log());
}

// The reference's case for CancelMibChangeNotify2: a callback is running as the program cancels
// its registrations on closing; each cancel waits for it, and the program ends cleanly.
TEST_F(NetworkChange, ACallbackRunningWhileTheProgramClosesEndsItCleanly) {
  SimulatedRun run(L"", StandardHandles::pipes, network_stand_in(L"notify-while-cancelling"));
  ASSERT_TRUE(run.log().wait_for("reply")) << run.log().text();
  ASSERT_TRUE(run.close());
  expect_ordinary_end(run.program());
  const auto cancelled = run.log().named("network_cancelled");
  ASSERT_EQ(cancelled.size(), 3u) << run.log().text();
  for (const Event& e : cancelled) EXPECT_TRUE(e["waited"]) << e.dump();
  EXPECT_EQ(run.log().named("network_callback_during_cancel").size(), 3u) << run.log().text();
  EXPECT_TRUE(run.log().named("page_event_posted").empty());
  expect_no_violation(run.log());
}

}  // namespace
}  // namespace orvexa::testing
