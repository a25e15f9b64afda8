#include "host/gtk/bridge_message.h"

#include <gtest/gtest.h>

#include <string>

#include "host/gtk/gtk_object.h"

namespace orvexa::host::gtk {
namespace {

constexpr char kSecret[] = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Builds the message in a JavaScript context of its own, the way the engine hands it over.
class BridgeMessageTest : public testing::Test {
 protected:
  Result<BridgeMessage, std::string> read(const std::string& expression) {
    const std::string script =
        "(() => { const secret = '" + std::string(kSecret) + "'; return (" + expression + "); })()";
    GObjectPtr<JSCValue> message =
        adopt_object(jsc_context_evaluate(context_.get(), script.c_str(), -1));
    EXPECT_EQ(jsc_context_get_exception(context_.get()), nullptr) << expression;
    return read_bridge_message(message.get(), kSecret);
  }

  GObjectPtr<JSCContext> context_ = adopt_object(jsc_context_new());
};

TEST_F(BridgeMessageTest, ProperMessageGivesTheCommandAndItsArgumentsAsJson) {
  auto message =
      read("{secret, id: 3, command: 'plugin:window|title', args: {label: 'main', n: [1, 2]}}");
  ASSERT_TRUE(message) << message.error();
  EXPECT_EQ(message.value().command, "plugin:window|title");
  EXPECT_EQ(message.value().arguments_json, R"({"label":"main","n":[1,2]})");

  auto without_args = read("{secret, command: 'get_network_interfaces'}");
  ASSERT_TRUE(without_args) << without_args.error();
  EXPECT_EQ(without_args.value().arguments_json, "{}");
}

TEST_F(BridgeMessageTest, MessageFailingAnyCheckIsRefusedWithItsReason) {
  const std::string outside = "Command bridge refused a call from outside the application";
  const std::string malformed = "Malformed command bridge message: ";
  struct Case {
    std::string expression;
    std::string error;
  };
  const Case cases[] = {
      {"undefined", malformed + "not an object"},
      {"42", malformed + "not an object"},
      {"() => 1", malformed + "not an object"},
      {"[secret, 'get_network_interfaces']", malformed + "not an object"},
      {"{command: 'x'}", outside},
      {"{secret: secret.toUpperCase(), command: 'x'}", outside},
      {"{secret: secret + '0', command: 'x'}", outside},
      {"{secret: new String(secret), command: 'x'}", outside},
      {"{get secret() { throw new Error('no'); }, command: 'x'}", outside},
      {"{secret, get command() { throw new Error('no'); }}", malformed + "no command name"},
      {"{secret, command: ''}", malformed + "no command name"},
      {"{secret, command: ['x']}", malformed + "no command name"},
      {"{secret, command: 'x'.repeat(257)}", malformed + "the command name is too long"},
      {"{secret, command: 'x', args: null}", malformed + "the arguments are not an object"},
      {"{secret, command: 'x', args: () => 1}", malformed + "the arguments are not an object"},
      {"{secret, command: 'x', args: (() => { const a = {}; a.self = a; return a; })()}",
       malformed + "the arguments cannot be written as JSON"},
      {"{secret, command: 'x', args: {toJSON() { throw new Error('no'); }}}",
       malformed + "the arguments cannot be written as JSON"},
      {"{secret, command: 'x', args: {blob: 'x'.repeat(1 << 20)}}",
       malformed + "the arguments are larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    auto message = read(c.expression);
    ASSERT_FALSE(message) << c.expression;
    EXPECT_EQ(message.error(), c.error) << c.expression;
    // A refused message leaves no pending exception behind in the page's context.
    EXPECT_EQ(jsc_context_get_exception(context_.get()), nullptr) << c.expression;
  }
}

}  // namespace
}  // namespace orvexa::host::gtk
