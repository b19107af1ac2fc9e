// The till holds still under the cashier's hand through a credit sale: picking a credit customer,
// typing in the paid field, and the due-date row showing or going move none of the controls above
// the cart lines, nor the paid entry once it shows; emptying the sale brings none of them back
// elsewhere. On the small till screens, without the reminder card and with a card of one, two or
// three lines, in each language (French 1280 x 720 with a card of one: the title went and the
// customer entry moved up 42 px as the due date showed).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/service_hooks.h"
#include "app/startup.h"
#include "app_test_util.h"
#include "core/db.h"
#include "core/translator.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/sales_tab.h"
#include "support/layout_audit.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"

namespace pos::test {
namespace {

constexpr const char* kCreditCustomer = "Nadia Benali";
constexpr const char* kBarcode = "6130000000017";

class TillSteadinessTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO products (barcode, name, name_en, name_fr, price, cost, stock) VALUES (?, "
        "'Couscous fin', 'Fine couscous', 'Couscous fin', 360, 300, 100)",
        {QString::fromLatin1(kBarcode)});
    conn.execute(
        "INSERT INTO customers (name, phone, debt, credit_limit) VALUES (?, '0550 11 22 33', "
        "1500, 100000)",
        {QString::fromUtf8(kCreditCustomer)});
    add_long_due_debts_on_the_card(conn, &card_lines_);
    translator().set_language(QString::fromLatin1(GetParam()));
  }
  void TearDown() override {
    app::set_reminder_hooks({});
    translator().set_language(QStringLiteral("ar"));
  }

  // A line of couscous in the cart through the quantity dialog.
  static void scan(SalesTab* tab) {
    tab->product_entry()->setText(QString::fromLatin1(kBarcode));
    QTest::keyClick(tab->product_entry(), Qt::Key_Return);
    flush_events();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // to the price
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // confirms
    flush_events();
  }
  // Fails with every control that moved since `before`, naming the step.
  static void expect_still(const ControlPlaces& before, const char* step) {
    const QStringList moved = moved_controls(before);
    EXPECT_TRUE(moved.isEmpty()) << step << ":\n  " << moved.join("\n  ").toStdString();
  }

  TempProgramDir dir_;
  ShownBoxes boxes_;
  size_t card_lines_ = 0;
  const UserData admin_ = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
};

TEST_P(TillSteadinessTest, ACreditSaleMovesNothingTheCashierAimsAt) {
  for (const QSize& size : {kAuditSizes[0], kAuditSizes[1]}) {
    for (const size_t lines : {size_t(0), size_t(1), size_t(2), size_t(3)}) {
      SCOPED_TRACE(std::to_string(size.width()) + " with " +
                   (lines ? "a card of " + std::to_string(lines) : std::string("no card")));
      card_lines_ = lines;
      auto window = loaded_window(admin_, {}, audit_screen(size));
      ASSERT_TRUE(show_on_screen(window.get(), size));
      ASSERT_TRUE(window->show_page(QStringLiteral("sales")));
      EXPECT_EQ(window->session_timers()->debt_notification_popup() != nullptr, lines > 0);
      auto* tab = qobject_cast<SalesTab*>(window->tab());
      ASSERT_NE(tab, nullptr);
      sales::CartPanel* panel = tab->cart_panel();
      scan(tab);
      ASSERT_EQ(panel->cart().lines().size(), 1);
      wait_layout_settled(window.get(), 3000);
      // A cash sale: what stands above the lines.
      const ControlPlaces cash = control_places(panel, panel->table());
      ASSERT_GE(cash.places.size(), 3u);

      // The cashier types the customer's name and takes her with Enter.
      QLineEdit* customer = panel->customer_search()->entry();
      customer->setFocus(Qt::MouseFocusReason);
      customer->selectAll();
      QTest::keyClicks(customer, QStringLiteral("Nadia"));
      QTest::keyClick(customer, Qt::Key_Down);
      // The release goes where the press moved the focus, as a real keyboard's does.
      QTest::keyPress(customer, Qt::Key_Return);
      QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
      ASSERT_EQ(panel->customer_search()->customer(), QString::fromUtf8(kCreditCustomer));
      ASSERT_TRUE(panel->paid_entry()->isVisible());
      expect_still(cash, "a credit customer picked");
      const ControlPlaces credit = control_places(panel);

      // Nothing paid yet: the due date is asked.
      panel->paid_entry()->setFocus(Qt::MouseFocusReason);
      panel->paid_entry()->selectAll();
      QTest::keyClick(panel->paid_entry(), Qt::Key_0);
      ASSERT_TRUE(panel->due_date_row()->isVisible());
      expect_still(cash, "the due date asked");
      expect_still(credit, "the due date asked");

      // Paid in full: no due date any more.
      panel->paid_entry()->selectAll();
      QTest::keyClicks(panel->paid_entry(), QStringLiteral("360"));
      ASSERT_FALSE(panel->due_date_row()->isVisible());
      expect_still(credit, "paid in full");

      // The sale emptied: the walk-in customer again.
      panel->clear_button()->click();
      flush_events();
      ASSERT_TRUE(panel->cart().lines().isEmpty());
      ASSERT_FALSE(panel->paid_entry()->isVisible());
      expect_still(cash, "the sale emptied");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TillSteadinessTest, ::testing::Values("fr", "en", "ar"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace pos::test
