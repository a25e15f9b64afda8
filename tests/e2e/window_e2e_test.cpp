#include <gtk/gtk.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "host_session_test.h"
#include "main_loop.h"
#include "main_window_facts.h"
#include "page_script.h"
#include "x11_window.h"

namespace orvexa::e2e {
namespace {

using namespace std::chrono_literals;

using WindowTest = HostSessionTest;

TEST_F(WindowTest, WindowHasItsConfiguredTitleSizeAndPlace) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(session_->window()));
  ASSERT_NE(native, nullptr);
  EXPECT_STREQ(gtk_window_get_title(session_->window()), "Orvexa");
  EXPECT_EQ(gdk_window_get_width(native), 500);
  EXPECT_EQ(gdk_window_get_height(native), 650);
  // Centred on the 1280 x 1024 screen of the virtual display.
  int x = 0, y = 0;
  gdk_window_get_origin(native, &x, &y);
  EXPECT_EQ(x, (1280 - 500) / 2);
  EXPECT_EQ(y, (1024 - 650) / 2);

  auto page_size = run_page_script(view(), "return [window.innerWidth, window.innerHeight];");
  ASSERT_TRUE(page_size) << page_size.error();
  EXPECT_EQ(page_size.value(), nlohmann::json::parse("[500, 650]"));
}

// What a window manager reads: equal least and greatest sizes mean no sizing border.
TEST_F(WindowTest, WindowTellsTheWindowManagerItCannotBeResized) {
  auto facts = read_window_facts(session_->display_name(), x11_window_of(session_->window()));
  ASSERT_TRUE(facts.has_value());
  expect_fixed_main_window(*facts);
}

TEST_F(WindowTest, WindowCarriesTheDefaultIcon) {
  // The installed program takes the themed icon; from the build tree the theme has none.
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "com.orvexa.app")) {
    EXPECT_STREQ(gtk_window_get_icon_name(session_->window()), "com.orvexa.app");
    return;
  }
  GdkPixbuf* icon = gtk_window_get_icon(session_->window());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(icon), 256);
  EXPECT_EQ(gdk_pixbuf_get_height(icon), 244);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon));
}

// The shortcuts are taken before the engine sees them, so no engine version can zoom on them;
// other keys still reach the page.
TEST_F(WindowTest, ZoomShortcutsNeverReachThePage) {
  ASSERT_TRUE(run_page_script(view(), R"js(
    window.__seen = [];
    window.addEventListener('keydown', (e) => window.__seen.push(e.key + (e.ctrlKey ? '+ctrl' : '')),
                            {capture: true});
    window.addEventListener('wheel', (e) => window.__seen.push('wheel' + (e.ctrlKey ? '+ctrl' : '')),
                            {capture: true});)js"));
  // Real key and wheel events through the X server, as a user's would arrive.
  const std::string window_id = std::to_string(x11_window_of(session_->window()));
  const std::string command = "DISPLAY=" + session_->display_name() +
                              " xdotool windowfocus --sync " + window_id + " mousemove --window " +
                              window_id +
                              " 250 300 keydown ctrl click 4 click 5 key plus key equal key minus "
                              "key 0 key KP_Add key KP_Subtract keyup ctrl key a";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(wait_for_page(view(), "window.__seen.includes('a')"));

  auto seen =
      run_page_script(view(),
                      "return {seen: window.__seen, width: window.innerWidth, "
                      "scale: window.visualViewport.scale, ratio: window.devicePixelRatio};");
  ASSERT_TRUE(seen) << seen.error();
  EXPECT_EQ(seen.value(),
            nlohmann::json::parse(
                R"({"seen": ["Control+ctrl", "Shift+ctrl", "a"], "width": 500, "scale": 1,
                                  "ratio": 1})"));
  EXPECT_EQ(webkit_web_view_get_zoom_level(view()), 1.0);
}

// A touchpad pinch as GDK delivers it (the virtual display has no touchpad): begin, growing
// updates, end, over the middle of the page.
void send_pinch(GtkWidget* widget, GdkTouchpadGesturePhase phase, double scale) {
  GdkWindow* window = gtk_widget_get_window(widget);
  GdkEvent* event = gdk_event_new(GDK_TOUCHPAD_PINCH);
  event->touchpad_pinch.window = GDK_WINDOW(g_object_ref(window));
  event->touchpad_pinch.phase = static_cast<gint8>(phase);
  event->touchpad_pinch.n_fingers = 2;
  event->touchpad_pinch.time = GDK_CURRENT_TIME;
  event->touchpad_pinch.x = 250;
  event->touchpad_pinch.y = 300;
  event->touchpad_pinch.scale = scale;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  gdk_event_set_device(event, gdk_seat_get_pointer(seat));
  gtk_main_do_event(event);
  gdk_event_free(event);  // also drops the window's reference
}

// The engine's zoom gesture scales the page (up to 3×) without touching the zoom level.
TEST_F(WindowTest, PinchZoomLeavesThePageAtScale1) {
  GtkWidget* widget = GTK_WIDGET(view());
  send_pinch(widget, GDK_TOUCHPAD_GESTURE_PHASE_BEGIN, 1.0);
  for (double scale = 1.25; scale <= 2.5; scale += 0.25) {
    send_pinch(widget, GDK_TOUCHPAD_GESTURE_PHASE_UPDATE, scale);
    run_loop_for(50ms);
  }
  send_pinch(widget, GDK_TOUCHPAD_GESTURE_PHASE_END, 2.5);
  run_loop_for(500ms);
  auto scale = run_page_script(view(), "return window.visualViewport.scale;");
  ASSERT_TRUE(scale) << scale.error();
  EXPECT_EQ(scale.value(), 1);
  EXPECT_EQ(webkit_web_view_get_zoom_level(view()), 1.0);
}

// Where the page draws nothing (on Wayland, outside its panel's rounded corners) the web view's
// background shows: the panel's colour in the page's scheme, following a change while the window
// is open.
TEST_F(WindowTest, TheViewsBackgroundIsThePanelColourInBothSchemes) {
  GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(view()));
  struct Case {
    gboolean dark;
    int panel;  // each channel, 8 bits
  };
  for (const Case& c : {Case{TRUE, 0x2f}, Case{FALSE, 0xf6}}) {
    g_object_set(settings, "gtk-application-prefer-dark-theme", c.dark, nullptr);
    const std::string scheme = c.dark ? "dark" : "light";
    EXPECT_TRUE(
        wait_for_page(view(), "matchMedia('(prefers-color-scheme: " + scheme + ")').matches"));
    GdkRGBA background{};
    webkit_web_view_get_background_color(view(), &background);
    for (double channel : {background.red, background.green, background.blue}) {
      EXPECT_EQ(static_cast<int>(channel * 255), c.panel) << scheme;
    }
    EXPECT_EQ(background.alpha, 1.0) << scheme;
  }
}

