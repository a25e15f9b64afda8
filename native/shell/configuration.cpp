#include "shell/configuration.h"

namespace orvexa::shell {

host::AppIdentity app_identity() {
  return {.name = "Orvexa", .version = "0.1.1", .identifier = "com.orvexa.app"};
}

host::WindowConfig main_window_config() {
  host::WindowConfig window;
  window.label = "main";
  window.start_page = "index.html";
  window.title = "Orvexa";
  window.width = 500.0;
  window.height = 650.0;
  window.centered = true;
  window.resizable = false;
  window.maximizable = true;
  window.minimizable = true;
  window.closable = true;
  window.decorations = true;
  window.visible = true;
  window.focus = true;
  window.zoom_hotkeys_enabled = false;
  return window;
}

PackageInfo package_info() {
  return {.name = "Orvexa",
          .version = {0, 1, 1},
          .authors = "Orvexa developers",
          .description = "Orvexa - 查看网络接口信息",
          .package_name = "orvexa"};
}

}  // namespace orvexa::shell
