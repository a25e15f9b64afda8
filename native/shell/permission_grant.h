#pragma once

#include "host/permission_table.h"

namespace orvexa::shell {

// The program's grant, fixed at build time: the window "main", on the application's own origin
// only, may call the host's built-in query, event, path, image, menu and tray commands and the
// opener's open_url and reveal_item_in_dir; open_url is limited to web, mail and telephone
// addresses. The program's own command needs no grant.
host::PermissionTable application_permission_table();

}  // namespace orvexa::shell