TEST_F(WindowTest, EngineDataLiesInTheIdentifiersFolders) {
  // The page's storage is off, so the engine is asked where it would keep its data.
  WebKitWebsiteDataManager* manager =
      webkit_web_context_get_website_data_manager(webkit_web_view_get_context(view()));
  ASSERT_NE(manager, nullptr);
  EXPECT_STREQ(webkit_website_data_manager_get_base_data_directory(manager),
               (session_->data_home() + "/data/com.orvexa.app").c_str());
  EXPECT_STREQ(webkit_website_data_manager_get_base_cache_directory(manager),
               (session_->data_home() + "/cache/com.orvexa.app").c_str());
  EXPECT_TRUE(std::filesystem::is_directory(session_->data_home() + "/cache/com.orvexa.app"));
}

// The window and web-view groups answer from the live window, in physical pixels (scale 1 here).
TEST_F(WindowTest, WindowQueriesAnswerFromTheWindowItself) {
  using nlohmann::json;
  const json screen = {{"size", {{"width", 1280}, {"height", 1024}}},
                       {"position", {{"x", 0}, {"y", 0}}},
                       {"scale_factor", 1.0}};
  struct Case {
    std::string command;
    json args;
    json value;
  };
  const Case cases[] = {
      {"plugin:window|inner_position", json::object(), {{"x", 390}, {"y", 187}}},
      // Without a window manager there is no frame: outer and inner agree.
      {"plugin:window|outer_position", json::object(), {{"x", 390}, {"y", 187}}},
      {"plugin:window|outer_size", json::object(), {{"width", 500}, {"height", 650}}},
      {"plugin:window|scale_factor", json::object(), 1.0},
      {"plugin:window|is_visible", json::object(), true},
      {"plugin:window|is_decorated", json::object(), true},
      {"plugin:window|is_closable", json::object(), true},
      {"plugin:window|is_enabled", json::object(), true},
      {"plugin:window|is_maximized", json::object(), false},
      {"plugin:window|is_minimized", json::object(), false},
      {"plugin:window|is_fullscreen", json::object(), false},
      {"plugin:window|is_always_on_top", json::object(), false},
      {"plugin:window|is_maximizable", json::object(), false},
      {"plugin:window|is_minimizable", json::object(), true},
      {"plugin:window|theme", json::object(), "light"},
      {"plugin:window|get_all_windows", json::object(), {"main"}},
      {"plugin:webview|get_all_webviews",
       json::object(),
       {{{"label", "main"}, {"window_label", "main"}}}},
      {"plugin:webview|webview_size", json::object(), {{"width", 500}, {"height", 650}}},
      {"plugin:webview|webview_position", json::object(), {{"x", 0}, {"y", 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(invoke_from_page(view(), c.command, c.args), json({{"ok", true}, {"value", c.value}}))
        << c.command;
  }

  // The monitor of a virtual display has no maker's name to check; its place and size count.
  const auto without_name = [](json monitor) {
    if (monitor.is_object()) monitor.erase("name");
    return monitor;
  };
  const json monitors = invoke_from_page(view(), "plugin:window|available_monitors");
  ASSERT_EQ(monitors["ok"], true) << monitors;
  ASSERT_EQ(monitors["value"].size(), 1u) << monitors;
  EXPECT_EQ(without_name(monitors["value"][0]), screen);
  EXPECT_EQ(without_name(invoke_from_page(view(), "plugin:window|current_monitor")["value"]),
            screen);
  EXPECT_EQ(without_name(invoke_from_page(view(), "plugin:window|monitor_from_point",
                                          {{"x", 10}, {"y", 10}})["value"]),
            screen);
  EXPECT_EQ(
      invoke_from_page(view(), "plugin:window|monitor_from_point", {{"x", 5000}, {"y", 5000}}),
      json({{"ok", true}, {"value", nullptr}}));
}

}  // namespace
}  // namespace orvexa::e2e
