#include "shell/application_context.h"

#include <utility>

#include "platform/ui_languages.h"
#include "shell/page_asset_table.h"
#include "shell/permission_grant.h"
#include "shell/serve_page_request.h"
#include "shell/user_texts.h"
#include "shell/window_icon.h"

namespace orvexa::shell {

namespace {

host::SchemeResponse serve_from_table(std::string_view url) {
  PageResponse page = serve_page_request(embedded_page_asset_table(), url);
  host::SchemeResponse response{.status = page.status, .headers = {}, .body = std::move(page.body)};
  for (ResponseHeader& header : page.headers) {
    response.headers.emplace_back(std::move(header.name), std::move(header.value));
  }
  return response;
}

}  // namespace

Result<ApplicationContext, std::string> build_application_context() {
  host::WindowIcon icon = window_icon();
  if (icon.rgba.size() != std::size_t{icon.width} * icon.height * 4 || icon.rgba.empty()) {
    return Result<ApplicationContext, std::string>::failure("the window icon is malformed");
  }
  ApplicationContext context;
  context.host.identity = app_identity();
  context.host.windows = {main_window_config()};
  context.host.serve_request = serve_from_table;
  context.host.permissions = application_permission_table();
  context.host.default_icon = std::move(icon);
  context.host.texts = user_texts(platform::preferred_ui_languages());
  context.package = package_info();
  return Result<ApplicationContext, std::string>::success(std::move(context));
}

}  // namespace orvexa::shell
