// A key pressed in a dialog over the sales page acts in that dialog only: the page's keys (save,
// delete a line, returns, the customer, the search) never reach the cart or the saved sales
// beneath it, the dialog stays open and takes its own keys, and once it is closed the page's
// keys work again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <functional>

#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/db.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/sales_tab.h"
#include "sales/shift_dialogs.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/till_shop.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"

namespace pos::sales {
void PrintTo(const CartLine& line, std::ostream* os) {
  *os << line.barcode.toStdString() << " x " << line.quantity;
}
}  // namespace pos::sales

namespace pos::test {
namespace {

constexpr const char* kMilk = "6130001";
constexpr const char* kSugar = "6130005";
constexpr const char* kOil = "6130006";

struct DialogCase {
  const char* name;
  std::function<void(sales::SalesTab*)> open;
  // What confirms the dialog from the keyboard once its own keys were tried; none: it is
  // closed with Escape.
  std::function<void()> confirm;
  // Lines in the cart after the dialog has gone.
  int lines_after = 2;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

qint64 saved_sales() {
  return connect_db()
      .scalar(QStringLiteral("SELECT COUNT(*) FROM sales_transactions"))
      .toLongLong();
}

ModalWindow* newest_dialog(QWidget* window) {
  ModalStack* stack = modal_stack(window);
  return stack && !stack->empty() ? dynamic_cast<ModalWindow*>(stack->top()) : nullptr;
}

QLineEdit* focused_entry() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

// The dialog puts the focus in its first field a moment after it opens.
bool field_focused_in(ModalWindow* dialog) {
  return wait_until([dialog] { return focused_entry() && dialog->isAncestorOf(focused_entry()); });
}

void press(int key) {
  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
  flush_events();
}

class DialogKeysTest : public ::testing::TestWithParam<DialogCase> {
 protected:
  void SetUp() override {
    seed_till_shop();
    window_ = loaded_window(employee(QStringLiteral("admin"), {}));
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ASSERT_TRUE(window_->show_page(QStringLiteral("sales")));
    flush_events();
    tab_ = qobject_cast<sales::SalesTab*>(window_->tab());
    ASSERT_NE(tab_, nullptr);
    // The page binds its window-wide keys a moment after it is built.
    ASSERT_TRUE(wait_until([this] { return tab_->findChildren<QShortcut*>().size() >= 6; }));
  }
  void TearDown() override {
    window_.reset();
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
  }

  // Scanned, its quantity dialog confirmed with the keyboard as it stands.
  void add_line(const char* barcode) {
    scan(barcode);
    ModalWindow* dialog = newest_dialog(window_.get());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(field_focused_in(dialog));
    press(Qt::Key_Return);  // to the price
    press(Qt::Key_Return);  // confirms
    ASSERT_EQ(newest_dialog(window_.get()), nullptr);
  }
  void scan(const char* barcode) {
    tab_->product_entry()->setText(QString::fromLatin1(barcode));
    QTest::keyClick(tab_->product_entry(), Qt::Key_Return);
    flush_events();
  }
  QList<sales::CartLine> cart() const { return tab_->cart_panel()->cart().lines(); }

  TempProgramDir dir_;
  ShownBoxes boxes_;
  std::unique_ptr<app::POSApp> window_;
  sales::SalesTab* tab_ = nullptr;
};

TEST_P(DialogKeysTest, ThePageKeysLeaveTheCartAndTheSalesAlone) {
  const DialogCase& c = GetParam();
  add_line(kMilk);
  add_line(kOil);
  CustomTreeTable* table = tab_->cart_panel()->table();
  table->selection_set(table->get_children().front());
  const qint64 sales_before = saved_sales();
  const QList<sales::CartLine> lines = cart();

  c.open(tab_);
  ModalWindow* dialog = newest_dialog(window_.get());
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(field_focused_in(dialog));
  QLineEdit* field = focused_entry();
  boxes_.boxes.clear();

  // Save, the search, delete a line, returns, the customer, print, and Delete.
  for (int key :
       {Qt::Key_F5, Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F12, Qt::Key_Delete}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    press(key);
    EXPECT_EQ(cart(), lines);
    EXPECT_EQ(saved_sales(), sales_before);
    EXPECT_EQ(newest_dialog(window_.get()), dialog);
    EXPECT_FALSE(dialog->is_closing());
    EXPECT_EQ(QApplication::focusWidget(), field);
  }
  // Keys bound for the page beneath, as in the moment before the dialog takes the focus: the
  // entry's and the cart's own keys do nothing either.
  QLineEdit* entry = tab_->product_entry();
  QWidget* cart_body = table->body();
  for (QWidget* target : {static_cast<QWidget*>(entry), cart_body}) {
    for (int key : {Qt::Key_Delete, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_F2, Qt::Key_Return}) {
      SCOPED_TRACE(QKeySequence(key).toString().toStdString());
      QTest::keyClick(target, static_cast<Qt::Key>(key));
      flush_events();
    }
    QTest::keyClick(target, Qt::Key_1, Qt::ControlModifier);
    flush_events();
  }
  EXPECT_EQ(cart(), lines);
  EXPECT_EQ(entry->text(), QString());
  EXPECT_EQ(newest_dialog(window_.get()), dialog);
  EXPECT_TRUE(boxes_.boxes.empty());

  // The dialog's own keys still reach its field.
  field->clear();
  press(Qt::Key_2);
  EXPECT_EQ(field->text(), QStringLiteral("2"));

  if (c.confirm) {
    c.confirm();
  } else {
    press(Qt::Key_Escape);
  }
  ASSERT_EQ(newest_dialog(window_.get()), nullptr);
  ASSERT_EQ(cart().size(), c.lines_after);
  if (c.lines_after == 3) {
    EXPECT_EQ(cart().back().barcode, QString::fromLatin1(kSugar));
    EXPECT_EQ(cart().back().quantity, 2.0);
  }
  // With the dialog gone the page's keys act again: F5 saves the cart once.
  press(Qt::Key_F5);
  EXPECT_EQ(saved_sales(), sales_before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    SalesPageDialogs, DialogKeysTest,
    ::testing::Values(
        // Sugar's quantity dialog: 2 typed, then Enter to the price and Enter to confirm.
        DialogCase{"Quantity",
                   [](sales::SalesTab* tab) {
                     tab->product_entry()->setText(QString::fromLatin1(kSugar));
                     QTest::keyClick(tab->product_entry(), Qt::Key_Return);
                     flush_events();
                   },
                   [] {
                     press(Qt::Key_Return);
                     press(Qt::Key_Return);
                   },
                   3},
        DialogCase{"Returns", [](sales::SalesTab* tab) { tab->open_returns_modal(); }},
        // The opening cash of the till.
        DialogCase{
            "CashRegister",
            [](sales::SalesTab* tab) { tab->shift_dialogs()->open_cash_register_dialog(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pos::test
