// The reports screen beside a sidebar on till-sized screens, in Arabic and English: nothing
// hidden, cut or clipped, with the dashboard drawn and with the loading panel.
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "reports/dashboard_cards.h"
#include "reports/dashboard_filter_bar.h"
#include "reports/grouped_report_panel.h"
#include "reports/report_type_bar.h"
#include "reports/returns_page.h"
#include "reports/typed_report_page.h"
#include "reports/zakat_page.h"
#include "reports_fixture.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

class ReportsLayoutTest : public ReportsTest {
 protected:
  // The long-texts shop's rows on the fixed clock's day, before its time.
  static constexpr const char* kShopDay = "2024-03-10 14:32:05";
  // The screen in `window` beside the widest sidebar the main window allows.
  static SalesHistoryTab* page_beside_sidebar(QWidget& window, QSize size) {
    // The window is the parent of the layout, the sidebar and the page, so the returned pointer is
    // good only as long as the window lives. The loops below build a new window for each size.
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto* sidebar = new QWidget(&window);
    // Whole-number arithmetic: a width of 1366 gives 19124 / 100, so 191 pixels.
    sidebar->setFixedWidth(size.width() * 14 / 100);
    auto* page = new SalesHistoryTab(&window, admin());
    row->addWidget(sidebar);
    // Only the page stretches, so it gets exactly the width the sidebar leaves.
    row->addWidget(page, 1);
    return page;
  }
};

TEST_F(ReportsLayoutTest, DashboardFitsEveryScreenInBothDirections) {
  // A nine-digit total makes the money figures in the tiles long, which is what strains their
  // width.
  run("INSERT INTO sales_transactions (total_amount, payment_method, date) VALUES "
      "(123456789.5, 'نقد', '2024-03-10 08:00:00')");
  // The long-texts shop's day is the clock's: its sales, purchase and rent in the tiles.
  seed_long_texts_shop(kShopDay);
  for (const char* lang : kAuditLanguages) {
    // The guard stands before any window of the pass, so the widgets are built with the texts of
    // that language.
    LanguageGuard guard(lang);
    for (const QSize& size : kAuditSizes) {
      QWidget window;
      SalesHistoryTab* page = page_beside_sidebar(window, size);
      ASSERT_TRUE(show_on_screen(&window, size));
      // Audited before the wait for the cards, while the loading panel is still in the content
      // area.
      EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " loading " << size.width();
      ASSERT_TRUE(wait_for_cards(*page));
      flush_events();
      EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " " << size.width();
      // The cashier tab is audited straight after the switch, without waiting for its figures.
      page->show_cashier_reports();
      EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " tab " << size.width();
    }
  }
}

TEST_F(ReportsLayoutTest, LoadingAndStoppedLoadFitEveryScreen) {
  // Sales that do not run out keep the load going, so the loading panel is still there when it is
  // audited. With a few rows the load could end first.
  make_sales_endless();
  for (const char* lang : kAuditLanguages) {
    LanguageGuard guard(lang);
    for (const QSize& size : kAuditSizes) {
      QWidget window;
      auto* row = new QHBoxLayout(&window);
      row->setContentsMargins(0, 0, 0, 0);
      auto* page = new SalesHistoryTab(&window, admin());
      // No sidebar here, so the page is checked at the full width of the screen.
      row->addWidget(page, 1);
      ASSERT_TRUE(show_on_screen(&window, size));
      ASSERT_TRUE(page->dashboard_loading());
      EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " loading " << size.width();
      // Ends the load that would otherwise go on running. The events are flushed next, so that the
      // audit sees the message that replaces the panel.
      page->cancel_load();
      flush_events();
      EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " stopped " << size.width();
      // Focus stays on the period bar, ready for another period.
      EXPECT_TRUE(page->filter_bar()->isAncestorOf(QApplication::focusWidget()));
    }
  }
}

TEST_F(ReportsLayoutTest, SalesAndPurchasePagesFitEveryScreen) {
  // Each row has its own customer name, and the totals grow from 1234567.25 to nine times that,
  // 11111105.25, so the rows differ in width.
  for (int i = 0; i < 9; ++i) {
    run("INSERT INTO sales_transactions (customer_name, payment_method, total_amount, date) "
        "VALUES (?, 'نقد', ?, '2024-03-10 08:00:00')",
        {QString("عميل باسم طويل جداً للتجربة رقم %1").arg(i), 1234567.25 * (i + 1)});
  }
  seed_long_texts_shop(kShopDay);
  for (const char* lang : kAuditLanguages) {
    LanguageGuard guard(lang);
    for (const QSize& size : kAuditSizes) {
      QWidget window;
      SalesHistoryTab* page = page_beside_sidebar(window, size);
      ASSERT_TRUE(show_on_screen(&window, size));
      // Both tabs are opened in the same window, so the second audit also covers what the change
      // from one report to the other leaves behind.
      for (int tab : {1, 2}) {
        tab == 1 ? page->show_sales_reports() : page->show_purchases_report();
        flush_events();
        EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " loading " << size.width();
        // The end of the load is not enough: the rows must also be drawn, or the audit would pass
        // over an unfinished page.
        ASSERT_TRUE(wait_until(
            [&] { return !page->grouped().loading() && page->grouped().panel()->rendered(); }));
        flush_events();
        EXPECT_EQ(audit_layout(&window), QStringList())
            << lang << " tab " << tab << " " << size.width();
      }
    }
  }
}

