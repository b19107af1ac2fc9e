// Purchase corrections survive a kill at any moment whole or not at all: the child edits the
// purchase, corrects a payment, and deletes the purchase and buys again, in a loop, and is
// killed at random moments; after each kill stock, the supplier's debt, the ledger and the
// receipt must still tell the same story.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "core/db.h"
#include "inventory/logic/purchase_store.h"
#include "suppliers/logic/purchase_corrections.h"
#include "suppliers/logic/supplier_writes.h"
#include "support/crash_child.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

// Runs corrections in a child process that gets killed, then reopens the database in the parent
// and compares its totals. The parent seeds a product, a supplier, a payment and a purchase, and
// starts the child test by name for 100 rounds on the same folder, so each round begins with
// whatever the last kill left. This variable hands the folder to the child, which skips itself
// when it is unset. Each piece costs 1, so quantity bought and purchase amount must be equal.
constexpr const char* kChildEnv = "POS_PURCHASE_CORRECTION_CRASH_CHILD_DIR";
constexpr double kStart = 1000;

db::Connection open() { return connect_db(); }

void buy_one() {
  inventory::PurchaseLine line;
  line.barcode = "111";
  line.name = "Soda";
  line.qty = 1;
  line.cost = 1;
  line.total = 1;
  line.piece_cost = 1;
  inventory::save_purchase(open, {{line}, "Karim", std::nullopt, "0", std::nullopt});
}

std::optional<qint64> purchase_id(db::Connection& conn) {
  // Without an ORDER BY this relies on at most one purchase existing at a time, which holds
  // because buying again waits until none is found.
  const QVariant id = conn.scalar("SELECT id FROM supplier_transactions WHERE type = 'purchase'");
  if (!id.isValid()) return std::nullopt;
  return id.toLongLong();
}

TEST(PurchaseCorrectionCrashChild, CorrectsUntilKilled) {
  const QString dir = qEnvironmentVariable(kChildEnv);
  if (dir.isEmpty()) GTEST_SKIP() << "run by PurchaseCorrectionCrashTest only";
  set_app_base_dir_for_tests(dir);
  bool announced = false;
  for (int i = 0;; ++i) {
    auto conn = connect_db();
    const auto id = purchase_id(conn);
    // Also covers a start after a kill that fell between a deletion and the next purchase.
    if (!id) {
      buy_one();
      continue;
    }
    if (i % 3 == 0) {
      const auto loaded = suppliers::load_purchase_for_edit(conn, *id).purchase;
      if (!loaded) continue;
      // Switching between 1 and 2 makes the edit a real change of stock and debt.
      const QString qty = loaded->lines[0].line.qty == 1 ? "2" : "1";
      suppliers::save_edit_purchase(open, {*loaded, {{0, qty, "1", {}, {}}}, "0", "crash"});
    } else if (i % 3 == 1) {
      // The parent records this payment before the first child starts and no step here deletes it,
      // so the row is used without a check.
      const auto pay = conn.fetch_one(
          "SELECT id, amount FROM supplier_transactions WHERE type = "
          "'سداد دين'");
      const QString amount = pay->real(1) == 5 ? "6" : "5";
      // The amount just read goes along as the one the user saw; a stale value would be refused.
      suppliers::edit_ledger_amount(open, {pay->integer(0), pay->real(1), amount, "crash"});
    } else {
      const auto r = conn.fetch_one(
          "SELECT id, date, type, amount, note, balance_after, items_json FROM "
          "supplier_transactions WHERE id = ?",
          {*id});
      suppliers::LedgerRow row{r->integer(0), r->text(1), r->text(2), r->real(3),
                               r->text(4),    r->real(5), r->text(6)};
      suppliers::delete_purchase_invoice(open, {row, "crash"});
    }
    // The buying branch jumps past this, so readiness is announced after a correction has been
    // tried.
    announce_ready_once(announced);
  }
}

TEST(PurchaseCorrectionCrashTest, EveryCorrectionIsWhollyPresentOrWhollyAbsent) {
  TempProgramDir dir;
  {
    // The block closes this connection before the purchase and the first child open theirs.
    auto conn = connect_db();
    conn.execute("INSERT INTO products (barcode, name, stock) VALUES ('111', 'Soda', ?)", {kStart});
    conn.execute("INSERT INTO suppliers (name, debt) VALUES ('Karim', 0)");
    conn.commit();
    suppliers::record_supplier_payment(conn, {"Karim", "5", "", std::nullopt});
  }
  buy_one();
  for (int round = 0; round < 100; ++round) {
    // The last argument is true in about three rounds of four.
    ASSERT_TRUE(run_child_and_kill(kChildEnv, dir.path(),
                                   "PurchaseCorrectionCrashChild.CorrectsUntilKilled",
                                   QRandomGenerator::global()->bounded(4) != 0))
        << round;
    auto conn = connect_db();
    // Both stay 0 when the kill left no purchase, and the checks below then expect the starting
    // stock and a debt of minus the payment.
    double bought = 0;
    double amount = 0;
    if (const auto id = purchase_id(conn)) {
      const auto loaded = suppliers::load_purchase_for_edit(conn, *id).purchase;
      ASSERT_TRUE(loaded) << "round " << round;
      for (const auto& l : loaded->lines) bought += l.line.qty;
      amount = loaded->amount;
      ASSERT_DOUBLE_EQ(conn.scalar("SELECT total_amount FROM purchase_receipts").toDouble(), amount)
          << "round " << round;
    }
    // Purchase and receipt come and go together, so the counts must match even when both are 0.
    ASSERT_EQ(
        conn.scalar("SELECT COUNT(*) FROM purchase_receipts").toInt(),
        conn.scalar("SELECT COUNT(*) FROM supplier_transactions WHERE type = 'purchase'").toInt())
        << "round " << round;
    const double paid =
        conn.scalar("SELECT amount FROM supplier_transactions WHERE type = 'سداد دين'").toDouble();
    const double stock = conn.scalar("SELECT stock FROM products").toDouble();
    const double debt = conn.scalar("SELECT debt FROM suppliers").toDouble();
    ASSERT_DOUBLE_EQ(stock - bought, kStart) << "round " << round;
    ASSERT_DOUBLE_EQ(amount, bought) << "round " << round;
    // The payment may exceed the purchase: 2 bought and 6 paid give a debt of -4.
    ASSERT_DOUBLE_EQ(debt, amount - paid) << "round " << round;
  }
}

}  // namespace
}  // namespace pos::test
