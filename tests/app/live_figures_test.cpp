// Pages kept alive by the main window show what was written elsewhere when they come back: the
// suppliers' debt and purchase log after a purchase on credit, the activity log, the stock after a
// sale, and the sales grid after a live switch of the language and a sale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "inventory/inventory_tab.h"
#include "inventory/logic/purchase_store.h"
#include "inventory/stock_table.h"
#include "products/products_list_tab.h"
#include "products/products_table.h"
#include "reminders/logs_tab.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/product_grid.h"
#include "sales/sales_tab.h"
#include "suppliers/purchase_log_view.h"
#include "suppliers/suppliers_tab.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/till_shop.h"
#include "ui/arabic_label.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"

namespace pos::test {
namespace {

// Each test builds one main window over a freshly seeded shop, opens a page and waits for its
// first load to take a baseline. It then changes the database, mostly from outside the page, and
// checks the figures once the page is shown again. The page and table pointers taken on the first
// visit are used again after the return, so the tests depend on the window keeping its pages
// alive. Figures that load in the background are polled with wait_until; the others are read at
// once.
class LiveFiguresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_till_shop();
    auto conn = connect_db();
    // The opening debt of 100 is the base of the suppliers test: the unpaid 60 from
    // buy_on_credit() must bring it to 160.
    conn.execute("INSERT INTO suppliers (name, phone, debt) VALUES ('Atlas', '0550', 100)");
    conn.commit();
  }
  // The translator is shared by the whole process, so the switch to English in the last test would
  // otherwise carry over into later tests.
  void TearDown() override { translator().set_language(QStringLiteral("ar")); }

