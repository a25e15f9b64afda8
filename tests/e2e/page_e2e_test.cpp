#include <nlohmann/json.hpp>

#include "host_session_test.h"
#include "page_script.h"

namespace orvexa::e2e {
namespace {

using nlohmann::json;

constexpr char read_cards[] = R"js(
  return [...document.querySelectorAll('.interface-card')].map((card) => ({
    name: card.querySelector('.interface-name').textContent.trim(),
    values: [...card.querySelectorAll('.detail-row .value')].map((v) => v.textContent.trim()),
  }));)js";

constexpr char refresh_button[] = "[...document.querySelectorAll('.button-group .el-button')][1]";
constexpr char about_button[] = "[...document.querySelectorAll('.button-group .el-button')][0]";

using PageTest = HostSessionTest;

TEST_F(PageTest, ShowsOneCardPerRecordOfTheReply) {
  const int calls_before = session_->command().calls;
  ASSERT_TRUE(session_->reload_page());

  EXPECT_EQ(session_->command().calls, calls_before + 1);
  EXPECT_EQ(session_->command().arguments.back(), "{}");
  auto cards = run_page_script(view(), read_cards);
  ASSERT_TRUE(cards) << cards.error();
  EXPECT_EQ(cards.value(), json::parse(R"([
    {"name": "Ethernet", "values": ["192.168.1.20", "fe80::1", "255.255.255.0", "192.168.1.1"]},
    {"name": "Wi-Fi", "values": ["10.0.0.7", "N/A", "255.0.0.0", "N/A"]}])"));
}

TEST_F(PageTest, RejectedCallShowsTheFailureCardAndTheNextSuccessReplacesIt) {
  ASSERT_TRUE(session_->reload_page());
  session_->command().fail = true;
  ASSERT_TRUE(run_page_script(view(), std::string(refresh_button) + ".click();"));
  ASSERT_TRUE(wait_for_page(
      view(), "document.querySelector('.interface-name').textContent.trim() === 'Error'"));
  ASSERT_TRUE(wait_for_page(view(), page_settled));

  auto cards = run_page_script(view(), read_cards);
  ASSERT_TRUE(cards) << cards.error();
  EXPECT_EQ(cards.value(), json::parse(R"([
    {"name": "Error", "values": ["Failed to load network interfaces", "N/A", "N/A", "N/A"]}])"));

  session_->command().fail = false;
  ASSERT_TRUE(run_page_script(view(), std::string(refresh_button) + ".click();"));
  EXPECT_TRUE(wait_for_page(view(), "document.querySelectorAll('.interface-card').length === 2"));
}

TEST_F(PageTest, RefreshWhileACallIsInFlightIsIgnored) {
  ASSERT_TRUE(session_->reload_page());
  const int calls_before = session_->command().calls;
  // Both clicks land before the first call's answer can arrive.
  ASSERT_TRUE(run_page_script(view(), "const button = " + std::string(refresh_button) +
                                          "; button.click(); button.click();"));
  ASSERT_TRUE(wait_for_page(view(), page_settled));
  EXPECT_EQ(session_->command().calls, calls_before + 1);

  // Once the call is answered, the button works again.
  ASSERT_TRUE(run_page_script(view(), std::string(refresh_button) + ".click();"));
  ASSERT_TRUE(wait_for_page(view(), page_settled));
  EXPECT_EQ(session_->command().calls, calls_before + 2);
}

TEST_F(PageTest, AboutDialogShowsTheProgramsOwnTextAndCloses) {
  ASSERT_TRUE(session_->reload_page());
  ASSERT_TRUE(run_page_script(view(), std::string(about_button) + ".click();"));
  constexpr char dialog_open[] =
      "[...document.querySelectorAll('.el-dialog')].some((d) => d.offsetParent !== null && "
      "d.textContent.includes('关于Orvexa') && d.textContent.includes('Orvexa v0.1.0'))";
  ASSERT_TRUE(wait_for_page(view(), dialog_open));

  ASSERT_TRUE(run_page_script(view(), "document.querySelector('.el-dialog__headerbtn').click();"));
  EXPECT_TRUE(wait_for_page(view(), "!(" + std::string(dialog_open) + ")"));
}

}  // namespace
}  // namespace orvexa::e2e
