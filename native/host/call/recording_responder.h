#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/host_call.h"

namespace orvexa::host {

// A responder for tests: keeps every answer it is given, in order.
class RecordingResponder final : public CallResponder {
 public:
  struct Answer {
    bool resolved = false;
    std::string json;
  };

  void resolve(std::string json_text) override { answers.push_back({true, std::move(json_text)}); }
  void reject(std::string json_value) override {
    answers.push_back({false, std::move(json_value)});
  }

  std::vector<Answer> answers;
};

}  // namespace orvexa::host
