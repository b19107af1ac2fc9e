// The customer suggestions at the till leave the product entry to the cashier's hand: a cashier
// who types "Salim" and then clicks the product entry to scan lands in it and picks nobody (at
// 1366 x 768 the list lay over the product entry and the click picked "Salim Haddad Ben
// Abdelkader…"). The list is as wide as the customer entry, not reaching over the products, and
// set in its font. In each language on each till screen, with and without the reminder card.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <tuple>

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
#include "ui/modal_window.h"
#include "ui/search_list.h"

namespace pos::test {
namespace {

using TillCase = std::tuple<const char*, QSize>;

class TillSuggestionsTest : public ::testing::TestWithParam<TillCase> {
 protected:
  void SetUp() override {
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO products (barcode, name, name_en, name_fr, price, cost, stock) VALUES "
        "('6130000000017', 'Couscous fin', 'Fine couscous', 'Couscous fin', 360, 300, 100)");
    // Buying on credit: her sale shows the paid entry and the due date.
    for (const char* name : {"Salim Haddad Ben Abdelkader, Distribution Alimentaire du Centre",
                             "Salim Kaci", "Salima Boudiaf", "Salim Amrani", "Salim Ouali"})
      conn.execute(
          "INSERT INTO customers (name, debt, allow_credit, credit_limit) VALUES (?, 1500, 1, "
          "100000)",
          {QString::fromUtf8(name)});
    add_long_due_debts_on_the_card(conn, &card_lines_);
    translator().set_language(QString::fromLatin1(std::get<0>(GetParam())));
  }
  void TearDown() override {
    app::set_reminder_hooks({});
    translator().set_language(QStringLiteral("ar"));
  }

  TempProgramDir dir_;
  ShownBoxes boxes_;
  size_t card_lines_ = 0;
  const UserData admin_ = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
};

TEST_P(TillSuggestionsTest, AClickOnTheProductEntryGoesToItWhileTheListIsOpen) {
  const QSize size = std::get<1>(GetParam());
  for (const size_t lines : {size_t(0), size_t(3)}) {
    SCOPED_TRACE(lines ? "a card of " + std::to_string(lines) : std::string("no card"));
    card_lines_ = lines;
    auto window = loaded_window(admin_, {}, audit_screen(size));
    ASSERT_TRUE(show_on_screen(window.get(), size));
    ASSERT_TRUE(window->show_page(QStringLiteral("sales")));
    auto* tab = qobject_cast<SalesTab*>(window->tab());
    ASSERT_NE(tab, nullptr);
    wait_layout_settled(window.get(), 3000);
    sales::CustomerSearch* search = tab->cart_panel()->customer_search();
    QLineEdit* customer = search->entry();
    QLineEdit* product = tab->product_entry();
    const QString walk_in = search->customer();

    // The cashier types a name: the list shows clear of every entry, and of the product entry.
    const auto type_salim = [&] {
      customer->setFocus(Qt::MouseFocusReason);
      customer->selectAll();
      QTest::keyClicks(customer, QStringLiteral("Salim"));
      flush_events();
    };
    SearchList* list = search->suggestion_list();
    const auto expect_clear = [&](const char* step) {
      SCOPED_TRACE(step);
      ASSERT_TRUE(list->is_open());
      ASSERT_EQ(list->row_buttons().size(), 5);
      EXPECT_FALSE(on_screen(list).intersects(on_screen(product)))
          << "the list lies over the product entry";
      EXPECT_EQ(on_screen(list).left(), on_screen(customer).left());
      EXPECT_EQ(on_screen(list).width(), on_screen(customer).width());
      for (const QPushButton* row : list->row_buttons())
        EXPECT_EQ(row->font(), customer->font()) << row->font().toString().toStdString() << " for "
                                                 << customer->font().toString().toStdString();
      // The audit's word on the list: rows whole in their height, no entry under them.
      QStringList problems;
      for (const QString& line : audit_layout(window.get()))
        if (line.contains(QLatin1String("search_r"))) problems << line;
      EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    };
    type_salim();
    expect_clear("a cash sale");

    // The cashier clicks the product entry to scan.
    const QPoint aim = product->mapTo(window.get(), product->rect().center());
    QWidget* under_hand = window->childAt(aim);
    ASSERT_NE(under_hand, nullptr);
    EXPECT_EQ(under_hand, product) << describe_widget(under_hand).toStdString();
    QTest::mouseClick(under_hand, Qt::LeftButton, {}, under_hand->mapFrom(window.get(), aim));
    flush_events();
    EXPECT_EQ(QApplication::focusWidget(), product);
    EXPECT_FALSE(list->is_open());
    EXPECT_EQ(search->customer(), walk_in);

    // A line in the cart and a credit customer: the paid entry shows, and the list stays off it.
    product->setText(QStringLiteral("6130000000017"));
    QTest::keyClick(product, Qt::Key_Return);
    flush_events();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // to the price
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // confirms
    flush_events();
    ASSERT_EQ(tab->cart_panel()->cart().lines().size(), 1);
    ASSERT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].text.toStdString();
    type_salim();
    QTest::keyClick(customer, Qt::Key_Down);
    QTest::keyPress(customer, Qt::Key_Return);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(tab->cart_panel()->paid_entry()->isVisible());
    flush_events();
    type_salim();
    expect_clear("a credit customer's sale");
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TillSuggestionsTest,
                         ::testing::Combine(::testing::Values("ar", "en", "fr"),
                                            ::testing::ValuesIn(kAuditSizes)),
                         [](const ::testing::TestParamInfo<TillCase>& info) {
                           const QSize size = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param)) + "_" +
                                  std::to_string(size.width()) + "x" +
                                  std::to_string(size.height());
                         });

}  // namespace
}  // namespace pos::test
