#include "ui_queue.h"

#include <map>
#include <memory>
#include <mutex>

#include "event_log.h"

namespace orvexa::runtime_sim {

namespace {

constexpr UINT run_task = WM_APP + 7;

struct Queue {
  std::mutex guard;
  HWND window = nullptr;
  UINT_PTR next_id = 1;
  std::map<UINT_PTR, std::function<void()>> tasks;
  std::function<void(const std::string&)> command;
};

Queue& queue() {
  static Queue* shared = new Queue;  // never destroyed: tasks may be posted until the very end
  return *shared;
}

std::function<void()> take(UINT_PTR id) {
  std::lock_guard lock(queue().guard);
  auto found = queue().tasks.find(id);
  if (found == queue().tasks.end()) return {};
  auto task = std::move(found->second);
  queue().tasks.erase(found);
  return task;
}

LRESULT CALLBACK queue_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == run_task || message == WM_TIMER) {
    if (message == WM_TIMER) KillTimer(window, wparam);
    if (auto task = take(wparam)) task();
    return 0;
  }
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    std::string text(static_cast<const char*>(data->lpData), data->cbData);
    log_event("command", {{"text", text}});
    // The command acts later, not inside the sender's call.
    run_later([text] {
      if (queue().command) queue().command(text);
    });
    return TRUE;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void start_ui_queue() {
  if (queue().window != nullptr) return;
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = queue_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"OrvexaRuntimeSimulator";
  RegisterClassW(&window_class);
  queue().window = CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                   nullptr, window_class.hInstance, nullptr);
  if (queue().window == nullptr) log_event("violation", {{"what", "no message window"}});
}

void run_later(std::function<void()> task, unsigned delay_ms) {
  UINT_PTR id = 0;
  {
    std::lock_guard lock(queue().guard);
    id = queue().next_id++;
    queue().tasks.emplace(id, std::move(task));
  }
  if (delay_ms == 0) {
    PostMessageW(queue().window, run_task, id, 0);
  } else {
    SetTimer(queue().window, id, delay_ms, nullptr);
  }
}

void run_in_background(std::function<void()> task) {
  auto* owned = new std::function<void()>(std::move(task));
  const PTP_SIMPLE_CALLBACK run = [](PTP_CALLBACK_INSTANCE, void* context) {
    std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(context));
    (*work)();
  };
  if (!TrySubmitThreadpoolCallback(run, owned, nullptr)) {
    log_event("violation", {{"what", "no thread for background work"}});
    delete owned;
  }
}

void on_command(std::function<void(const std::string&)> handler) {
  queue().command = std::move(handler);
}

}  // namespace orvexa::runtime_sim
