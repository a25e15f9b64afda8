#include "stop_signals.h"

#include <glib-unix.h>
#include <signal.h>

namespace orvexa::soak {

namespace {

bool requested = false;

gboolean on_stop_signal(gpointer) {
  requested = true;
  return G_SOURCE_CONTINUE;
}

}  // namespace

void watch_for_stop_signals() {
  g_unix_signal_add(SIGINT, on_stop_signal, nullptr);
  g_unix_signal_add(SIGTERM, on_stop_signal, nullptr);
}

bool stop_requested() { return requested; }

}  // namespace orvexa::soak
