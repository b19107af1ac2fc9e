// The zakat, returns, profit, staff and stock-value pages offscreen: the zakat what-if on each
// edit, a nisab that is no number, the type buttons across visits and a rebuilt screen, the
// grouped tables' texts, the returns list filled in slices, Cancel, and late results.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>

#include "core/format.h"
#include "core/translator.h"
#include "reports/grouped_report_panel.h"
#include "reports/loading_panel.h"
#include "reports/report_type_bar.h"
#include "reports/returns_page.h"
#include "reports/typed_report_page.h"
#include "reports/zakat_card.h"
#include "reports/zakat_page.h"
#include "reports_fixture.h"
#include "support/widget_test_util.h"
#include "ui/custom_tree_table.h"

namespace pos::test {
namespace {

// Drives the history screen as a user would: a show call opens a report, its read finishes later,
// and the test runs the event loop until the page reports that it is ready. Rows therefore have to
// be in the database before the show call, and page contents are checked after the matching wait.
// The helpers cover the zakat page and the grouped tables, while the returns page tells through
// filled() when its list is complete.
class MoreReportPagesTest : public ReportsTest {
 protected:
  static bool wait_for_zakat(SalesHistoryTab& page) {
    return wait_until([&] { return page.zakat_page() != nullptr; });
  }
  static bool wait_for_rows(SalesHistoryTab& page) {
    // The order of the checks matters: the panel may not exist yet, so its pointer is tested
    // before rendered() is asked.
    return wait_until([&] {
      return !page.grouped().loading() && page.grouped().panel() &&
             page.grouped().panel()->rendered();
    });
  }
  // (amount text, name) of every table row.
  static std::vector<std::pair<QString, QString>> table_rows(SalesHistoryTab& page) {
    std::vector<std::pair<QString, QString>> rows;
    CustomTreeTable* t = page.grouped().tree();
    for (const QString& id : t->get_children()) {
      const auto values = t->item(id).values;
      rows.emplace_back(values.at(0).toString(), values.at(1).toString());
    }
    return rows;
  }
  // Hawl 900 against a nisab of 1000: stock 500 + live debts 300 - suppliers 100 + cash 200.
  static void zakat_shop() {
    run("UPDATE settings SET value = '1000' WHERE key = 'zakat_nisab'");
    run("INSERT INTO products (barcode, name, stock, price) VALUES ('1', 'A', 10, 50)");
    // The written-off 1000 is a trap: counted by mistake, it would lift the hawl from 900 to 1900,
    // past the nisab.
    run("INSERT INTO customers (name, debt, debt_status) VALUES ('live', 300, 'دين حي'), "
        "('gone', 1000, 'دين ميت')");
    run("INSERT INTO suppliers (name, debt) VALUES ('s', 100)");
    // Total and paid differ so that the cash entry shows which one was read: 200.00 is the paid
    // amount.
    run("INSERT INTO sales_transactions (payment_method, total_amount, paid_amount) "
        "VALUES ('نقد', 250, 200)");
  }
};

TEST_F(MoreReportPagesTest, ZakatFollowsEveryCashEditThatReadsAsANumber) {
  LanguageGuard en("en");
  zakat_shop();
  auto page = make_page();
  page->show_zakat_report();
  ASSERT_TRUE(wait_for_zakat(*page));
  reports::ZakatPage* z = page->zakat_page();
  EXPECT_EQ(z->cash_entry()->text(), "200.00");
  EXPECT_EQ(z->card(0)->value_text(), "1,000.00");  // nisab
  EXPECT_EQ(z->card(1)->value_text(), "300.00");    // live debts only
  EXPECT_EQ(z->card(1)->title_text(), "Active customer debts\n(1 customer)");
  const QString summary = z->summary_text();
  EXPECT_TRUE(summary.contains(_("rpt_zakat_not_eligible"))) << summary.toStdString();

  struct Case {
    const char* typed;
    const char* total;
    const char* hawl_color;
    const char* zakat;
    const char* zakat_color;
  };
  // The cases run in order on one page and build on each other. The total is 700 plus the cash, so
  // 300 gives 1,000.00 and 2.5 percent of it, 25.00. Text that is no number keeps the result of
  // the case before: "12,5" still shows the 1,100.00 of the Arabic-Indic 400, and "abc" the 999.99
  // of 299.99.
  const Case cases[] = {
      {"300", "1,000.00", "#2ecc71", "25.00", "#f39c12"},    // exactly the nisab
      {"1,000", "1,000.00", "#2ecc71", "25.00", "#f39c12"},  // a comma: nothing changes
      {"-5", "695.00", "#e74c3c", "0.00", "#95a5a6"},
      {"٤٠٠", "1,100.00", "#2ecc71", "27.50", "#f39c12"},  // Arabic-Indic digits
      {"12,5", "1,100.00", "#2ecc71", "27.50", "#f39c12"},
      {"", "700.00", "#e74c3c", "0.00", "#95a5a6"},        // empty is no cash
      {"299.99", "999.99", "#e74c3c", "0.00", "#95a5a6"},  // just below the nisab
      {"abc", "999.99", "#e74c3c", "0.00", "#95a5a6"},
  };
  for (const Case& c : cases) {
    z->cash_entry()->setText(QString::fromUtf8(c.typed));
    // Read straight after setText, with no wait: the cards have to follow the edit at once,
    // without another read in the background.
    EXPECT_EQ(z->total_text(), c.total) << c.typed;
    EXPECT_EQ(z->hawl_card()->value_text(), c.total) << c.typed;
    EXPECT_EQ(z->hawl_card()->color(), c.hawl_color) << c.typed;
    EXPECT_EQ(z->zakat_card()->value_text(), c.zakat) << c.typed;
    EXPECT_EQ(z->zakat_card()->color(), c.zakat_color) << c.typed;
    // The summary and the fixed cards keep the figures read.
    EXPECT_EQ(z->summary_text(), summary) << c.typed;
    EXPECT_EQ(z->card(0)->value_text(), "1,000.00");
  }

  // Drawn again from the database: the edit is gone.
  page->show_zakat_report();
  ASSERT_TRUE(wait_for_zakat(*page));
  EXPECT_EQ(page->zakat_page()->cash_entry()->text(), "200.00");
}

TEST_F(MoreReportPagesTest, TheCashEntryKeepsTwoDecimalsWhateverTheSetting) {
  zakat_shop();
  set_setting("decimal_places", "3");
  // The number of decimals is cached, so a changed setting takes effect once the cache is dropped.
  invalidate_decimal_places_cache();
  auto page = make_page();
  page->show_zakat_report();
  ASSERT_TRUE(wait_for_zakat(*page));
  EXPECT_EQ(page->zakat_page()->cash_entry()->text(), "200.00");
  // The total follows the setting with three decimals, while the entry above stays at two.
  EXPECT_EQ(page->zakat_page()->total_text(), "900.000");
  // Other tests expect amounts with two decimals, so the setting and the cache are both put back.
  set_setting("decimal_places", "2");
  invalidate_decimal_places_cache();
}

TEST_F(MoreReportPagesTest, ANisabThatIsNoNumberShowsTheErrorAndNoFigures) {
  LanguageGuard en("en");
  run("UPDATE settings SET value = 'abc' WHERE key = 'zakat_nisab'");
  auto page = make_page();
  page->show_zakat_report();
  // The read fails in the background, so the message box turns up some time after the show call.
  ASSERT_TRUE(wait_until([&] { return !boxes_.boxes.empty(); }));
  EXPECT_EQ(boxes_.boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(boxes_.boxes[0].title, _("error"));
  EXPECT_TRUE(boxes_.boxes[0].text.startsWith("Failed to fetch data: "))
      << boxes_.boxes[0].text.toStdString();
  EXPECT_EQ(page->zakat_page(), nullptr);
}

TEST_F(MoreReportPagesTest, ALateZakatResultNeverReplacesTheTabOpenedSince) {
  zakat_shop();
  auto page = make_page();
  page->show_zakat_report();
  // Opened with no wait in between, so the zakat read has had no chance to deliver its result to
  // the screen yet.
  page->show_returns();
  ASSERT_TRUE(wait_until([&] { return page->returns_page()->filled(); }));
  // The condition is never true: this just keeps the event loop running for 200 ms, time for a
  // late zakat result to arrive and do its damage if it were not dropped.
  wait_until([] { return false; }, 200);
  EXPECT_EQ(page->zakat_page(), nullptr);
  EXPECT_NE(page->returns_page(), nullptr);
}

TEST_F(MoreReportPagesTest, TypeButtonsKeepTheirChoiceAcrossVisitsUntilTheScreenIsRebuilt) {
  struct Case {
    void (SalesHistoryTab::*show)();
    QString (SalesHistoryTab::*stored)() const;
    int button;
    const char* chosen;
    const char* first;
  };
  // Each case holds the call that opens the page, the getter of its remembered type, the button to
  // press, and the types expected after the press and on a new screen.
  const Case cases[] = {
      {&SalesHistoryTab::show_profits_report, &SalesHistoryTab::profit_report_type, 1, "product",
       "customer"},
      {&SalesHistoryTab::show_cashier_reports, &SalesHistoryTab::cashier_report_type, 3,
       "sale_invoices", "sales"},
      {&SalesHistoryTab::show_inventory_reports, &SalesHistoryTab::inventory_report_type, 1, "sale",
       "purchase"},
  };
  auto page = make_page();
  for (const Case& c : cases) {
    ((*page).*c.show)();
    ASSERT_TRUE(wait_for_rows(*page));
    EXPECT_TRUE(page->typed_page()->type_bar()->is_active(0)) << c.first;
    page->typed_page()->type_bar()->button(c.button)->click();
    EXPECT_EQ(((*page).*c.stored)(), c.chosen);
    // Leaving for another page and coming back is what shows that the choice is kept by the screen
    // and not just by the buttons.
    page->show_dashboard();
    ((*page).*c.show)();
    ASSERT_TRUE(wait_for_rows(*page));
    EXPECT_TRUE(page->typed_page()->type_bar()->is_active(c.button)) << c.chosen;
    EXPECT_FALSE(page->typed_page()->type_bar()->is_active(0)) << c.chosen;
  }
  // A change of language rebuilds the screen: every page starts on its first type again.
  page.reset();
  LanguageGuard en("en");
  auto rebuilt = make_page();
  for (const Case& c : cases) {
    // Checked before the page is opened: the first type is already the stored one on a new screen.
    EXPECT_EQ(((*rebuilt).*c.stored)(), c.first);
    ((*rebuilt).*c.show)();
    EXPECT_TRUE(rebuilt->typed_page()->type_bar()->is_active(0)) << c.first;
    ASSERT_TRUE(wait_for_rows(*rebuilt));
  }
  rebuilt->show_profits_report();
  EXPECT_EQ(rebuilt->grouped().panel()->title(), "Profits by Customer");
  EXPECT_EQ(rebuilt->grouped().panel()->name_label(), "Customer");
  EXPECT_EQ(rebuilt->grouped().panel()->amount_label(), "Profit");
  // Lets the read started by the last show call finish before the screen is destroyed.
  ASSERT_TRUE(wait_for_rows(*rebuilt));
}

TEST_F(MoreReportPagesTest, GroupedPagesShowTheirValuesInTheirOwnForms) {
  LanguageGuard en("en");
  run("DELETE FROM employees");
  run("INSERT INTO employees (id, username, full_name) VALUES (1, 'a', 'Amal')");
  run("INSERT INTO user_sessions (employee_id, login_time, logout_time) VALUES "
      "(1, '2024-03-10 06:00:00', '2024-03-10 13:30:00')");
  run("INSERT INTO products (barcode, name, stock, cost, price) VALUES ('1', 'Cola', 10, 150, "
      "200), ('2', 'Minus', -3, 100, 100)");
  run("INSERT INTO sales_transactions (customer_name, items_detail, total_amount, employee_id, "
      "date) VALUES ('Ali', 'Cola#2#200#400#1', 400, 1, '2024-03-10 09:00:00')");
  auto page = make_page();
  struct Case {
    void (SalesHistoryTab::*show)();
    const char* type;  // nullptr: the page's first type
    std::vector<std::pair<QString, QString>> rows;
  };
  // Profit is 400 - 2 * 150 = 100, and 06:00 to 13:30 is 7.5 hours. Stock is valued at cost first
  // (10 * 150) and at price for "sale" (10 * 200); negative stock gives a negative value. A page
  // remembers its last type, so the cases that rely on the first type have to come before those
  // that press a button.
  const Case cases[] = {
      {&SalesHistoryTab::show_profits_report, nullptr, {{"100.00", "Ali"}}},
      {&SalesHistoryTab::show_cashier_reports, nullptr, {{"400.00", "Amal"}}},
      {&SalesHistoryTab::show_cashier_reports, "time", {{"7.5 hr", "Amal"}}},
      {&SalesHistoryTab::show_cashier_reports, "sale_invoices", {{"1", "Amal"}}},
      {&SalesHistoryTab::show_inventory_reports,
       nullptr,
       {{"1,500.00", "Cola"}, {"-300.00", "Minus"}}},
      {&SalesHistoryTab::show_inventory_reports,
       "sale",
       {{"2,000.00", "Cola"}, {"-300.00", "Minus"}}},
  };
  for (const Case& c : cases) {
    ((*page).*c.show)();
    if (c.type) {
      for (int i = 0; i < page->typed_page()->type_bar()->count(); ++i) {
        // The buttons carry the type's name as their object name, so cases can pick one without
        // depending on its position or caption.
        if (page->typed_page()->type_bar()->button(i)->objectName() == c.type)
          page->typed_page()->type_bar()->button(i)->click();
      }
    }
    ASSERT_TRUE(wait_for_rows(*page));
    EXPECT_EQ(table_rows(*page), c.rows) << (c.type ? c.type : "first");
  }
}

TEST_F(MoreReportPagesTest, TheReturnsListFillsInSlicesNewestFirst) {
  LanguageGuard en("en");
  {
    auto conn = connect_db();
    // The rows lie one second apart from 08:00:00, so the last one, 4499 seconds on, is dated
    // 09:14:59 and must come first in the list.
    for (int i = 0; i < 4500; ++i) {
      conn.execute(
          "INSERT INTO sales_returns (sale_id, product_name, quantity, total, reason, date) "
          "VALUES (57, 'Tea', 3, 1250, 'broken', ?)",
          {QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(i).toString("yyyy-MM-dd HH:mm:ss")});
    }
    // Until the commit, another connection would not see these rows.
    conn.commit();
  }
  auto page = make_page();
  page->show_returns();
  ASSERT_TRUE(wait_until([&] { return page->returns_page()->filled(); }));
  EXPECT_EQ(page->returns_page()->table()->model()->size(), 4500);
  // The test adds no sale 57, and the customer column then reads "Cash Customer".
  EXPECT_EQ(page->returns_page()->row_texts(0),
            (QStringList{"#57", "Cash Customer", "Tea", "3.0", "1,250.00", "broken",
                         "2024-01-01 09:14:59"}));

  // A long history goes in a slice at a time: the call returns with part of it in the table.
  QWidget holder;
  // The holder is declared first so that it is destroyed last. The other way round, it would
  // delete its child page, which lives on the stack.
  reports::ReturnsPage direct(&holder, true, {});
  direct.fill(std::vector<reports::ReturnRow>(5000));
  // The event loop has not run since fill(), so these see the first slice alone: more than no
  // rows, fewer than 5000. The remaining slices need the wait below.
  EXPECT_GT(direct.table()->model()->size(), 0);
  EXPECT_LT(direct.table()->model()->size(), 5000);
  EXPECT_FALSE(direct.filled());
  ASSERT_TRUE(wait_until([&] { return direct.filled(); }));
  EXPECT_EQ(direct.table()->model()->size(), 5000);
}

TEST_F(MoreReportPagesTest, CancelStopsAReturnsReadAndTheTableStaysUsable) {
  auto conn = connect_db();
  // A view that counts to a billion takes the table's place, so the read cannot end by itself
  // before Cancel is pressed. The table has to go first, since both use the same name.
  conn.execute_script(
      "DROP TABLE sales_returns;"
      "CREATE VIEW sales_returns AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
      "SELECT i + 1 FROM n WHERE i < 1000000000) SELECT i AS id, 1 AS sale_id, 'x' AS "
      "product_name, 1.0 AS quantity, 1.0 AS price, 1.0 AS total, '' AS reason, "
      "'2024-03-10 10:00:00' AS date FROM n");
  auto page = make_page();
  page->show_returns();
  // Gives the read time to get under way, so that Cancel meets a running query.
  wait_until([] { return false; }, 100);
  ASSERT_TRUE(page->page_loading());
  auto* loading = page->returns_page()->findChild<reports::LoadingPanel*>();
  ASSERT_NE(loading, nullptr);
  loading->cancel_button()->click();
  EXPECT_FALSE(page->page_loading());
  // A page that is no longer loading could simply be ignoring the result. An idle thread pool
  // shows that the query itself was stopped, as it would otherwise keep its thread busy.
  EXPECT_TRUE(
      wait_until([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 10000));
  // A cancelled read does not count as a finished, empty list.
  EXPECT_FALSE(page->returns_page()->filled());
  EXPECT_EQ(page->returns_page()->table()->model()->size(), 0);
}

}  // namespace
}  // namespace pos::test
