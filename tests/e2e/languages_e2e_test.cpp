// The page in every language it has a catalog for, in the program's own engine and window
// (500 x 650): the header one row with nothing clipped, no label cut or over its value, the About
// dialog inside the window; measured on the elements by page/tests/text_fit.mjs, with a
// screenshot of the window and of the dialog per language in build/language-screenshots/.
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host_session_test.h"
#include "main_loop.h"
#include "page_script.h"
#include "shell/application_context.h"
#include "shell/catalog.h"
#include "shell/user_texts.h"

namespace orvexa::e2e {
namespace {

using nlohmann::json;

// The widest content a card meets: a long adapter name, an IPv6 card, and the reply's
// placeholder record with its "N/A" values.
constexpr char wide_records[] = R"([
  {"name":"Wireless LAN adapter Wi-Fi","friendly_name":"Wireless LAN adapter Wi-Fi",
   "ip":"192.168.100.123","ipv6":"fe80::8d4c:2f1a:93b7:5e10%12","subnet_mask":"255.255.255.0",
   "gateway":"N/A","is_ipv4":true},
  {"name":"Tunnel adapter","friendly_name":"Tunnel adapter","ip":"10.0.0.2",
   "ipv6":"2001:db8::1","subnet_mask":"64","gateway":"fe80::1%3","is_ipv4":false},
  {"name":"Error","friendly_name":"Error","ip":"未能获取网络接口信息","ipv6":null,
   "subnet_mask":"N/A","gateway":"N/A","is_ipv4":true}])";

// The measuring functions, as a script that defines them in the page.
std::string text_fit_script() {
  std::ifstream file(ORVEXA_TEXT_FIT_SCRIPT);
  std::stringstream text;
  text << file.rdbuf();
  std::string script = text.str();
  for (std::size_t at; (at = script.find("export function")) != std::string::npos;) {
    script.erase(at, std::string("export ").size());
  }
  return script;
}

bool save_snapshot(WebKitWebView* view, const std::filesystem::path& path) {
  struct Taking {
    bool done = false;
    bool saved = false;
    std::string path;
  } taking{.done = false, .saved = false, .path = path.string()};
  webkit_web_view_get_snapshot(
      view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        auto* state = static_cast<Taking*>(data);
        cairo_surface_t* surface =
            webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        if (surface != nullptr) {
          state->saved =
              cairo_surface_write_to_png(surface, state->path.c_str()) == CAIRO_STATUS_SUCCESS;
          cairo_surface_destroy(surface);
        }
        state->done = true;
      },
      &taking);
  run_loop_until([&] { return taking.done; }, std::chrono::seconds(10));
  return taking.saved;
}

using LanguagesTest = HostSessionTest;

TEST_F(LanguagesTest, EveryLanguageFitsTheWindowInTheProgramsEngine) {
  const std::string fit = text_fit_script();
  ASSERT_NE(fit.find("function measureWindow"), std::string::npos) << ORVEXA_TEXT_FIT_SCRIPT;
  const std::filesystem::path shots = ORVEXA_LANGUAGE_SCREENSHOTS;
  std::filesystem::create_directories(shots);

  for (const shell::CatalogTexts& catalog : shell::catalogs()) {
    const std::string language(catalog.code);
    SCOPED_TRACE(language);
    auto context = shell::build_application_context();
    ASSERT_TRUE(context) << context.error();
    host::HostContext host_context = std::move(context.value().host);
    host_context.texts = shell::user_texts(std::vector<std::string>{language});
    ASSERT_EQ(host_context.texts.language, language);
    auto command = std::make_shared<ScriptedNetworkCommand>();
    command->reply = wide_records;
    auto host = host::gtk::GtkHost::create(std::move(host_context), {}, command->handler());
    ASSERT_TRUE(host) << host.error();
    auto windows = host.value()->open_windows();
    ASSERT_TRUE(windows && windows.value().size() == 1);
    const host::gtk::HostWindow window = windows.value().front();
    WebKitWebView* view = window.view;

    ASSERT_TRUE(
        wait_for_page(view, std::string(page_settled) + " && document.getAnimations().length === 0",
                      std::chrono::seconds(30)));
    auto measured = run_page_script(view, fit + "\nreturn measureWindow();");
    ASSERT_TRUE(measured) << measured.error();
    const json& m = measured.value();
    EXPECT_EQ(m["lang"], language);
    EXPECT_EQ(m["clipped"], json::array()) << m.dump();
    EXPECT_EQ(m["overlaps"], json::array()) << m.dump();
    EXPECT_TRUE(m["oneRow"]) << "the heading and both buttons share one row";
    EXPECT_TRUE(m["titleOnOneLine"]);
    EXPECT_TRUE(m["inside"]) << "the header stays inside the panel";
    EXPECT_TRUE(save_snapshot(view, shots / (language + ".png")));

    ASSERT_TRUE(
        run_page_script(view, "document.querySelectorAll('.button-group .el-button')[0].click();"));
    ASSERT_TRUE(wait_for_page(view,
                              "document.querySelector('.el-dialog') !== null && "
                              "document.getAnimations().length === 0"));
    auto dialog = run_page_script(view, fit + "\nreturn measureDialog();");
    ASSERT_TRUE(dialog) << dialog.error();
    const json& d = dialog.value();
    EXPECT_GE(d["top"].get<double>(), 0) << d.dump();
    EXPECT_LE(d["bottom"].get<double>(), d["height"].get<double>()) << d.dump();
    EXPECT_EQ(d["wide"], json::array()) << d.dump();
    EXPECT_TRUE(save_snapshot(view, shots / (language + "-about.png")));

    gtk_widget_destroy(GTK_WIDGET(window.window));
    run_loop_for(std::chrono::milliseconds(100));
  }
}

}  // namespace
}  // namespace orvexa::e2e
