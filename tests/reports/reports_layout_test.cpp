// The reports screen beside a sidebar on till-sized screens, in Arabic and English: nothing
// hidden, cut or clipped, with the dashboard drawn and with the loading panel.
#include <QHBoxLayout>
#include <QWidget>

#include "reports/dashboard_cards.h"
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

}  // namespace
}  // namespace pos::test
