#pragma once

#include <glib-object.h>

#include <memory>

namespace orvexa::host::gtk {

// Owns one reference to a GObject and drops it when it goes out of scope.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference the caller already holds (a "transfer full" return value).
template <class T>
GObjectPtr<T> adopt_object(T* object) {
  return GObjectPtr<T>(object);
}

// Owns memory allocated by GLib (g_free).
struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

// Owns a GError.
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

}  // namespace orvexa::host::gtk
