// Held orders on a temporary database: stored with their lines as JSON, listed oldest first,
// taken back exactly as held, and kept when their lines cannot be read.
#include "sales/logic/held_orders.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "sales_fixture.h"

namespace pos::test {
namespace {

using sales::cart_line;
using sales::CartLine;
using sales::TakeStatus;

// Plants orders in pending_orders, through hold_order or as raw rows, then checks what listing,
// taking and deleting make of them. insert_raw writes JSON and timestamps as given, so a test can
// store broken lines or choose an order's age. orders() counts rows through its own connection,
// apart from the one the test holds.
class HeldOrdersTest : public SalesTest {
 protected:
  qint64 insert_raw(const QString& customer, const QVariant& items_json,
                    const QString& created_at) {
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO pending_orders (customer_name, price_type, items_json, "
        "paid_amount, payment_method, created_at) VALUES (?, '', ?, 0, '', ?)",
        {customer, items_json, created_at});
    const qint64 id = conn.last_insert_rowid();
    // The tests look for this row through other connections, so it must be committed before this
    // one closes.
    conn.commit();
    return id;
  }
  int orders() {
    auto conn = connect_db();
    return conn.scalar("SELECT COUNT(*) FROM pending_orders").toInt();
  }
};

TEST_F(HeldOrdersTest, HoldsAndTakesBackTheCartExactly) {
  const QList<CartLine> rows = {
      cart_line("عصير (كرتون)", 2.0, 90.00, "111"),
      cart_line("عصير (كرتون)", 1.0, 90.00, "111"),  // not merged on the way back
      cart_line("Flexy 0555", 1.0, 100.00, "FLEXY-0555-1"),
  };
  auto conn = connect_db();
  const qint64 id =
      sales::hold_order(conn, {"Ali", "جملة", rows, sales::held_paid_amount(" 50 "), "Card"});
  const QString stored =
      conn.scalar("SELECT items_json FROM pending_orders WHERE id = ?", {id}).toString();
  // Each line is an array of name, quantity, price, total and barcode. The quantity is a bare
  // number while money is two-decimal text: 2.0 at 90.00 stores "180.00".
  EXPECT_EQ(stored,
            "[[\"عصير (كرتون)\", 2.0, \"90.00\", \"180.00\", \"111\"], "
            "[\"عصير (كرتون)\", 1.0, \"90.00\", \"90.00\", \"111\"], "
            "[\"Flexy 0555\", 1.0, \"100.00\", \"100.00\", \"FLEXY-0555-1\"]]");

  const auto chips = sales::list_held_orders(conn);
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_EQ(chips[0].line_count, 3);

  const auto taken = sales::take_held_order(conn, id);
  ASSERT_EQ(taken.status, TakeStatus::Taken);
  EXPECT_EQ(taken.order.customer_name, "Ali");
  EXPECT_EQ(taken.order.price_type, "جملة");
  EXPECT_EQ(taken.order.lines, rows);
  EXPECT_DOUBLE_EQ(taken.order.paid_amount, 50);
  EXPECT_EQ(taken.order.payment_method, "Card");
  // The test itself never commits, so a count of 0 here means the take has committed its own
  // delete.
  EXPECT_EQ(orders(), 0);
  // Taking removes the row, so a second take of the same id cannot hand out the cart twice.
  EXPECT_EQ(sales::take_held_order(conn, id).status, TakeStatus::Missing);
}

TEST_F(HeldOrdersTest, PaidTextAsHeld) {
  struct Case {
    QString text;
    double amount;
  };
  // Blank or unreadable text holds as 0, and Arabic digits are read as numbers.
  const Case cases[] = {{"", 0}, {"  ", 0}, {"abc", 0}, {"12.5", 12.5}, {"١٢", 12}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(sales::held_paid_amount(c.text), c.amount) << c.text.toStdString();
  }
}

TEST_F(HeldOrdersTest, StripListsOldestFirstWithLineCounts) {
  // B goes in before A but carries the later date, so insertion order would fail the checks below.
  insert_raw("B", "[[\"x\", 1.0, \"1.00\", \"1.00\", \"1\"]]", "2026-01-02 10:00:00");
  insert_raw("A", "[]", "2026-01-01 10:00:00");
  insert_raw("C", "{broken", "2026-01-03 10:00:00");
  insert_raw("D", QVariant(), "2026-01-04 10:00:00");
  auto conn = connect_db();
  const auto chips = sales::list_held_orders(conn);
  ASSERT_EQ(chips.size(), 4u);
  EXPECT_EQ(chips[0].customer_name, "A");
  EXPECT_EQ(chips[1].customer_name, "B");
  EXPECT_EQ(chips[1].line_count, 1);
  // Broken JSON and NULL still get their place in the list, with 0 lines.
  EXPECT_EQ(chips[2].line_count, 0);
  EXPECT_EQ(chips[3].line_count, 0);
}

TEST_F(HeldOrdersTest, UnreadableLinesKeepTheOrder) {
  struct Case {
    QVariant json;
    TakeStatus status;
    int remaining;
  };
  // "[1, 2]" parses as JSON, but its entries are not line arrays, so it is refused like broken
  // text.
  const Case cases[] = {
      {"{broken", TakeStatus::Unreadable, 1},
      {"[1, 2]", TakeStatus::Unreadable, 1},
      {"{\"a\": 1}", TakeStatus::Unreadable, 1},
      {QVariant(), TakeStatus::Taken, 0},  // no lines at all: nothing to lose
      {"[]", TakeStatus::Taken, 0},
  };
  for (const Case& c : cases) {
    const qint64 id = insert_raw("X", c.json, "2026-01-01 10:00:00");
    auto conn = connect_db();
    EXPECT_EQ(sales::take_held_order(conn, id).status, c.status) << c.json.toString().toStdString();
    EXPECT_EQ(orders(), c.remaining) << c.json.toString().toStdString();
    // An unreadable order stays in the table; without this the next case would count it too.
    conn.execute("DELETE FROM pending_orders");
    conn.commit();
  }
}

TEST_F(HeldOrdersTest, DeleteReportsAMissingOrder) {
  const qint64 id = insert_raw("X", "[]", "2026-01-01 10:00:00");
  auto conn = connect_db();
  // The result tells whether a row was really removed.
  EXPECT_TRUE(sales::delete_held_order(conn, id));
  EXPECT_FALSE(sales::delete_held_order(conn, id));
  EXPECT_EQ(orders(), 0);
}

}  // namespace
}  // namespace pos::test
