#pragma once

#include <string>
#include <utility>

#include "host/host_call.h"

namespace orvexa::host {

// Passes on the first answer only, so a handler that answers twice cannot answer a call twice,
// and tells whether an answer went out.
class OnceResponder final : public CallResponder {
 public:
  explicit OnceResponder(CallResponder& target) : target_(target) {}

  void resolve(std::string json_text) override {
    if (answered_) return;
    answered_ = true;
    target_.resolve(std::move(json_text));
  }
  void reject(std::string json_value) override {
    if (answered_) return;
    answered_ = true;
    target_.reject(std::move(json_value));
  }
  bool answered() const { return answered_; }

 private:
  CallResponder& target_;
  bool answered_ = false;
};

}  // namespace orvexa::host
