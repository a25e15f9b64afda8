#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "host/host_call.h"

namespace orvexa::host::gtk {

// Answers one bridge message through its script message reply. The page receives an envelope
// built in the message's own JavaScript context ({ok: true, value} or {ok: false, error}),
// which the injected script unwraps. Only the first answer counts; a responder dropped without
// an answer rejects the call, so the page's promise always settles.
class BridgeResponder final : public CallResponder {
 public:
  BridgeResponder(WebKitScriptMessageReply* reply, JSCContext* context);
  ~BridgeResponder() override;
  BridgeResponder(const BridgeResponder&) = delete;
  BridgeResponder& operator=(const BridgeResponder&) = delete;

  void resolve(std::string json_text) override;
  void reject(std::string json_value) override;

  bool answered() const { return reply_ == nullptr; }

 private:
  void answer(bool ok, const std::string& json);

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

}  // namespace orvexa::host::gtk
