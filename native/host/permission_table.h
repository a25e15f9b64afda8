#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvexa::host {

// One resolved grant of one command.
struct CommandGrant {
  enum class Origin { local, remote };
  Origin origin = Origin::local;
  std::string remote_url_pattern;             // only for remote grants
  std::vector<std::string> window_patterns;   // matched against the calling window's label
  std::vector<std::string> webview_patterns;  // matched against the calling web view's label
  std::optional<std::string> scope;           // a scope reference, none here
};

// URL patterns ("https://*") an opener may open; `*` is a wildcard.
struct UrlScope {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

// What the page may call, fixed when the program is built.
struct PermissionTable {
  std::map<std::string, std::vector<CommandGrant>> allowed;  // command key -> grants
  std::map<std::string, std::vector<CommandGrant>> denied;
  UrlScope opener_url_scope;
  // When false, application commands (no "plugin:" prefix) always pass the gate.
  bool app_commands_have_permissions = false;
};

}  // namespace orvexa::host
