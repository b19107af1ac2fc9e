// The reports screen beside a sidebar on till-sized screens, in Arabic and English: nothing
// hidden, cut or clipped, with the dashboard drawn and with the loading panel.
#include <QApplication>
#include <QHBoxLayout>
#include <QWidget>

#include "reports/dashboard_cards.h"
#include "reports/dashboard_filter_bar.h"
#include "reports/grouped_report_panel.h"
#include "reports_fixture.h"
#include "support/layout_audit.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

class ReportsLayoutTest : public ReportsTest {
 protected:
  // The screen in `window` beside the widest sidebar the main window allows.
  static SalesHistoryTab* page_beside_sidebar(QWidget& window, QSize size) {
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto* sidebar = new QWidget(&window);
    sidebar->setFixedWidth(size.width() * 14 / 100);
    auto* page = new SalesHistoryTab(&window, admin());
    row->addWidget(sidebar);
    row->addWidget(page, 1);
    return page;
  }
};

TEST_F(ReportsLayoutTest, DashboardFitsEveryScreenInBothDirections) {
  run("INSERT INTO sales_transactions (total_amount, payment_method, date) VALUES "
      "(123456789.5, 'نقد', '2024-03-10 08:00:00')");
  for (const char* lang : {"ar", "en"}) {
    LanguageGuard guard(lang);
    for (const QSize& size : kAuditSizes) {
      QWidget window;
      SalesHistoryTab* page = page_beside_sidebar(window, size);
      ASSERT_TRUE(show_on_screen(&window, size));
      EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " loading " << size.width();
      ASSERT_TRUE(wait_for_cards(*page));
      flush_events();
      EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " " << size.width();
      page->show_cashier_reports();
      EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " tab " << size.width();
    }
  }
}

TEST_F(ReportsLayoutTest, LoadingAndStoppedLoadFitEveryScreen) {
  make_sales_endless();
  for (const char* lang : {"ar", "en"}) {
    LanguageGuard guard(lang);
    for (const QSize& size : kAuditSizes) {
      QWidget window;
      auto* row = new QHBoxLayout(&window);
      row->setContentsMargins(0, 0, 0, 0);
      auto* page = new SalesHistoryTab(&window, admin());
      row->addWidget(page, 1);
      ASSERT_TRUE(show_on_screen(&window, size));
      ASSERT_TRUE(page->dashboard_loading());
      EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " loading " << size.width();
      page->cancel_load();
      flush_events();
      EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " stopped " << size.width();
      // Focus stays on the period bar, ready for another period.
      EXPECT_TRUE(page->filter_bar()->isAncestorOf(QApplication::focusWidget()));
    }
  }
}

TEST_F(ReportsLayoutTest, SalesAndPurchasePagesFitEveryScreen) {
  for (int i = 0; i < 9; ++i) {
    run("INSERT INTO sales_transactions (customer_name, payment_method, total_amount, date) "
        "VALUES (?, 'نقد', ?, '2024-03-10 08:00:00')",
        {QString("عميل باسم طويل جداً للتجربة رقم %1").arg(i), 1234567.25 * (i + 1)});
  }
  for (const char* lang : {"ar", "en"}) {
    LanguageGuard guard(lang);
    for (const QSize& size : kAuditSizes) {
      QWidget window;
      SalesHistoryTab* page = page_beside_sidebar(window, size);
      ASSERT_TRUE(show_on_screen(&window, size));
      for (int tab : {1, 2}) {
        tab == 1 ? page->show_sales_reports() : page->show_purchases_report();
        flush_events();
        EXPECT_EQ(audit_layout(&window), QStringList()) << lang << " loading " << size.width();
        ASSERT_TRUE(wait_until(
            [&] { return !page->grouped().loading() && page->grouped().panel()->rendered(); }));
        flush_events();
        EXPECT_EQ(audit_layout(&window), QStringList())
            << lang << " tab " << tab << " " << size.width();
      }
    }
  }
}

}  // namespace
}  // namespace pos::test
