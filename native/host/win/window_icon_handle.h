#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "host/host_app.h"

namespace orvexa::host::win {

struct IconDeleter {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// An icon made from raw RGBA pixels (rows top to bottom), or empty when the pixels do not
// match the size or the system cannot make it.
UniqueIcon icon_from_rgba(const WindowIcon& icon);

}  // namespace orvexa::host::win
