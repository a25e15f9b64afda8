#include "host/gtk/gtk_settings_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace orvexa::host::gtk {
namespace {

namespace fs = std::filesystem;

class GtkSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("orvexa-gtk-settings-" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (const char* name : {"user", "system", "etc"}) fs::create_directories(folder(name));
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path folder(const char* name) const { return root_ / name; }
  void write(const char* name, const std::string& text) const {
    fs::create_directories(folder(name) / "gtk-3.0");
    std::ofstream(folder(name) / "gtk-3.0" / "settings.ini") << text;
  }

  fs::path root_;
};

// The first folder whose file sets the preference to a boolean wins, as it wins in GTK; a file
// without it, with another group or with a value GTK cannot read, leaves it to the next.
TEST_F(GtkSettingsFile, FirstFolderThatSetsTheDarkPreferenceWins) {
  struct Case {
    const char* user;
    const char* system;
    std::optional<bool> dark;
  };
  const Case cases[] = {
      {"[Settings]\ngtk-application-prefer-dark-theme=1\n", "", true},
      {"[Settings]\ngtk-application-prefer-dark-theme=false\n",
       "[Settings]\ngtk-application-prefer-dark-theme=true\n", false},
      {"[Settings]\ngtk-theme-name=Breeze\n", "[Settings]\ngtk-application-prefer-dark-theme=1\n",
       true},
      {"[Other]\ngtk-application-prefer-dark-theme=1\n", "", std::nullopt},
      {"[Settings]\ngtk-application-prefer-dark-theme=dark\n",
       "[Settings]\ngtk-application-prefer-dark-theme=0\n", false},
      {"not a key file", "", std::nullopt},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder("user") / "gtk-3.0");
    fs::remove_all(folder("system") / "gtk-3.0");
    if (c.user != nullptr) write("user", c.user);
    if (c.system != nullptr) write("system", c.system);
    EXPECT_EQ(settings_file_prefers_dark({folder("user"), folder("system"), folder("etc")}), c.dark)
        << (c.user != nullptr ? c.user : "(no files)");
  }
}

}  // namespace
}  // namespace orvexa::host::gtk
