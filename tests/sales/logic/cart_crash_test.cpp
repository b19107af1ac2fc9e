// A sale survives a kill at any moment whole or not at all. The test re-runs its own
// executable as a child that saves sales in a loop and kills it at random moments; after each
// kill the sale rows, the stock, the debt and the log must tell the same story.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <iostream>

#include "core/db.h"
#include "sales/logic/sale_store.h"
#include "support/crash_child.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

constexpr const char* kChildEnv = "POS_SALE_CRASH_CHILD_DIR";
constexpr double kStart = 1000000;
// One sale: 1 piece and 1 carton of 6 of the same product, 3.0 owed.
constexpr double kPiecesPerSale = 7;
constexpr double kDebtPerSale = 3;

QList<sales::CartLine> sale_rows() {
  using sales::cart_line;
  return {cart_line("Soda", 1.0, 1.00, "111"),
          cart_line(QStringLiteral("Soda (كرتون)"), 1.0, 2.00, "111")};
}

// The child: runs only when its parent names the program folder.
TEST(SaleCrashChild, SavesSalesUntilKilled) {
  const QString dir = qEnvironmentVariable(kChildEnv);
  if (dir.isEmpty()) GTEST_SKIP() << "run by SaleCrashTest only";
  set_app_base_dir_for_tests(dir);
  sales::SaleRequest request;
  request.lines = sale_rows();
  request.customer = "Ali";
  request.payment_label = "نقد";
  request.paid_text = "0";
  request.employee_name = "crash";
  bool announced = false;
  for (;;) {
    sales::save_sale([] { return connect_db(); }, request);
    announce_ready_once(announced);
  }
}

TEST(SaleCrashTest, EverySaleIsWhollyPresentOrWhollyAbsent) {
  TempProgramDir dir;
  {
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO products (barcode, name, price, stock, unit, can_sell_carton) "
        "VALUES ('111', 'Soda', 1, ?, ?, 1)",
        {kStart, QStringLiteral("كرتون|6")});
    conn.execute(
        "INSERT INTO customers (name, debt, allow_credit, credit_limit) "
        "VALUES ('Ali', 0, 1, 0)");
    conn.commit();
  }
  int kills = 0;
  int sales_seen = 0;
  for (int round = 0; round < 200; ++round) {
    // Kill either before the first sale finishes or somewhere among the following ones.
    const bool after_first_sale = QRandomGenerator::global()->bounded(4) != 0;
    ASSERT_TRUE(run_child_and_kill(kChildEnv, dir.path(), "SaleCrashChild.SavesSalesUntilKilled",
                                   after_first_sale))
        << round;
    ++kills;

    auto conn = connect_db();
    const int sale_rows_now = conn.scalar("SELECT COUNT(*) FROM sales_transactions").toInt();
    const double stock = conn.scalar("SELECT stock FROM products WHERE barcode='111'").toDouble();
    const double debt = conn.scalar("SELECT debt FROM customers WHERE name='Ali'").toDouble();
    const int logged = conn.scalar(
                               "SELECT COUNT(*) FROM activity_log WHERE action_type = ? AND "
                               "entity_name IN (SELECT CAST(id AS TEXT) FROM "
                               "sales_transactions)",
                               {QStringLiteral("بيع")})
                           .toInt();
    const int log_rows = conn.scalar("SELECT COUNT(*) FROM activity_log").toInt();
    ASSERT_DOUBLE_EQ(kStart - stock, sale_rows_now * kPiecesPerSale) << "round " << round;
    ASSERT_DOUBLE_EQ(debt, sale_rows_now * kDebtPerSale) << "round " << round;
    ASSERT_EQ(logged, sale_rows_now) << "round " << round;
    ASSERT_EQ(log_rows, sale_rows_now) << "round " << round;
    ASSERT_GE(sale_rows_now, sales_seen);
    if (after_first_sale) {
      ASSERT_GT(sale_rows_now, 0) << "round " << round;
    }
    sales_seen = sale_rows_now;
  }
  EXPECT_GE(kills, 200);
  EXPECT_GT(sales_seen, 0);
  std::cout << "sales saved across " << kills << " kills: " << sales_seen << "\n";
}

}  // namespace
}  // namespace pos::test