  static std::unique_ptr<app::POSApp> admin_window() {
    return loaded_window(employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin")));
  }
  // A purchase from Atlas of two breads at 30 each, none of it paid.
  static void buy_on_credit() {
    inventory::PurchaseRequest request;
    request.supplier_text = QStringLiteral("Atlas");
    request.supplier_id =
        connect_db().scalar("SELECT id FROM suppliers WHERE name='Atlas'").toLongLong();
    // With nothing paid, the whole total goes onto the supplier's debt.
    request.paid_text = QStringLiteral("0");
    inventory::PurchaseLine line;
    line.barcode = QString::fromLatin1(kTillBreadBarcode);
    line.name =
        connect_db().scalar("SELECT name FROM products WHERE barcode=?", {line.barcode}).toString();
    line.qty = 2;
    line.cost = 30;
    // Set by hand and must agree with the line: 2 x 30 = 60.
    line.total = 60;
    line.piece_cost = 30;
    request.lines = {line};
    const auto result = inventory::save_purchase([] { return connect_db(); }, request);
    // A failed ASSERT returns from this helper only, and the calling test goes on. It also needs
    // the helper to return void.
    ASSERT_TRUE(result.saved);
  }
  // A label's text without the marks that keep its figures in order.
  static QString shown_text(const QLabel* label) {
    // U+200E and U+200F are the invisible left-to-right and right-to-left marks. One standing
    // inside a figure would make contains() miss the formatted amount.
    return label->text().remove(QChar(0x200E)).remove(QChar(0x200F));
  }
  // The first row of a table whose values hold `text`; empty when none.
  static QVariantList row_with(CustomTreeTable* table, const QString& text) {
    // A cell must equal the text as a whole, in whichever column it stands. The empty list also
    // serves callers as "not loaded yet" while they poll.
    for (const QString& id : table->get_children()) {
      const QVariantList values = table->item(id).values;
      for (const QVariant& v : values)
        if (v.toString() == text) return values;
    }
    return {};
  }

  TempProgramDir dir;
  ShownBoxes boxes;
};

TEST_F(LiveFiguresTest, SuppliersPageShowsAPurchaseOnCreditMadeOnThePurchasesPage) {
  auto window = admin_window();
  ASSERT_TRUE(window->show_page("suppliers"));
  auto* suppliers = qobject_cast<suppliers::SuppliersTab*>(window->tab());
  ASSERT_NE(suppliers, nullptr);
  // Without this wait the empty log checked below could merely be one that has not loaded.
  ASSERT_TRUE(wait_until([&] { return !suppliers->purchase_log()->loading(); }));
  EXPECT_TRUE(shown_text(suppliers->total_debt_label()).contains(format_amount(100.0)));
  EXPECT_TRUE(suppliers->purchase_log()->records().empty());

  ASSERT_TRUE(window->show_page("inventory"));
  buy_on_credit();
  ASSERT_TRUE(window->show_page("suppliers"));
  EXPECT_EQ(window->tab(), suppliers);
  // 100 + 60 = 160, read without polling: the label must be up to date by the time show_page()
  // returns. The purchase log below is given time to load.
  EXPECT_TRUE(shown_text(suppliers->total_debt_label()).contains(format_amount(160.0)))
      << shown_text(suppliers->total_debt_label()).toStdString();
  ASSERT_TRUE(wait_until([&] { return suppliers->purchase_log()->records().size() == 1; }));
}

TEST_F(LiveFiguresTest, TheActivityLogShowsWhatWasWrittenSinceItWasLeft) {
  auto window = admin_window();
  ASSERT_TRUE(window->show_page("activity_log_nav"));
  auto* logs = qobject_cast<reminders::LogsTab*>(window->tab());
  ASSERT_NE(logs, nullptr);
  ASSERT_TRUE(wait_until([&] { return !logs->loading(); }));
  // Counted only after loading has ended, or rows still arriving from the first load would pass
  // for new entries.
  const qsizetype before = logs->table()->get_children().size();
  ASSERT_TRUE(window->show_page("inventory"));
  buy_on_credit();  // logs the purchase
  ASSERT_TRUE(window->show_page("activity_log_nav"));
  EXPECT_EQ(window->tab(), logs);
  EXPECT_TRUE(wait_until([&] { return logs->table()->get_children().size() > before; }));
}

TEST_F(LiveFiguresTest, StockListsShowTheStockASaleLeftElsewhere) {
  auto window = admin_window();
  const QString bread = QString::fromLatin1(kTillBreadBarcode);
  ASSERT_TRUE(window->show_page("inventory"));
  auto* stock = qobject_cast<inventory::InventoryTab*>(window->tab())->stock_table();
  ASSERT_TRUE(wait_until([&] { return !row_with(stock->table(), bread).isEmpty(); }));
  ASSERT_TRUE(window->show_page("products"));
  auto* products = qobject_cast<products::ProductsListTab*>(window->tab());
  CustomTreeTable* product_rows = products->products_table()->table();
  ASSERT_TRUE(wait_until([&] { return !row_with(product_rows, bread).isEmpty(); }));
  // Whole rows are copied as baselines before the stock changes, so a difference in any cell
  // counts as an update.
  const QVariantList product_before = row_with(product_rows, bread);
  const QVariantList stock_row_before = row_with(stock->table(), bread);

  {
    auto conn = connect_db();
    // Written straight to the table, so neither page takes part in the change and both have to
    // read it anew when shown.
    conn.execute("UPDATE products SET stock = stock - 5 WHERE barcode=?", {bread});
    conn.commit();
  }
  for (const char* page : {"inventory", "products"}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(window->show_page(page));
    CustomTreeTable* table = QString(page) == "inventory" ? stock->table() : product_rows;
    const QVariantList before = QString(page) == "inventory" ? stock_row_before : product_before;
    EXPECT_TRUE(wait_until([&] { return row_with(table, bread) != before; }))
        << "the page still shows the stock before the sale";
  }
}

TEST_F(LiveFiguresTest, TheSalesGridStaysFullAfterASaleFollowingALiveSwitchToEnglish) {
  auto window = admin_window();
  translator().set_language(QStringLiteral("en"));
  window->refresh_ui();
  flush_events();
  ASSERT_TRUE(window->show_page("sales"));
  auto* tab = qobject_cast<SalesTab*>(window->tab());
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(wait_until([&] { return !tab->product_grid()->cards().empty(); }));
  // The full grid's card count, taken after the language switch, is what the grid must come back
  // to after the sale.
  const size_t cards = tab->product_grid()->cards().size();

  tab->product_entry()->setText(QString::fromLatin1(kTillBreadBarcode));
  QTest::keyClick(tab->product_entry(), Qt::Key_Return);
  flush_events();
  for (ModalWindow* dialog : window->findChildren<ModalWindow*>()) {
    // findChildren() also returns dialogs that are not showing, and those would never take the
    // focus waited for below.
    if (!dialog->isVisible()) continue;
    ASSERT_TRUE(wait_until([dialog] {
      QWidget* f = QApplication::focusWidget();
      return qobject_cast<QLineEdit*>(f) && dialog->isAncestorOf(f);
    }));
    // The first Return moves from the quantity to the price, the second confirms. The focus widget
    // is looked up again for each key because the first one moves it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    flush_events();
  }
  ASSERT_EQ(tab->cart_panel()->cart().lines().size(), 1);
  tab->save_sale();
  flush_events();
  // Closes whatever dialog the saved sale has left open before the grid is checked.
  for (ModalWindow* dialog : window->findChildren<ModalWindow*>())
    if (dialog->isVisible()) dialog->close_modal();
  flush_events();
  // Polled, since the grid may still be refilling after the sale.
  EXPECT_TRUE(wait_until([&] { return tab->product_grid()->cards().size() == cards; }))
      << tab->product_grid()->cards().size() << " cards of " << cards;
}

}  // namespace
}  // namespace pos::test
