// A sale correction survives a kill at any moment whole or not at all: the child corrects one
// sale back and forth in a loop and is killed at random moments; after each kill the stock, the
// customer's debt and the sale row must still tell the same story.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "core/db.h"
#include "sales/logic/sale_correction.h"
#include "support/crash_child.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

constexpr const char* kChildEnv = "POS_CORRECTION_CRASH_CHILD_DIR";
constexpr double kStart = 1000;

TEST(CorrectionCrashChild, CorrectsUntilKilled) {
  const QString dir = qEnvironmentVariable(kChildEnv);
  if (dir.isEmpty()) GTEST_SKIP() << "run by CorrectionCrashTest only";
  set_app_base_dir_for_tests(dir);
  bool announced = false;
  for (int i = 0;; ++i) {
    auto conn = connect_db();
    const auto loaded = sales::load_sale_for_edit(conn, 1).sale;
    if (!loaded) continue;
    const QString qty = loaded->lines[0].qty == 1 ? QStringLiteral("2") : QStringLiteral("1");
    sales::save_sale_correction([] { return connect_db(); },
                                {*loaded, {{0, qty, loaded->lines[0].price_text}}, "0", "crash"});
    announce_ready_once(announced);
  }
}

TEST(CorrectionCrashTest, EveryCorrectionIsWhollyPresentOrWhollyAbsent) {
  TempProgramDir dir;
  {
    auto conn = connect_db();
    conn.execute("INSERT INTO products (barcode, name, stock) VALUES ('111', 'Soda', ?)",
                 {kStart - 1});
    conn.execute("INSERT INTO customers (name, debt) VALUES ('Ali', 1)");
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, "
        "remaining_debt, items_detail, customer_debt_after) VALUES ('Ali', 1, 0, 1, "
        "'Soda#1#1#1#111', 1)");
    conn.commit();
  }
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(run_child_and_kill(kChildEnv, dir.path(),
                                   "CorrectionCrashChild.CorrectsUntilKilled",
                                   QRandomGenerator::global()->bounded(4) != 0))
        << round;
    auto conn = connect_db();
    const auto sale = conn.fetch_one(
        "SELECT remaining_debt, customer_debt_after, items_detail FROM sales_transactions");
    ASSERT_TRUE(sale);
    const double sold = sales::load_sale_for_edit(conn, 1).sale->lines[0].qty;
    const double stock = conn.scalar("SELECT stock FROM products").toDouble();
    const double debt = conn.scalar("SELECT debt FROM customers WHERE name='Ali'").toDouble();
    ASSERT_DOUBLE_EQ(stock + sold, kStart) << "round " << round;
    ASSERT_DOUBLE_EQ(debt, sold) << "round " << round;
    ASSERT_DOUBLE_EQ(sale->real(0), sold) << "round " << round;
    ASSERT_DOUBLE_EQ(sale->real(1), sold) << "round " << round;
  }
}

}  // namespace
}  // namespace pos::test
