// The settings window inside the main window: it shares the window's cloud manager, and a
// language choice rebuilds the whole window in that language with the settings open again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "app/appearance.h"
#include "app/pos_app.h"
#include "app_test_util.h"
#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "sales/product_grid.h"
#include "settings/about_page.h"
#include "settings/field_visibility_page.h"
#include "settings/plugin_cards.h"
#include "settings/settings_tab.h"
#include "support/temp_program_dir.h"
#include "ui/colors.h"
#include "ui/message_box.h"

namespace pos {
namespace {

class SettingsPageTest : public ::testing::Test {
 protected:
  // The language and the appearance are shared by the whole process, so each test puts them back
  // for the next one.
  void TearDown() override {
    translator().set_language("ar");
    app::apply_appearance("light");
  }
  test::TempProgramDir dir_;
};

TEST_F(SettingsPageTest, ALanguageChoiceRebuildsTheWindowAndReopensTheSettings) {
  auto window = test::loaded_window(test::employee("admin", {}));
  ASSERT_TRUE(window->show_page("settings"));
  // The QPointer turns null when the page is deleted, which is how the test tells a rebuilt page
  // from one that was kept.
  QPointer<settings_ui::SettingsTab> first = qobject_cast<settings_ui::SettingsTab*>(window->tab());
  ASSERT_TRUE(first);
  if (window->cloud_manager()) {
    EXPECT_EQ(first->cloud_manager(), window->cloud_manager());
  }
  first->findChild<QRadioButton*>("language_en")->click();
  // The clicked button sits inside the page that is to be replaced, so the page is expected gone
  // only after the pending events have run.
  test::flush_events();
  EXPECT_FALSE(first);
  auto* reopened = qobject_cast<settings_ui::SettingsTab*>(window->tab());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->active_subtab(), "app");
  EXPECT_TRUE(reopened->is_ltr());
  EXPECT_EQ(get_setting("language"), "en");
  EXPECT_EQ(window->tab_key(), "settings");
}

// The cloud page's last syncs follow the window's sync log: a line logged while it is on view
// shows there at once, as on the sync bar, beside the lines it had.
TEST_F(SettingsPageTest, TheCloudPagesLastSyncsTakeTheLinesLoggedWhileItIsShown) {
  auto window = test::loaded_window(test::employee("admin", {}));
  ASSERT_NE(window->cloud_manager(), nullptr);
  // Logged and written before the settings page exists, so this line can reach the box only from
  // the earlier log.
  window->cloud_manager()->add_log(LogText::plain("before the page"));
  ASSERT_TRUE(window->cloud_manager()->wait_for_log());
  ASSERT_TRUE(window->show_page("settings"));
  auto* settings = qobject_cast<settings_ui::SettingsTab*>(window->tab());
  ASSERT_NE(settings, nullptr);
  // The inner page is chosen before the add-ons subtab opens, so the cloud page is the one on view
  // there.
  settings->set_active_addon_subtab(QStringLiteral("cloud"));
  settings->switch_subtab("addons");
  test::flush_events();
  auto* box = window->findChild<QPlainTextEdit*>("log_text");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->toPlainText().contains("before the page")) << box->toPlainText().toStdString();
  // Two rounds, because a box that refreshed only once would still pass with the first line.
  for (const char* line : {"first after", "second after"}) {
    window->cloud_manager()->add_log(LogText::plain(QString::fromLatin1(line)));
    // The line has to be written first; the flush then delivers the update to the box on this
    // thread.
    ASSERT_TRUE(window->cloud_manager()->wait_for_log());
    test::flush_events();
    EXPECT_TRUE(box->toPlainText().contains(QString::fromLatin1(line)))
        << line << "\n" << box->toPlainText().toStdString();
  }
}

TEST_F(SettingsPageTest, DarkModeReachesTheOpenWindowAtOnce) {
  auto window = test::loaded_window(test::employee("admin", {}));
  ASSERT_TRUE(window->show_page("settings"));
  auto* tab = qobject_cast<settings_ui::SettingsTab*>(window->tab());
  ASSERT_NE(tab, nullptr);
  // The dark colour must be absent beforehand, or finding it after the click would prove nothing.
  EXPECT_FALSE(tab->content_frame()->styleSheet().contains("#242424"));
  tab->findChild<QCheckBox*>("dark_mode_switch")->click();
  // No events are flushed after the click: the mode, the stored choice and the frame's style must
  // all have changed by the time it returns.
  EXPECT_TRUE(is_dark_mode());
  EXPECT_EQ(get_appearance_mode(), "dark");
  EXPECT_TRUE(tab->content_frame()->styleSheet().contains("#242424"));
  // Unlike a language choice, a change of look restyles the page in place and does not rebuild it.
  EXPECT_EQ(window->tab(), tab) << "the page stays";
}

TEST_F(SettingsPageTest, TheFieldsSaveReLaysTheSalesPageAlreadyBuilt) {
  auto window = test::loaded_window(test::employee("admin", {}));
  ASSERT_TRUE(window->show_page("sales"));
  // The pointer is kept while the settings are on view. The cached sales page still owns this
  // grid, so the last check reads the same object and shows it was laid out again, from 5 columns
  // to 7.
  auto* grid = window->cached_page("sales")->findChild<sales::ProductGrid*>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->columns(), 5);
  ASSERT_TRUE(window->show_page("settings"));
  auto* tab = qobject_cast<settings_ui::SettingsTab*>(window->tab());
  ASSERT_NE(tab, nullptr);
  tab->switch_subtab("fields");
  auto* page = qobject_cast<settings_ui::FieldVisibilityPage*>(tab->current_page());
  ASSERT_NE(page, nullptr);
  page->columns_menu()->setCurrentText("7");
  // Answers any message box the save raises, which would otherwise wait for a user. The handler is
  // global, so the previous one is put back right after the save.
  const auto previous = set_message_box_handler(
      [](MessageKind, QWidget*, const QString&, const QString&) { return MessageAnswer::Ok; });
  page->save_field_visibility_settings();
  set_message_box_handler(previous);
  EXPECT_EQ(grid->columns(), 7);
}

TEST_F(SettingsPageTest, ACardSwitchRebuildsTheWindowOnTheFirstSubtab) {
  auto window = test::loaded_window(test::employee("admin", {}));
  ASSERT_TRUE(window->show_page("settings"));
  QPointer<settings_ui::SettingsTab> first = qobject_cast<settings_ui::SettingsTab*>(window->tab());
  ASSERT_TRUE(first);
  // Leaving the first subtab matters: the rebuilt page must come back on "app", not on "about"
  // where the click was made.
  first->switch_subtab("about");
  auto* about = qobject_cast<settings_ui::AboutPage*>(first->current_page());
  ASSERT_NE(about, nullptr);
  // The feature is on at this point, so one click on its card switches it off.
  about->plugins()->button("cloud_sync")->click();
  test::flush_events();
  EXPECT_FALSE(is_plugin_enabled("cloud_sync"));
  EXPECT_FALSE(first);
  // With the feature off, the rebuilt window has no sync bar at all, not a hidden one.
  EXPECT_EQ(window->sync_bar(), nullptr);
  auto* reopened = qobject_cast<settings_ui::SettingsTab*>(window->tab());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->active_subtab(), "app");
}

}  // namespace
}  // namespace pos
