/*
 * Gives each reports test the same start and a quiet end: Arabic texts and an empty icon cache
 * first, no running pool job or pending event last. In between, a test writes its rows, builds a
 * page, which loads in the background, and waits for the cards.
 */
#include "reports_fixture.h"

#include <QThreadPool>

#include "reports/dashboard_cards.h"
#include "reports/report_tab_bar.h"
#include "support/widget_test_util.h"

namespace pos::test {

void ReportsTest::SetUp() {
  lang_ = std::make_unique<LanguageGuard>(QStringLiteral("ar"));
  reports::reset_report_icons_for_tests();
}

void ReportsTest::TearDown() {
  // No job may outlive the program folder it reads.
  EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
  flush_events();
  // Emptied after the jobs and events are done, so the next test reads its own folder.
  reports::reset_report_icons_for_tests();
  lang_.reset();
}

UserData ReportsTest::admin() {
  UserData u;
  u.id = 1;
  u.username = QStringLiteral("admin");
  u.role = QStringLiteral("admin");
  return u;
}

UserData ReportsTest::employee_with(const QStringList& permissions) {
  UserData u;
  u.id = 2;
  u.username = QStringLiteral("clerk");
  u.role = QStringLiteral("cashier");
  u.permissions = permissions;
  return u;
}

std::unique_ptr<SalesHistoryTab> ReportsTest::make_page(const UserData& user) {
  return std::make_unique<SalesHistoryTab>(nullptr, user);
}

bool ReportsTest::wait_for_cards(SalesHistoryTab& page) {
  // Both conditions are needed, as a cancelled load also ends the loading but leaves no cards.
  return wait_until([&] { return !page.dashboard_loading() && page.cards() != nullptr; });
}

void ReportsTest::run(const QString& sql, const db::Params& params) {
  auto conn = connect_db();
  conn.execute(sql, params);
  conn.commit();
}

void ReportsTest::make_sales_endless() {
  // The view takes the name of the dropped table, so the page's queries run unchanged. Rows for
  // sales cannot be inserted afterwards.
  auto conn = connect_db();
  conn.execute_script(
      "DROP TABLE sales_transactions;"
      "CREATE VIEW sales_transactions AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
      "SELECT i + 1 FROM n WHERE i < 1000000000) SELECT i AS id, 1.0 AS total_amount, "
      "'cash' AS payment_method, 0.0 AS remaining_debt, '' AS items_detail, "
      "NULL AS employee_id, '2024-03-10 10:00:00' AS date FROM n");
}

}  // namespace pos::test
