/*
 * Checks the figures computed for one employee: sales total, count, average and the start of the
 * latest shift. The fixture mixes the employee's own rows with another employee's and with rows
 * that carry a matching name but no id, so a figure that took in foreign rows would come out
 * different. Each test loads the figures by username and gets an empty result when no account
 * matches.
 */
#include "security/logic/employee_stats.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "security_fixture.h"

namespace pos {
namespace {

using test::SecurityTest;

class EmployeeStatsTest : public SecurityTest {
 protected:
  // Two employees with sales and shifts of their own, and rows of older versions that carry
  // only the name.
  void SetUp() override {
    SecurityTest::SetUp();
    sara = add_employee(QStringLiteral("sara"), QStringLiteral("x"), QStringLiteral("cashier"),
                        QStringLiteral("Sara"));
    omar = add_employee(QStringLiteral("omar"), QStringLiteral("x"), QStringLiteral("cashier"),
                        QStringLiteral("Omar"));
    add_employee(QStringLiteral("idle"), QStringLiteral("x"));
    db::Connection conn = connect_db();
    const QString sale = QStringLiteral(
        "INSERT INTO sales_transactions (customer_name, employee_id, total_amount, "
        "created_by_name) VALUES ('c', ?, ?, ?)");
    conn.execute(sale, {sara, 1500.0, QStringLiteral("Sara")});
    conn.execute(sale, {sara, 250.5, QStringLiteral("Sara")});
    conn.execute(sale, {sara, 1000.0, QStringLiteral("Sara")});
    conn.execute(sale, {omar, 99.0, QStringLiteral("Omar")});
    // Same name but a NULL id: if names were matched, sara's total would be 3527.5 and her count
    // 4.
    conn.execute(sale, {QVariant(), 777.0, QStringLiteral("Sara")});
    const QString shift = QStringLiteral(
        "INSERT INTO shifts (employee_id, employee_name, start_time, start_cash) "
        "VALUES (?, ?, ?, 0)");
    // The latest shift is the one opened last, whatever its time text says.
    conn.execute(shift, {sara, QStringLiteral("Sara"), QStringLiteral("2026-02-27 08:00:00")});
    conn.execute(shift, {sara, QStringLiteral("Sara"), QStringLiteral("2026-02-26 08:00:00")});
    conn.execute(shift, {omar, QStringLiteral("Omar"), QStringLiteral("2026-02-28 08:00:00")});
    conn.execute(shift,
                 {QVariant(), QStringLiteral("Sara"), QStringLiteral("2026-03-01 08:00:00")});
    conn.commit();
  }
  // Ids of the new accounts, filled in by SetUp() and used to tie sales and shifts to them.
  qint64 sara = 0;
  qint64 omar = 0;
};

TEST_F(EmployeeStatsTest, CountsTheEmployeesOwnRowsOnly) {
  const auto s = load_employee_stats(QStringLiteral("sara"));
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->total, 2750.5);
  EXPECT_EQ(s->count, 3);
  EXPECT_DOUBLE_EQ(s->average, 2750.5 / 3);
  // Her second shift wins although its date is earlier than the first one's; the 2026-03-01 row
  // has no id and is passed over.
  EXPECT_EQ(s->last_seen, "2026-02-26 08:00:00");
}

TEST_F(EmployeeStatsTest, NoSalesNoShiftsGiveZerosAndNoLastSeen) {
  const auto s = load_employee_stats(QStringLiteral("idle"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->total, 0.0);
  EXPECT_EQ(s->count, 0);
  // With no sales the average is 0.0, not the result of dividing by a zero count.
  EXPECT_EQ(s->average, 0.0);
  EXPECT_FALSE(s->last_seen);
}

TEST_F(EmployeeStatsTest, UnknownAccountGivesNothing) {
  EXPECT_FALSE(load_employee_stats(QStringLiteral("nobody")));
  // "Sara" is the full name; the lookup goes by username and respects case, so it finds nothing.
  EXPECT_FALSE(load_employee_stats(QStringLiteral("Sara")));
}

}  // namespace
}  // namespace pos
