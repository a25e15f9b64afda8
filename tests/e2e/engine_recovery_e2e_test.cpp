#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "host/gtk/engine_recovery.h"
#include "host_session_test.h"
#include "main_loop.h"
#include "page_script.h"
#include "process_tree.h"

namespace orvexa::e2e {
namespace {

// The texts the host is given for the user's language.
const host::HostTexts kTexts{.language = "de",
                             .page_lost = "Die Seite kann nicht angezeigt werden.",
                             .page_load_failed = "Die Seite konnte nicht geladen werden.",
                             .runtime_missing = "",
                             .other_setup_failure = "",
                             .technical_reason = ""};

std::vector<pid_t> web_processes() { return own_processes_named("WebKitWebProces"); }

using EngineRecoveryTest = HostSessionTest;

TEST_F(EngineRecoveryTest, KilledWebProcessIsReplacedAndThePageShowsItsCardsAgain) {
  ASSERT_TRUE(session_->reload_page());
  const std::vector<pid_t> before = web_processes();
  ASSERT_FALSE(before.empty()) << "no web process found";
  const int calls_before = session_->command().calls;

  const auto killed_at = std::chrono::steady_clock::now();
  for (const pid_t pid : before) kill(pid, SIGKILL);
  // The old document's cards vanish with its process; wait for the new document's.
  ASSERT_TRUE(run_loop_until([&] { return session_->command().calls > calls_before; },
                             std::chrono::seconds(30)));
  ASSERT_TRUE(wait_for_page(view(), page_settled, std::chrono::seconds(30)))
      << "the cards did not come back";
  std::printf("kill to cards again: %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - killed_at)
                                         .count()));
  EXPECT_EQ(session_->command().calls, calls_before + 1) << "the page mounted and asked again";
  const std::vector<pid_t> after = web_processes();
  ASSERT_FALSE(after.empty());
  for (const pid_t pid : after) EXPECT_EQ(std::count(before.begin(), before.end(), pid), 0);

  // The refresh button works in the new process.
  ASSERT_TRUE(run_page_script(
      view(), "[...document.querySelectorAll('.button-group .el-button')][1].click();"));
  ASSERT_TRUE(wait_for_page(view(), page_settled));
  EXPECT_TRUE(wait_for_page(view(), "true"));
  EXPECT_GE(session_->command().calls, calls_before + 2);
}

// The network process serves no page of ours (the page comes from the program's own scheme),
// but the engine starts one; when it dies the page keeps working and a reload still loads it.
TEST_F(EngineRecoveryTest, KilledNetworkProcessLeavesThePageWorking) {
  ASSERT_TRUE(session_->reload_page());
  const std::vector<pid_t> network = own_processes_named("WebKitNetworkP");
  ASSERT_FALSE(network.empty()) << "no network process found";
  const std::vector<pid_t> web_before = web_processes();
  const int calls_before = session_->command().calls;

  for (const pid_t pid : network) kill(pid, SIGKILL);
  run_loop_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(run_page_script(
      view(), "[...document.querySelectorAll('.button-group .el-button')][1].click();"));
  ASSERT_TRUE(run_loop_until([&] { return session_->command().calls == calls_before + 1; },
                             std::chrono::seconds(15)));
  ASSERT_TRUE(wait_for_page(view(), page_settled));
  ASSERT_TRUE(session_->reload_page()) << "the page did not load again";
  EXPECT_EQ(session_->command().calls, calls_before + 2);
  EXPECT_EQ(web_processes(), web_before) << "the web process was not replaced";
}

// A window of its own, so the shared one keeps its page: its web process is ended again and
// again until the bound is spent.
TEST_F(EngineRecoveryTest, RepeatedFailuresEndInAPlainMessageAndTheWindowStillCloses) {
  WebKitWebContext* context = webkit_web_context_new();
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  g_object_unref(context);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(GTK_WIDGET(window));
  const std::string page = "data:text/html,<p>page</p>";
  host::gtk::recover_from_engine_failures(window, view, page, kTexts);
  int loads = 0;
  g_signal_connect(view, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(data);
                   }),
                   &loads);
  webkit_web_view_load_uri(view, page.c_str());

  // Three failures within the minute are recovered: the page loads again each time.
  for (int failure = 1; failure <= 3; ++failure) {
    ASSERT_TRUE(run_loop_until([&] { return loads == failure; }, std::chrono::seconds(20)))
        << "load " << failure;
    webkit_web_view_terminate_web_process(view);
  }
  ASSERT_TRUE(run_loop_until([&] { return loads == 4; }, std::chrono::seconds(20)));
  EXPECT_EQ(gtk_bin_get_child(GTK_BIN(window)), GTK_WIDGET(view));

  // The fourth is not: the page gives way to the message.
  webkit_web_view_terminate_web_process(view);
  ASSERT_TRUE(run_loop_until([&] { return gtk_bin_get_child(GTK_BIN(window)) != GTK_WIDGET(view); },
                             std::chrono::seconds(20)));
  GtkWidget* shown = gtk_bin_get_child(GTK_BIN(window));
  ASSERT_TRUE(GTK_IS_LABEL(shown));
  EXPECT_EQ(gtk_label_get_text(GTK_LABEL(shown)), kTexts.page_lost);
  run_loop_for(std::chrono::milliseconds(500));
  EXPECT_EQ(loads, 4) << "no reload past the bound";

  bool destroyed = false;
  g_signal_connect(window, "destroy",
                   G_CALLBACK(+[](GtkWidget*, gpointer data) { *static_cast<bool*>(data) = true; }),
                   &destroyed);
  gtk_widget_destroy(GTK_WIDGET(window));
  EXPECT_TRUE(destroyed);
}

