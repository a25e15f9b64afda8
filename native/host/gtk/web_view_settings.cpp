#include "host/gtk/web_view_settings.h"

namespace orvexa::host::gtk {

WebKitSettings* make_web_view_settings() {
  WebKitSettings* settings = webkit_settings_new();
  // Software rendering draws correctly everywhere, also without a GPU, and starts faster; it
  // keeps the engine off the GL libraries, so a start prints no warning about them either.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_2d_canvas_acceleration(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // The window has a fixed size and place; a page may not take the whole screen.
  webkit_settings_set_enable_fullscreen(settings, FALSE);
  webkit_settings_set_enable_media(settings, FALSE);
  webkit_settings_set_enable_mediasource(settings, FALSE);
  webkit_settings_set_enable_media_stream(settings, FALSE);
  webkit_settings_set_enable_media_capabilities(settings, FALSE);
  webkit_settings_set_enable_encrypted_media(settings, FALSE);
  webkit_settings_set_enable_webaudio(settings, FALSE);
  webkit_settings_set_enable_webgl(settings, FALSE);
  webkit_settings_set_enable_webrtc(settings, FALSE);
  webkit_settings_set_enable_html5_local_storage(settings, FALSE);
  webkit_settings_set_enable_html5_database(settings, FALSE);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  return settings;
}

}  // namespace orvexa::host::gtk
