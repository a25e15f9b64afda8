#include "parent_watch.h"

#include <map>
#include <memory>

#include "event_log.h"

namespace orvexa::runtime_sim {

namespace {

constexpr wchar_t watch_class[] = L"OrvexaRuntimeSimParentWatch";

using Pending = std::map<int, std::function<void()>>;

struct Watch {
  HWND window = nullptr;
  Pending pending;
  int next = 1;
};

std::map<HWND, std::shared_ptr<Watch>>& watches() {
  static auto* all = new std::map<HWND, std::shared_ptr<Watch>>;
  return *all;
}

LRESULT CALLBACK watch_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    const HWND parent = GetParent(window);
    auto found = watches().find(parent);
    if (found != watches().end()) {
      const auto watch = found->second;
      watches().erase(found);
      log_event("parent_destroyed", {{"pending_creations", watch->pending.size()}});
      Pending aborting = std::move(watch->pending);
      for (auto& entry : aborting) entry.second();
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

std::shared_ptr<Watch> watch_of(HWND parent) {
  auto& watch = watches()[parent];
  if (watch) return watch;
  watch = std::make_shared<Watch>();
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = watch_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = watch_class;
  RegisterClassW(&window_class);
  watch->window = CreateWindowExW(0, watch_class, L"", WS_CHILD, 0, 0, 0, 0, parent, nullptr,
                                  window_class.hInstance, nullptr);
  return watch;
}

}  // namespace

std::function<void()> on_parent_destroyed(HWND parent, std::function<void()> abort) {
  const auto watch = watch_of(parent);
  const int id = watch->next++;
  watch->pending.emplace(id, std::move(abort));
  std::weak_ptr<Watch> weak = watch;
  return [weak, id] {
    if (auto alive = weak.lock()) alive->pending.erase(id);
  };
}

}  // namespace orvexa::runtime_sim
