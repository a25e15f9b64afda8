#include "host/call/access_gate.h"

#include <algorithm>

#include "host/application_origin.h"
#include "host/call/url_origin.h"
#include "host/call/wildcard_match.h"

namespace orvexa::host {

namespace {

bool any_matches(const std::vector<std::string>& patterns, std::string_view label) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return matches_wildcard(pattern, label); });
}

bool grant_matches(const CommandGrant& grant, const HostCall& call, bool call_is_local) {
  const bool origin_matches =
      grant.origin == CommandGrant::Origin::local
          ? call_is_local
          : !call_is_local && matches_wildcard(grant.remote_url_pattern, call.page_url);
  if (!origin_matches) return false;
  return any_matches(grant.webview_patterns, call.webview_label) ||
         any_matches(grant.window_patterns, call.window_label);
}

std::vector<CommandGrant> matching_grants(
    const std::map<std::string, std::vector<CommandGrant>>& grants_by_name, const HostCall& call,
    bool call_is_local) {
  std::vector<CommandGrant> matches;
  const auto found = grants_by_name.find(call.command);
  if (found == grants_by_name.end()) return matches;
  for (const CommandGrant& grant : found->second) {
    if (grant_matches(grant, call, call_is_local)) matches.push_back(grant);
  }
  return matches;
}

}  // namespace

AccessDecision check_access(const HostCall& call, const PermissionTable& table) {
  const CommandName name = split_command_name(call.command);
  if (!name.is_plugin && !table.app_commands_have_permissions) {
    return AccessDecision::success({name, {}});
  }
  const bool call_is_local = lies_on_origin(call.page_url, application_origin);
  std::vector<CommandGrant> grants;
  if (matching_grants(table.denied, call, call_is_local).empty()) {
    grants = matching_grants(table.allowed, call, call_is_local);
  }
  if (grants.empty()) {
    return AccessDecision::failure("Command " + call.command + " not allowed by ACL");
  }
  return AccessDecision::success({name, std::move(grants)});
}

}  // namespace orvexa::host
