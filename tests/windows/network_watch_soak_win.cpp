// A soak of the Windows network watch through its seam: 10,000 notifications from threads of
// their own, in batches, to a watch started again every 1,000, the loop's thread running each
// batch. Prints the process's handles, windows and memory at the start and the end; with
// --check, ends with status 1 when they grew past a small tolerance.
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

#include <cstdio>
#include <cstring>
#include <memory>

#include "fake_network_notifications.h"
#include "message_pump_win.h"
#include "platform/network_watch_win.h"

namespace {

using namespace orvexa::testing;

struct Figures {
  DWORD handles = 0;          // kernel handles open, probed one by one (Wine's count is 0)
  DWORD handles_counted = 0;  // GetProcessHandleCount, where the system keeps the count
  int windows = 0;            // top-level and message-only windows of this process
  SIZE_T heap_in_use = 0;     // bytes of busy blocks in every heap of the process
  SIZE_T working_set = 0;
};

DWORD probed_handles() {
  DWORD open = 0;
  DWORD flags = 0;
  for (ULONG_PTR value = 4; value < 0x40000; value += 4) {
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++open;
  }
  return open;
}

int process_windows() {
  int count = 0;
  for (HWND parent : {HWND(nullptr), HWND_MESSAGE}) {
    for (HWND window = FindWindowExW(parent, nullptr, nullptr, nullptr); window != nullptr;
         window = FindWindowExW(parent, window, nullptr, nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == GetCurrentProcessId()) ++count;
    }
  }
  return count;
}

SIZE_T heap_in_use() {
  HANDLE heaps[64];
  const DWORD count = GetProcessHeaps(64, heaps);
  SIZE_T busy = 0;
  for (DWORD at = 0; at < count && at < 64; ++at) {
    if (!HeapLock(heaps[at])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[at], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
    }
    HeapUnlock(heaps[at]);
  }
  return busy;
}

Figures figures() {
  Figures now;
  now.handles = probed_handles();
  GetProcessHandleCount(GetCurrentProcess(), &now.handles_counted);
  now.windows = process_windows();
  now.heap_in_use = heap_in_use();
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory)) {
    now.working_set = memory.WorkingSetSize;
  }
  return now;
}

void print(const char* when, const Figures& f) {
  std::printf(
      "%-6s handles %lu (system count %lu), windows %d, heap in use %.1f KiB, working set %.1f "
      "KiB\n",
      when, f.handles, f.handles_counted, f.windows, static_cast<double>(f.heap_in_use) / 1024.0,
      static_cast<double>(f.working_set) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
  constexpr int notifications = 10000;
  constexpr int per_batch = 10;
  constexpr int per_watch = 1000;
  // Tolerances: a thread or two of the system's may come and go; the heap may keep a few blocks
  // it grew to. A watch's window or registration left behind each round would be 10 of each.
  constexpr DWORD handle_tolerance = 8;
  constexpr SIZE_T memory_tolerance = 256 * 1024;

  reset_fake_notifications();
  long long changed = 0;
  std::unique_ptr<orvexa::platform::NetworkWatch> watch;
  auto restart = [&] {
    watch.reset();
    reset_fake_notifications();
    auto started = orvexa::platform::watch_network([&] { ++changed; }, fake_notify_functions());
    if (!started) {
      std::fprintf(stderr, "the watch did not start: %s\n", started.error().c_str());
      std::exit(2);
    }
    watch = std::move(started).value();
  };
  // A first round warms what the run keeps for good (the window class, the thread library).
  restart();
  notify_from_another_thread(NotifyKind::interfaces, per_batch);
  pump_until([&] { return changed > 0; }, 5000);
  watch.reset();
  reset_fake_notifications();
  const Figures start = figures();
  print("start", start);

  const ULONGLONG began = GetTickCount64();
  long long batches = 0;
  for (int sent = 0; sent < notifications; sent += per_batch) {
    if (sent % per_watch == 0) restart();
    const long long before = changed;
    notify_from_another_thread(static_cast<NotifyKind>((sent / per_batch) % 3), per_batch);
    if (!pump_until([&] { return changed > before; }, 5000)) {
      std::fprintf(stderr, "a batch never reached the loop after %d notifications\n", sent);
      return 1;
    }
    ++batches;
  }
  watch.reset();
  reset_fake_notifications();
  pump_for(100);
  const Figures end = figures();
  print("end", end);
  std::printf("%d notifications in %lld batches, %lld calls of changed, %llu ms\n", notifications,
              batches, changed, GetTickCount64() - began);

  if (!check) return 0;
  bool flat = true;
  if (end.handles > start.handles + handle_tolerance) {
    std::printf("handles grew by %lu (tolerance %lu)\n", end.handles - start.handles,
                handle_tolerance);
    flat = false;
  }
  if (end.windows != start.windows) {
    std::printf("windows went from %d to %d\n", start.windows, end.windows);
    flat = false;
  }
  if (end.heap_in_use > start.heap_in_use + memory_tolerance) {
    std::printf("heap in use grew by %.1f KiB (tolerance %.1f KiB)\n",
                static_cast<double>(end.heap_in_use - start.heap_in_use) / 1024.0,
                static_cast<double>(memory_tolerance) / 1024.0);
    flat = false;
  }
  std::printf(flat ? "flat within tolerance\n" : "NOT flat\n");
  return flat ? 0 : 1;
}
