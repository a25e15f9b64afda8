#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace orvexa::host::win {

// Owns one GDI object (brush, font, …) and deletes it when it goes.
struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

}  // namespace orvexa::host::win
