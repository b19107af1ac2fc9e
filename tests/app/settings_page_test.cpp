// The settings window inside the main window: it shares the window's cloud manager, and a
// language choice rebuilds the whole window in that language with the settings open again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>

#include "app/appearance.h"
#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/db.h"
#include "core/translator.h"
#include "settings/settings_tab.h"
#include "support/temp_program_dir.h"
#include "ui/colors.h"

namespace pos {
namespace {

class SettingsPageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    translator().set_language("ar");
    app::apply_appearance("light");
  }
  test::TempProgramDir dir_;
};

TEST_F(SettingsPageTest, ALanguageChoiceRebuildsTheWindowAndReopensTheSettings) {
  auto window = test::loaded_window(test::employee("admin", {}));
  ASSERT_TRUE(window->show_settings());
  QPointer<settings_ui::SettingsTab> first = qobject_cast<settings_ui::SettingsTab*>(window->tab());
  ASSERT_TRUE(first);
  if (window->cloud_manager()) EXPECT_EQ(first->cloud_manager(), window->cloud_manager());
  first->findChild<QRadioButton*>("language_en")->click();
  test::flush_events();
  EXPECT_FALSE(first);
  auto* reopened = qobject_cast<settings_ui::SettingsTab*>(window->tab());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->active_subtab(), "app");
  EXPECT_TRUE(reopened->is_ltr());
  EXPECT_EQ(get_setting("language"), "en");
  EXPECT_EQ(window->tab_key(), "settings");
}

TEST_F(SettingsPageTest, DarkModeReachesTheOpenWindowAtOnce) {
  auto window = test::loaded_window(test::employee("admin", {}));
  ASSERT_TRUE(window->show_settings());
  auto* tab = qobject_cast<settings_ui::SettingsTab*>(window->tab());
  ASSERT_NE(tab, nullptr);
  EXPECT_FALSE(tab->content_frame()->styleSheet().contains("#242424"));
  tab->findChild<QCheckBox*>("dark_mode_switch")->click();
  EXPECT_TRUE(is_dark_mode());
  EXPECT_EQ(get_appearance_mode(), "dark");
  EXPECT_TRUE(tab->content_frame()->styleSheet().contains("#242424"));
  EXPECT_EQ(window->tab(), tab) << "the page stays";
}

}  // namespace
}  // namespace pos
