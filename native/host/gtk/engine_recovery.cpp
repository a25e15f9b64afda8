#include "host/gtk/engine_recovery.h"

#include "host/recovery_budget.h"

namespace orvexa::host::gtk {

namespace {

struct RecoveryState {
  GtkWindow* window;
  std::string start_uri;
  std::string page_lost;
  std::string page_load_failed;
  RecoveryBudget budget{3, std::chrono::minutes(1)};
};

// The view leaves the window (it stays alive with it) and a plain label takes its place.
void show_message(GtkWindow* window, WebKitWebView* view, const char* message) {
  if (gtk_bin_get_child(GTK_BIN(window)) != GTK_WIDGET(view)) return;  // already shown
  GtkWidget* label = gtk_label_new(message);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
  gtk_widget_set_margin_start(label, 24);
  gtk_widget_set_margin_end(label, 24);
  g_object_ref(view);
  gtk_container_remove(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_object_unref), view);
  gtk_container_add(GTK_CONTAINER(window), label);
  gtk_widget_show(label);
}

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason,
                               gpointer data) {
  auto* state = static_cast<RecoveryState*>(data);
  if (state->budget.take(RecoveryBudget::Clock::now())) {
    webkit_web_view_load_uri(view, state->start_uri.c_str());
  } else {
    show_message(state->window, view, state->page_lost.c_str());
  }
}

// A stopped load, or one that another load took over, is no failure; nor is a response the
// engine leaves to the navigation policy.
bool is_interruption(const GError* error) {
  return g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
         g_error_matches(error, WEBKIT_POLICY_ERROR,
                         WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
}

gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent, gchar*, GError* error,
                        gpointer data) {
  if (is_interruption(error)) return FALSE;
  const auto* state = static_cast<const RecoveryState*>(data);
  show_message(state->window, view, state->page_load_failed.c_str());
  return TRUE;  // no error page of the engine's own
}

}  // namespace

void recover_from_engine_failures(GtkWindow* window, WebKitWebView* view, std::string start_uri,
                                  const HostTexts& texts) {
  auto* state =
      new RecoveryState{window, std::move(start_uri), texts.page_lost, texts.page_load_failed};
  g_signal_connect_data(
      view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), state,
      [](gpointer data, GClosure*) { delete static_cast<RecoveryState*>(data); },
      G_CONNECT_DEFAULT);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), state);
}

}  // namespace orvexa::host::gtk
