#include "host/gtk/bridge_responder.h"

#include "host/gtk/gtk_object.h"

namespace orvexa::host::gtk {

BridgeResponder::BridgeResponder(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)),
      context_(static_cast<JSCContext*>(g_object_ref(context))) {}

BridgeResponder::~BridgeResponder() {
  if (reply_ != nullptr) answer(false, "\"The command was not answered\"");
  g_object_unref(context_);
}

void BridgeResponder::resolve(std::string json_text) { answer(true, json_text); }

void BridgeResponder::reject(std::string json_value) { answer(false, json_value); }

void BridgeResponder::answer(bool ok, const std::string& json) {
  if (reply_ == nullptr) return;
  // Reply values are made in the message's own context: a context of their own would be torn
  // down while the engine still holds the value.
  GObjectPtr<JSCValue> payload = adopt_object(jsc_value_new_from_json(context_, json.c_str()));
  if (!payload || jsc_context_get_exception(context_) != nullptr) {
    jsc_context_clear_exception(context_);
    ok = false;
    payload =
        adopt_object(jsc_value_new_string(context_, "The command's answer is not valid JSON"));
  }
  GObjectPtr<JSCValue> envelope = adopt_object(jsc_value_new_object(context_, nullptr, nullptr));
  GObjectPtr<JSCValue> flag = adopt_object(jsc_value_new_boolean(context_, ok));
  jsc_value_object_set_property(envelope.get(), "ok", flag.get());
  jsc_value_object_set_property(envelope.get(), ok ? "value" : "error", payload.get());
  webkit_script_message_reply_return_value(reply_, envelope.get());
  webkit_script_message_reply_unref(reply_);
  reply_ = nullptr;
}

}  // namespace orvexa::host::gtk
