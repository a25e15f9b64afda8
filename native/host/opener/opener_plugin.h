#pragma once

#include <memory>

#include "host/plugin.h"
#include "host/opener/system_opener.h"

namespace orvexa::host {

// The link-opening plug-in "opener", with its page script and three commands:
//   open_url {url}            opens the address when it lies in the table's opener URL scope,
//                             else fails with "Not allowed to open url " + url;
//   open_path {path}          opens an absolute path with its default program;
//   reveal_item_in_dir {path} shows the folder holding an absolute path.
// Each answers null on success and a message string on failure.
Plugin opener_plugin(std::shared_ptr<SystemOpener> opener);

// The same over the platform's own opener.
Plugin opener_plugin();

}  // namespace orvexa::host
