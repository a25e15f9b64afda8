#pragma once

#include <WebView2.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "com_object.h"

namespace orvexa::runtime_sim {

// The handlers added to one event, each under the token add_ gave out.
template <class Handler>
class EventList {
 public:
  HRESULT add(Handler* handler, EventRegistrationToken* token) {
    if (handler == nullptr || token == nullptr) return E_POINTER;
    token->value = next_token();
    handlers_.emplace_back(token->value, Ref<Handler>(handler));
    return S_OK;
  }
  HRESULT remove(EventRegistrationToken token) {
    std::erase_if(handlers_, [&](const auto& entry) { return entry.first == token.value; });
    return S_OK;
  }
  bool empty() const { return handlers_.empty(); }
  // Invokes each handler added before the event began, in order.
  template <class... Arguments>
  void raise(Arguments... arguments) const {
    const auto now = handlers_;
    for (const auto& entry : now) entry.second->Invoke(arguments...);
  }
  void clear() { handlers_.clear(); }

 private:
  static std::int64_t next_token() {
    static std::int64_t last = 0;
    return ++last;
  }
  std::vector<std::pair<std::int64_t, Ref<Handler>>> handlers_;
};

}  // namespace orvexa::runtime_sim

// add_/remove_ of an event whose handlers `list` keeps.
#define ORVEXA_SIM_EVENT(Name, Handler, list)                                                      \
  HRESULT STDMETHODCALLTYPE add_##Name(Handler* handler, EventRegistrationToken* token) override { \
    return list.add(handler, token);                                                               \
  }                                                                                                \
  HRESULT STDMETHODCALLTYPE remove_##Name(EventRegistrationToken token) override {                 \
    return list.remove(token);                                                                     \
  }
