// The window benchmark's baseline: a bare WebKitGTK window of the program's size, with the same
// rendering settings, showing a small static page from memory. Closing the window ends it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

constexpr char page[] = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Baseline</title>
<style>
  body { margin: 0; padding: 20px; font-family: sans-serif; background: #f5f7fa; }
  .card { background: #fff; border: 1px solid #e4e7ed; border-radius: 4px; padding: 16px; }
</style></head>
<body><div class="card"><h3>Ethernet adapter Ethernet</h3><p>IPv4 address: 192.168.1.23</p>
<p>Subnet mask: 255.255.255.0</p><p>Gateway: 192.168.1.1</p></div></body></html>)html";

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Baseline");
  gtk_window_set_default_size(GTK_WINDOW(window), 500, 650);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);

  WebKitSettings* settings = webkit_settings_new_with_settings(
      "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
  GtkWidget* view = webkit_web_view_new_with_settings(settings);
  g_object_unref(settings);
  gtk_widget_set_size_request(view, 500, 650);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
