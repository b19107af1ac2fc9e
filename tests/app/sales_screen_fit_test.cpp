// The sales page as a cashier meets it, maximised on every till screen in Arabic and English,
// with a held order, a long product name in the cart and a customer with debt: nothing outside
// its window, no text cut, the held orders, the total and the save button in view; the same for
// the quantity dialog, the shortcuts help and the returns dialog over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/db.h"
#include "core/translator.h"
#include "previews/previews.h"
#include "printing/logic/invoice_document.h"
#include "sales/cart_panel.h"
#include "sales/held_orders_strip.h"
#include "sales/products_area.h"
#include "sales/sales_tab.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/till_shop.h"
#include "ui/arabic_label.h"
#include "ui/modal_window.h"
#include "ui/themed_style.h"

namespace pos::test {
namespace {

class SalesScreenFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_till_shop();
    seed_long_texts_shop();
  }
  void TearDown() override { translator().set_language(QStringLiteral("ar")); }

  static ModalWindow* newest_dialog(QWidget* window) {
    const QList<ModalWindow*> open = window->findChildren<ModalWindow*>();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      if ((*it)->isVisible()) return *it;
    }
    return nullptr;
  }
  // The sales page in the dark look on the case's screen, a line in the cart, audited.
  void check_dark_page(const UserData& admin, const AuditCase& c);

  TempProgramDir dir;
  ShownBoxes boxes;
};

TEST_F(SalesScreenFitTest, PageAndItsDialogsFitEveryTillScreen) {
  const UserData admin = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
  on_every_till_screen(admin, [&](app::POSApp& main_window) {
    app::POSApp* window = &main_window;
    auto* tab = qobject_cast<SalesTab*>(window->tab());
    ASSERT_NE(tab, nullptr);
    tab->select_customer(QString::fromUtf8(kTillCustomer),
                         QString::fromUtf8(kTillCustomerPriceType));

    // Scanning the long name opens the quantity dialog.
    tab->product_entry()->setText(QString::fromLatin1(kTillLongNameBarcode));
    QTest::keyClick(tab->product_entry(), Qt::Key_Return);
    flush_events();
    if (ModalWindow* dialog = newest_dialog(window)) {
      // The dialog has the focus in its quantity field as it opens.
      ASSERT_TRUE(wait_until([dialog] {
        QWidget* f = QApplication::focusWidget();
        return qobject_cast<QLineEdit*>(f) && dialog->isAncestorOf(f);
      }));
      // The page beneath finishes the layout of its new size, which the dialog's focus no
      // longer waits for.
      wait_layout_settled(window);
      expect_layout_clean(window, "quantity dialog");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // to the price
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // confirms
      flush_events();
    }
    ASSERT_EQ(newest_dialog(window), nullptr);
    wait_layout_settled(window);
    expect_layout_clean(window, "sales page");
    // What the cashier must reach without scrolling.
    const auto chips = tab->products_side()->held_orders()->findChildren<QPushButton*>(
        QStringLiteral("pending_resume"));
    ASSERT_EQ(chips.size(), 1);
    EXPECT_TRUE(fully_in_view(chips.first())) << "held order chip";
    EXPECT_TRUE(fully_in_view(tab->cart_panel()->pay_button())) << "save button";
    EXPECT_TRUE(fully_in_view(tab->cart_panel()->total_label())) << "total";
    EXPECT_TRUE(fully_in_view(tab->product_entry())) << "barcode entry";

    // Saving shows the receipt preview over the page.
    tab->save_sale();
    flush_events();
    ASSERT_NE(newest_dialog(window), nullptr);
    expect_layout_clean(window, "receipt preview");
    newest_dialog(window)->close_modal();
    flush_events();
    // The other documents of the same sale.
    printing::InvoiceSale sale;
    sale.id = QStringLiteral("15");
    sale.date = QStringLiteral("2025-03-14 10:20:00");
    sale.customer.name = QString::fromUtf8(kTillCustomer);
    sale.customer.address = QStringLiteral("12 rue Didouche, Alger");
    sale.lines.push_back({QStringLiteral("Natural orange juice, no added sugar, family bottle"), 2,
                          250, 500, QString::fromLatin1(kTillLongNameBarcode)});
    sale.totals.total = 500;
    const printing::InvoiceDocument doc = printing::build_invoice_document(sale);
    for (const auto& [what, show] :
         {std::pair{"formal invoice preview", &previews::show_formal_invoice_preview},
          std::pair{"delivery note preview", &previews::show_delivery_receipt_preview}}) {
      show(tab, doc);
      flush_events();
      ASSERT_NE(newest_dialog(window), nullptr);
      expect_layout_clean(window, what);
      newest_dialog(window)->close_modal();
      flush_events();
    }

    tab->open_returns_modal();
    flush_events();
    ASSERT_NE(newest_dialog(window), nullptr);
    expect_layout_clean(window, "returns dialog");
    newest_dialog(window)->close_modal();
    flush_events();
  });
}

// The dark look leaves nothing light on the page and no text hard to read (the product cards'
// prices among them), the cart with a line in it and the returns dialog over the page included,
// in both directions at every size.
TEST_F(SalesScreenFitTest, TheDarkLookLeavesNoLightBackground) {
  const UserData admin = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
  for (const AuditCase& c : audit_cases()) {
    if (!c.dark) continue;
    const AuditCaseScope scope(c);
    check_dark_page(admin, c);
  }
}

void SalesScreenFitTest::check_dark_page(const UserData& admin, const AuditCase& c) {
  auto window = loaded_window(admin, {}, audit_screen(c.size));
  ASSERT_TRUE(show_on_screen(window.get(), c.size));
  auto* tab = qobject_cast<SalesTab*>(window->tab());
  ASSERT_NE(tab, nullptr);
  tab->product_entry()->setText(QStringLiteral("6130001"));
  QTest::keyClick(tab->product_entry(), Qt::Key_Return);
  flush_events();
  if (ModalWindow* dialog = newest_dialog(window.get())) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    flush_events();
    if (newest_dialog(window.get()) == dialog) dialog->close_modal();
  }
  wait_layout_settled(window.get());
  expect_layout_clean(window.get(), "sales page " + c.name());
  // The returns dialog over it: its total read light grey on light pink.
  tab->open_returns_modal();
  flush_events();
  ASSERT_NE(newest_dialog(window.get()), nullptr);
  expect_layout_clean(window.get(), "returns dialog " + c.name());
  newest_dialog(window.get())->close_modal();
  flush_events();
}

}  // namespace
}  // namespace pos::test