TEST_F(ReportsLayoutTest, ZakatReturnsProfitStaffAndStockPagesFitEveryScreen) {
  run("INSERT INTO products (barcode, name, stock, cost, price) VALUES "
      "('1', 'منتج باسم طويل جداً للتجربة', 1000, 98765.25, 123456.5)");
  run("INSERT INTO customers (name, debt) VALUES ('c', 12345678.25)");
  run("INSERT INTO suppliers (name, debt) VALUES ('s', 2345678.5)");
  // Emptied first so that id 1 is free for the employee with the long name, whom the session and
  // the sales below refer to.
  run("DELETE FROM employees");
  run("INSERT INTO employees (id, username, full_name) VALUES (1, 'a', 'موظف باسم طويل للتجربة')");
  // A closed session of seven and a half hours, over before the fixed clock's 15:00.
  run("INSERT INTO user_sessions (employee_id, login_time, logout_time) VALUES "
      "(1, '2024-03-10 06:00:00', '2024-03-10 13:30:00')");
  // Thirty sales, each with a return of its own. The figures agree: two pieces at 617283.625 make
  // the total of 1234567.25, and 1.5 pieces returned make 925925.4375, stored as 925925.44. The
  // return's sale_id is i + 1, which counts on the sales being numbered from 1 in the fresh
  // database.
  for (int i = 0; i < 30; ++i) {
    run("INSERT INTO sales_transactions (customer_name, payment_method, total_amount, "
        "paid_amount, items_detail, employee_id, date) VALUES (?, 'نقد', ?, ?, ?, 1, "
        "'2024-03-10 08:00:00')",
        {QString("عميل باسم طويل جداً للتجربة رقم %1").arg(i), 1234567.25, 1234567.25,
         QString("منتج باسم طويل جداً للتجربة#2#617283.625#1234567.25#1")});
    run("INSERT INTO sales_returns (sale_id, product_name, quantity, total, reason, date) VALUES "
        "(?, 'منتج باسم طويل جداً للتجربة', 1.5, 925925.44, 'سبب طويل للإرجاع', "
        "'2024-03-10 12:00:00')",
        {i + 1});
  }
  // Seeded after the loop, so the loop's sales get the first ids, as the returns above expect.
  seed_long_texts_shop(kShopDay);
  for (const char* lang : kAuditLanguages) {
    LanguageGuard guard(lang);
    for (const QSize& size : kAuditSizes) {
      QWidget window;
      SalesHistoryTab* page = page_beside_sidebar(window, size);
      ASSERT_TRUE(show_on_screen(&window, size));
      // Names the language and width in each failure. It is turned into a std::string below
      // because the test output can print that type directly.
      const QString at = QString("%1 %2 ").arg(lang).arg(size.width());

      page->show_zakat_report();
      flush_events();
      EXPECT_EQ(audit_layout(&window), QStringList()) << (at + "zakat loading").toStdString();
      // zakat_page() is null until the zakat figures have arrived, so the pointer itself tells
      // that the loading is over.
      ASSERT_TRUE(wait_until([&] { return page->zakat_page() != nullptr; }));
      flush_events();
      EXPECT_EQ(audit_layout(&window), QStringList()) << (at + "zakat").toStdString();
      // The keyboard is on the one figure the page lets the user change.
      EXPECT_EQ(QApplication::focusWidget(),
                static_cast<QWidget*>(page->zakat_page()->cash_entry()));

      page->show_returns();
      // The returns page has its own sign of being ready, filled(), and is not followed through
      // grouped().
      ASSERT_TRUE(wait_until([&] { return page->returns_page()->filled(); }));
      flush_events();
      EXPECT_EQ(audit_layout(&window), QStringList()) << (at + "returns").toStdString();

      // These tabs are opened by a click on their button, so the way from the tab bar to the page
      // is covered as well as the layout.
      for (int tab : {5, 6, 7}) {
        page->tab_bar()->button(tab)->click();
        flush_events();
        EXPECT_EQ(audit_layout(&window), QStringList())
            << (at + "loading " + QString::number(tab)).toStdString();
        ASSERT_TRUE(wait_until(
            [&] { return !page->grouped().loading() && page->grouped().panel()->rendered(); }));
        flush_events();
        EXPECT_EQ(audit_layout(&window), QStringList())
            << (at + "tab " + QString::number(tab)).toStdString();
      }
      // The staff page with its widest figures.
      page->show_cashier_reports();
      // Another report type on the same page starts a new load, so the wait for the drawn rows has
      // to be repeated before the audit.
      page->typed_page()->type_bar()->button(4)->click();
      ASSERT_TRUE(wait_until(
          [&] { return !page->grouped().loading() && page->grouped().panel()->rendered(); }));
      flush_events();
      EXPECT_EQ(audit_layout(&window), QStringList()) << (at + "staff counts").toStdString();
    }
  }
}

// In the dark mode the type buttons that are not chosen are dark as the page, their captions
// readable on them; the chosen one stays purple.
TEST_F(ReportsLayoutTest, TheReportTypeButtonsTakeTheDarkMode) {
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    // Stands before the window, so the bar is built in the mode of this pass and not switched to
    // it later.
    const AuditCaseScope scope({"en", dark, kAuditSizes.front()});
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* bar =
        new reports::ReportTypeBar(&window, true, reports::kStaffTypes,
                                   QString::fromLatin1(reports::kStaffTypes[0].value), 120, {});
    column->addWidget(bar);
    // The stretch takes the spare height, so the bar keeps its natural height at the top.
    column->addStretch(1);
    ASSERT_TRUE(show_on_screen(&window, kAuditSizes.front()));
    flush_events();
    EXPECT_EQ(audit_dark_backgrounds(&window), QStringList());
    EXPECT_EQ(audit_dark_leftovers(&window), QStringList());
  }
}

}  // namespace
}  // namespace pos::test
