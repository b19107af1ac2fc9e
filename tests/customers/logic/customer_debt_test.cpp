// The moves of a customer's debt that sales, corrections and payments share: the row found by
// name or id, the floor at 0, and a missing row told apart from a debt of 0.
#include "customers/accounts/logic/customer_debt.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "core/qstring_printer.h"
#include "support/temp_program_dir.h"

namespace pos::customers {
namespace {

class CustomerDebtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.execute(
        "INSERT INTO customers (id, name, debt, is_synced) VALUES (71, 'Ali', 100, 1), "
        "(72, 'Nadia', NULL, 1)");
  }
  double debt_of(qint64 id) {
    return conn.scalar("SELECT debt FROM customers WHERE id = ?", {id}).toDouble();
  }
  test::TempProgramDir dir;
  db::Connection conn = connect_db();
};

TEST_F(CustomerDebtTest, ByNameTheDebtMovesAndIsReadBack) {
  struct Case {
    bool settle;
    double amount;
    std::optional<double> after;
  };
  const Case cases[] = {
      {false, 25.5, 125.5},
      {false, -30, 95.5},
      {true, 20, 75.5},
      {true, 500, 0.0},
  };
  for (const Case& c : cases) {
    const auto after =
        c.settle ? settle_debt(conn, "Ali", c.amount) : add_to_debt(conn, "Ali", c.amount);
    EXPECT_EQ(after, c.after) << c.amount;
  }
  EXPECT_EQ(add_to_debt(conn, "Nobody", 5), std::nullopt);
  EXPECT_EQ(settle_debt(conn, "Nobody", 5), std::nullopt);
  // A NULL debt stays NULL: the row is there, its debt reads 0.
  EXPECT_EQ(add_to_debt(conn, "Nadia", 5), 0.0);
  EXPECT_TRUE(conn.scalar("SELECT debt FROM customers WHERE id = 72").isNull());
}

// The payment goes to the service on its own; an upload of the row would only carry stale
// details over another computer's edit.
TEST_F(CustomerDebtTest, APaymentCountsANullDebtAsZeroAndKeepsTheSyncMark) {
  EXPECT_TRUE(pay_debt(conn, 72, 40, "2026-03-01 10:00:00"));
  EXPECT_EQ(debt_of(72), -40.0);
  const auto row = conn.fetch_one("SELECT last_updated, is_synced FROM customers WHERE id = 72");
  EXPECT_EQ(row->text(0), "2026-03-01 10:00:00");
  EXPECT_EQ(row->integer(1), 1);
  EXPECT_FALSE(pay_debt(conn, 999, 40, "2026-03-01 10:00:00"));
}

TEST_F(CustomerDebtTest, ARebuiltFigureKeepsTheSyncMark) {
  EXPECT_TRUE(set_debt(conn, 71, 12));
  EXPECT_EQ(debt_of(71), 12.0);
  EXPECT_EQ(conn.scalar("SELECT is_synced FROM customers WHERE id = 71").toInt(), 1);
  EXPECT_FALSE(set_debt(conn, 999, 12));
}

// A payment the service refused for good is taken out of her debt once, and out of her account
// as her records add it up, where it stays as a record.
TEST_F(CustomerDebtTest, ARefusedPaymentCountsNoMoreInTheDebtNorTheAccount) {
  conn.execute(
      "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, remaining_debt) "
      "VALUES ('Ali', 160, 0, 160)");
  conn.execute(
      "INSERT INTO customer_payments (id, customer_id, amount) VALUES (1, 71, 40), (2, 71, 20), "
      "(3, 99, 5)");
  EXPECT_EQ(account_balance(conn, 71), 100.0);
  EXPECT_TRUE(uncount_payment(conn, 1, "422"));
  EXPECT_EQ(debt_of(71), 140.0);
  EXPECT_EQ(account_balance(conn, 71), 140.0);
  EXPECT_EQ(refused_payments(conn, 71), 40.0);
  // Refused once: a second refusal moves nothing.
  EXPECT_FALSE(uncount_payment(conn, 1, "422"));
  EXPECT_EQ(debt_of(71), 140.0);
  // A payment whose customer is gone here is refused without a debt to move.
  EXPECT_TRUE(uncount_payment(conn, 3, "404"));
  EXPECT_FALSE(uncount_payment(conn, 4, "422"));
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM customer_payments").toInt(), 3);
}

}  // namespace
}  // namespace pos::customers
