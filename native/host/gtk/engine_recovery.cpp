#include "host/gtk/engine_recovery.h"

#include "host/recovery_budget.h"

namespace orvexa::host::gtk {

namespace {

struct RecoveryState {
  GtkWindow* window;
  std::string start_uri;
  RecoveryBudget budget{3, std::chrono::minutes(1)};
};

// The view leaves the window (it stays alive with it) and a plain label takes its place.
void show_page_lost(GtkWindow* window, WebKitWebView* view) {
  GtkWidget* label = gtk_label_new(page_lost_message);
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
  } else if (gtk_bin_get_child(GTK_BIN(state->window)) == GTK_WIDGET(view)) {
    show_page_lost(state->window, view);
  }
}

}  // namespace

void recover_from_engine_failures(GtkWindow* window, WebKitWebView* view, std::string start_uri) {
  auto* state = new RecoveryState{window, std::move(start_uri)};
  g_signal_connect_data(
      view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), state,
      [](gpointer data, GClosure*) { delete static_cast<RecoveryState*>(data); },
      G_CONNECT_DEFAULT);
}

}  // namespace orvexa::host::gtk
