// The appearance mode switched live from the settings: the pages already built (the seven the
// main window keeps, the cart with its line among them) take the new mode's colours as they
// are, without a rebuild, and back again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include "app/appearance.h"
#include "app/logic/navigation.h"
#include "app/page_spec.h"
#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/db.h"
#include "core/translator.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/sales_tab.h"
#include "support/layout_audit.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/till_shop.h"
#include "ui/colors.h"
#include "ui/modal_window.h"

namespace pos::test {
namespace {

class LiveModeSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_till_shop();
    app::apply_appearance(QStringLiteral("light"));
  }
  void TearDown() override {
    translator().set_language(QStringLiteral("ar"));
    app::apply_appearance(QStringLiteral("light"));
  }

  // Flips the settings page's dark switch, as the shop owner does.
  static void click_dark_switch(app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("settings")));
    auto* toggle = window.tab()->findChild<QCheckBox*>(QStringLiteral("dark_mode_switch"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    flush_events();
  }

  // Every page of the sidebar shown in turn; each audited in the window as it shows.
  static void expect_every_page(app::POSApp& window, const UserData& user,
                                QStringList (*audit)(QWidget*)) {
    for (const app::NavEntry& entry : app::visible_entries(user, true)) {
      if (!window.show_page(entry.label_key)) continue;
      wait_layout_settled(&window);
      const QStringList problems = audit(&window);
      EXPECT_TRUE(problems.isEmpty())
          << entry.label_key.toStdString() << " in " << appearance_mode().toStdString() << "\n"
          << problems.join('\n').toStdString();
    }
  }

  TempProgramDir dir;
  ShownBoxes boxes;
};

TEST_F(LiveModeSwitchTest, PagesBuiltBeforeASwitchFollowItAndKeepTheirState) {
  for (const char* lang : kAuditLanguages) {
    SCOPED_TRACE(lang);
    translator().set_language(QString::fromLatin1(lang));
    app::apply_appearance(QStringLiteral("light"));
    const UserData admin = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
    auto window = loaded_window(admin, {}, audit_screen(QSize(1366, 768)));
    ASSERT_TRUE(show_on_screen(window.get(), QSize(1366, 768)));

    // A sale in progress, then every page built in the light mode.
    ASSERT_TRUE(window->show_page(QStringLiteral("sales")));
    QPointer<SalesTab> sales = qobject_cast<SalesTab*>(window->tab());
    ASSERT_TRUE(sales);
    sales->product_entry()->setText(QString::fromLatin1(kTillBreadBarcode));
    QTest::keyClick(sales->product_entry(), Qt::Key_Return);
    flush_events();
    // The quantity dialog: its quantity, then its price, confirmed.
    ASSERT_TRUE(wait_until([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
    if (QApplication::focusWidget() != sales->product_entry()) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      flush_events();
    }
    const QList<sales::CartLine> cart = sales->cart_panel()->cart().lines();
    ASSERT_EQ(cart.size(), 1);
    for (const app::NavEntry& entry : app::visible_entries(admin, true)) {
      window->show_page(entry.label_key);
      wait_layout_settled(window.get());
    }

    click_dark_switch(*window);
    ASSERT_TRUE(is_dark_mode());
    expect_every_page(*window, admin, &audit_dark_backgrounds);
    EXPECT_EQ(window->cached_page(QStringLiteral("sales")), sales.data()) << "not rebuilt";
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->cart_panel()->cart().lines().size(), cart.size());

    click_dark_switch(*window);
    ASSERT_FALSE(is_dark_mode());
    expect_every_page(*window, admin, &audit_dark_leftovers);
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->cart_panel()->cart().lines().size(), cart.size());
  }
}

// What the pixels do not show, the text colours among them: every style sheet on a page kept from
// before the switch is one a page built afresh in the new mode has too.
TEST_F(LiveModeSwitchTest, KeptPagesCarryTheStyleSheetsOfPagesBuiltInTheNewMode) {
  const UserData admin = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
  auto window = loaded_window(admin, {}, audit_screen(QSize(1366, 768)));
  ASSERT_TRUE(show_on_screen(window.get(), QSize(1366, 768)));
  const std::vector<app::PageSpec> specs = app::default_page_specs();
  for (const app::PageSpec& spec : specs) {
    if (!spec.cache_key.isEmpty()) window->show_page(spec.label_key);
  }
  const auto sheets = [](QWidget* page) {
    QSet<QString> out;
    for (QWidget* w : page->findChildren<QWidget*>())
      if (!w->styleSheet().isEmpty()) out.insert(w->styleSheet());
    if (!page->styleSheet().isEmpty()) out.insert(page->styleSheet());
    return out;
  };
  // To the dark mode, and back to the light one.
  for (const bool dark : {true, false}) {
    click_dark_switch(*window);
    ASSERT_EQ(is_dark_mode(), dark);
    for (const app::PageSpec& spec : specs) {
      if (spec.cache_key.isEmpty() || !window->show_page(spec.label_key)) continue;
      wait_layout_settled(window.get());
      QWidget* kept = window->cached_page(spec.cache_key);
      ASSERT_NE(kept, nullptr);
      QWidget fresh_window;
      fresh_window.resize(kept->size());
      auto* layout = new QVBoxLayout(&fresh_window);
      QWidget* fresh = spec.build(*window, &fresh_window);
      layout->addWidget(fresh);
      ASSERT_TRUE(show_on_screen(&fresh_window, QSize(1366, 768), false));
      wait_layout_settled(&fresh_window);
      const QSet<QString> fresh_sheets = sheets(fresh);
      QStringList stale;
      for (const QString& sheet : sheets(kept))
        if (!fresh_sheets.contains(sheet)) stale << sheet;
      EXPECT_TRUE(stale.isEmpty())
          << spec.label_key.toStdString() << " in " << appearance_mode().toStdString() << "\n"
          << stale.join('\n').toStdString();
    }
  }
}

}  // namespace
}  // namespace pos::test