// A window of its own whose context serves "held:" addresses never: a load of one runs until it
// is stopped.
struct LoadWindow {
  LoadWindow() {
    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(
        context, "held",
        +[](WebKitURISchemeRequest* request, gpointer data) {
          static_cast<LoadWindow*>(data)->held = WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request));
        },
        this, nullptr);
    window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    g_object_unref(context);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(GTK_WIDGET(window));
    host::gtk::recover_from_engine_failures(window, view, "data:text/html,<p>page</p>", kTexts);
  }
  ~LoadWindow() {
    if (held != nullptr) g_object_unref(held);
    gtk_widget_destroy(GTK_WIDGET(window));
  }
  GtkWidget* shown() const { return gtk_bin_get_child(GTK_BIN(window)); }

  GtkWindow* window;
  WebKitWebView* view;
  WebKitURISchemeRequest* held = nullptr;
};

TEST_F(EngineRecoveryTest, AFailedLoadShowsAPlainMessageInsteadOfTheEnginesErrorPage) {
  LoadWindow window;
  webkit_web_view_load_uri(window.view, "file:///nonexistent/orvexa/index.html");
  ASSERT_TRUE(run_loop_until([&] { return window.shown() != GTK_WIDGET(window.view); },
                             std::chrono::seconds(20)));
  ASSERT_TRUE(GTK_IS_LABEL(window.shown()));
  EXPECT_EQ(gtk_label_get_text(GTK_LABEL(window.shown())), kTexts.page_load_failed);
}

TEST_F(EngineRecoveryTest, AStoppedOrReplacedLoadIsNoFailure) {
  LoadWindow window;
  bool failed = false;
  g_signal_connect(window.view, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) {
                     *static_cast<bool*>(data) = true;
                     return FALSE;
                   }),
                   &failed);
  webkit_web_view_load_uri(window.view, "held://page/one");
  ASSERT_TRUE(run_loop_until([&] { return window.held != nullptr; }, std::chrono::seconds(20)));
  webkit_web_view_stop_loading(window.view);
  ASSERT_TRUE(run_loop_until([&] { return failed; }, std::chrono::seconds(10)))
      << "the stopped load never ended";
  run_loop_for(std::chrono::milliseconds(300));
  EXPECT_EQ(window.shown(), GTK_WIDGET(window.view));
}

}  // namespace
}  // namespace orvexa::e2e
