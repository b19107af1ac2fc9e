// On the full-HD screen a control's text grows with the control: the expenses form's entries and
// buttons, the wages list's add button, the production order's quantity and buttons, the
// manufacturing page's and raw materials' buttons, and the print settings' printer entry were
// left at the toolkit's small default in controls grown half as tall again (a 12 px hint in a
// 50 px entry). The sales log's two search hints show whole on every till screen, in French
// too, where cut they both read "Rechercher par nom de …".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

#include "app_test_util.h"
#include "core/translator.h"
#include "customers/crm_tab.h"
#include "customers/sales_log_view.h"
#include "settings/settings_tab.h"
#include "support/layout_audit.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

class FullHdTextsTest : public ::testing::Test {
 protected:
  void TearDown() override { translator().set_language(QStringLiteral("ar")); }

  TempProgramDir dir_;
  const UserData admin_ = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
};

TEST_F(FullHdTextsTest, AControlsTextGrowsWithTheControl) {
  const QSize size = kAuditSizes[2];
  struct Place {
    const char* page;
    const char* subtab;  // of the settings, or none
    const char* press;   // the page's button to its view, or none
    std::vector<const char*> controls;
  };
  const Place places[] = {
      {"expenses",
       nullptr,
       nullptr,
       {"title_ent", "amount_ent", "note_ent", "save_btn", "refresh_btn", "delete_btn"}},
      {"expenses", nullptr, "employees_tab_btn", {"add_employee_btn"}},
      {"manufacturing",
       nullptr,
       nullptr,
       {"qty_entry", "confirm_btn", "excel_btn", "print_req_btn", "history_refresh_btn",
        "manage_recipes_btn"}},
      {"manufacturing", nullptr, "materials_tab_btn", {"new_material_btn", "materials_refresh_btn"}},
      {"settings", "invoice", nullptr, {"printer_combo"}},
  };
  for (const char* lang : {"fr", "ar"}) {
    translator().set_language(QString::fromLatin1(lang));
    auto window = loaded_window(admin_, {}, audit_screen(size));
    ASSERT_TRUE(show_on_screen(window.get(), size));
    for (const Place& place : places) {
      SCOPED_TRACE(std::string(lang) + " " + place.page);
      ASSERT_TRUE(window->show_page(QString::fromLatin1(place.page)));
      if (place.subtab) {
        auto* settings = window->findChild<settings_ui::SettingsTab*>();
        ASSERT_NE(settings, nullptr);
        settings->switch_subtab(QString::fromLatin1(place.subtab));
      }
      if (place.press) {
        auto* button = window->tab()->findChild<QPushButton*>(QString::fromLatin1(place.press));
        ASSERT_NE(button, nullptr) << place.press;
        button->click();
      }
      wait_layout_settled(window.get(), 3000);
      for (const char* name : place.controls) {
        QWidget* control = window->tab()->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        // An editable drop-down shows its text in its own entry.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
          control = combo->lineEdit();
        const int pixels = QFontInfo(control->font()).pixelSize();
        // The page's labels and the other pages' entries stand at about two fifths.
        EXPECT_GE(pixels * 20, control->height() * 7)
            << name << ": a " << pixels << " px text in a " << control->height() << " px control";
      }
    }
  }
}

TEST_F(FullHdTextsTest, TheSalesLogsSearchHintsShowWhole) {
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("customers")));
    auto* page = qobject_cast<CRMTab*>(window.tab());
    ASSERT_NE(page, nullptr);
    page->show_sales_log_view();
    wait_layout_settled(&window, 3000);
    int hints = 0;
    for (QLineEdit* entry : page->sales_log_view()->findChildren<QLineEdit*>()) {
      if (entry->placeholderText().isEmpty() || !entry->isVisible()) continue;
      ++hints;
      EXPECT_LE(QFontMetrics(entry->font()).horizontalAdvance(entry->placeholderText()),
                entry_text_room(entry))
          << entry->placeholderText().toStdString();
    }
    EXPECT_EQ(hints, 2);
  });
}

}  // namespace
}  // namespace pos::test
