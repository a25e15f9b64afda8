#include "main_loop.h"

#include <glib.h>

namespace orvexa::e2e {

bool run_loop_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A ticking source keeps the blocking iteration below from sleeping past the deadline.
  const guint tick = g_timeout_add(
      10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool held = done();
  while (!held && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    held = done();
  }
  g_source_remove(tick);
  return held;
}

void run_loop_for(std::chrono::milliseconds duration) {
  run_loop_until([] { return false; }, duration);
}

}  // namespace orvexa::e2e
