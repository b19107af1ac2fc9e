// The reports screen beside a sidebar on till-sized screens, in Arabic and English: nothing
// hidden, cut or clipped, with the dashboard drawn and with the loading panel.
#include <QApplication>
#include <QHBoxLayout>
#include <QWidget>

#include "reports/dashboard_cards.h"
#include "reports/dashboard_filter_bar.h"
#include "reports_fixture.h"
#include "support/layout_audit.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

using ReportsLayoutTest = ReportsTest;

TEST_F(ReportsLayoutTest, DashboardFitsEveryScreenInBothDirections) {
  run("INSERT INTO sales_transactions (total_amount, payment_method, date) VALUES "
      "(123456789.5, 'نقد', '2024-03-10 08:00:00')");
  for (const char* lang : {"ar", "en"}) {
    LanguageGuard guard(lang);
    for (const QSize& size : kAuditSizes) {
      QWidget window;
      auto* row = new QHBoxLayout(&window);
      row->setContentsMargins(0, 0, 0, 0);
      auto* sidebar = new QWidget(&window);
      sidebar->setFixedWidth(size.width() * 14 / 100);  // the widest sidebar the window allows
      auto* page = new SalesHistoryTab(&window, admin());
      row->addWidget(sidebar);
      row->addWidget(page, 1);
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

}  // namespace
}  // namespace pos::test
