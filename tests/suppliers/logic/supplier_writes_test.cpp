// The debt payment and the supplier edit: what each stores, what each refuses, and that a
// refusal or a failed log row leaves nothing behind.
#include "suppliers/logic/supplier_writes.h"

#include <gtest/gtest.h>

#include "core/format.h"
#include "suppliers_fixture.h"
#include "support/log_failure.h"

namespace pos::suppliers {
namespace {

using test::LedgerSpec;

// Adds a named user and a row count to the shared suppliers fixture. Sara's full name is what the
// ledger must store as the author, so a test that passes sara() can tell her rows from those
// written with no user.
class SupplierWritesTest : public test::SuppliersTest {
 protected:
  UserData sara() {
    UserData u;
    u.id = 4;
    u.full_name = "Sara";
    return u;
  }
  // The argument is pasted straight after FROM, so a caller may pass a condition along with the
  // table, as in count("suppliers WHERE name = 'A'").
  qint64 count(const QString& table) { return value("SELECT COUNT(*) FROM " + table).toLongLong(); }
};

// Pays 300 of a debt of 1000 and follows the payment through the supplier's row, the ledger and
// the activity log, then overpays. The spaces around " 300 " must not matter. add_supplier stores
// is_synced as 1, so finding 1 again shows the payment did not mark the supplier for sending.
TEST_F(SupplierWritesTest, PaymentLowersDebtAndAddsLedgerRow) {
  add_supplier("Karim", 1000.0);
  auto c = connect_db();
  const auto r = record_supplier_payment(c, {"Karim", " 300 ", "chq 12", sara()});
  ASSERT_FALSE(r.refusal);
  ASSERT_TRUE(r.saved);
  EXPECT_EQ(r.saved->new_debt, 700);
  EXPECT_EQ(value("SELECT debt FROM suppliers WHERE name = 'Karim'").toDouble(), 700);
  // The ledger row carries the payment: the supplier's details are not sent again for it.
  EXPECT_EQ(value("SELECT is_synced FROM suppliers WHERE name = 'Karim'").toInt(), 1);
  // Looked up by the returned ledger_id, which proves that the id belongs to the row just written.
  // The checks below read the columns by their position in this SELECT.
  auto row = c.fetch_one(
      "SELECT supplier_name, type, amount, note, date, balance_after, device_type, "
      "created_by_name, is_synced, items_json FROM supplier_transactions WHERE id = ?",
      {r.saved->ledger_id});
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)[0].toString(), "Karim");
  EXPECT_EQ((*row)[1].toString(), "سداد دين");
  EXPECT_EQ((*row)[2].toDouble(), 300);
  EXPECT_EQ((*row)[3].toString(), "chq 12");
  // The moment the fixture's clock is fixed at in SetUp, so the payment's date must come from that
  // clock.
  EXPECT_EQ((*row)[4].toString(), "2026-03-14 10:30:00");
  EXPECT_EQ((*row)[5].toDouble(), 700);
  EXPECT_EQ((*row)[6].toString(), "computer");
  EXPECT_EQ((*row)[7].toString(), "Sara");
  // The ledger row starts unsent, while the supplier's own row stays marked as sent.
  EXPECT_EQ((*row)[8].toInt(), 0);
  EXPECT_TRUE((*row)[9].isNull());
  EXPECT_EQ(value("SELECT details FROM activity_log ORDER BY id DESC LIMIT 1").toString(),
            "سداد دين للمورد: Karim (المبلغ: " + format_currency(300) + ")");
  EXPECT_EQ(value("SELECT action_type FROM activity_log ORDER BY id DESC LIMIT 1").toString(),
            "تعديل");

  // An empty note is stored empty, a larger payment leaves a negative debt, digits of any script.
  const auto more = record_supplier_payment(c, {"Karim", "٨٠٠", "", std::nullopt});
  ASSERT_TRUE(more.saved);
  // The second payment starts from the debt the first one left: 700 - 800 = -100.
  EXPECT_EQ(more.saved->new_debt, -100);
  EXPECT_EQ(value("SELECT note FROM supplier_transactions WHERE id = ?", {more.saved->ledger_id})
                .toString(),
            "");
  // With no user passed, the author is not left empty: a general Arabic word for an employee is
  // stored.
  EXPECT_EQ(value("SELECT created_by_name FROM supplier_transactions WHERE id = ?",
                  {more.saved->ledger_id})
                .toString(),
            "موظف");
}

// Runs the refused payments one after another against a single supplier and checks the tables once
// at the end. One payment let through by mistake would show up as a ledger row, a log row or a
// debt other than 1000.
TEST_F(SupplierWritesTest, PaymentRefusalsStoreNothing) {
  add_supplier("Karim", 1000.0);
  struct Case {
    QString name, amount;
    PaymentRefusal refusal;
  };
  // Text that reads as infinity or as no number is refused like plain letters, and a grouping
  // comma is refused rather than interpreted. Zero and below are numbers, so they get a refusal of
  // their own. The name "karim" must not find "Karim": case counts.
  const std::vector<Case> cases = {
      {"Karim", "", PaymentRefusal::NotANumber},
      {"Karim", "1,500", PaymentRefusal::NotANumber},
      {"Karim", "inf", PaymentRefusal::NotANumber},
      {"Karim", "nan", PaymentRefusal::NotANumber},
      {"Karim", "abc", PaymentRefusal::NotANumber},
      {"Karim", "0", PaymentRefusal::NotPositive},
      {"Karim", "-5", PaymentRefusal::NotPositive},
      {"Nobody", "10", PaymentRefusal::UnknownSupplier},
      {"karim", "10", PaymentRefusal::UnknownSupplier},
  };
  auto c = connect_db();
  for (const auto& k : cases) {
    const auto r = record_supplier_payment(c, {k.name, k.amount, "", std::nullopt});
    EXPECT_EQ(r.refusal, k.refusal) << k.amount.toStdString();
    EXPECT_FALSE(r.saved);
  }
  EXPECT_EQ(count("supplier_transactions"), 0);
  EXPECT_EQ(count("activity_log"), 0);
  EXPECT_EQ(value("SELECT debt FROM suppliers").toDouble(), 1000);
}

// The payment has to throw, not return a refusal, when its log row cannot be written, whatever the
// kind of failure. The debt and ledger are read after all kinds have run, so a single payment left
// behind would give 700 instead of 1000.
TEST_F(SupplierWritesTest, FailedLogRowFailsThePayment) {
  add_supplier("Karim", 1000.0);
  for (const QString& kind : test::log_refusal_kinds()) {
    test::refuse_activity_log(kind);
    // A new connection for each kind, so no round starts on the one the previous exception passed
    // through.
    auto c = connect_db();
    EXPECT_THROW(record_supplier_payment(c, {"Karim", "300", "", std::nullopt}), std::exception)
        << kind.toStdString();
  }
  test::allow_activity_log();
  EXPECT_EQ(value("SELECT debt FROM suppliers").toDouble(), 1000);
  EXPECT_EQ(count("supplier_transactions"), 0);
}

// A supplier with two ledger rows and one receipt is renamed beside another supplier that must
// stay untouched. The builders mark their rows as sent, so is_synced = 0 afterwards identifies the
// rows the rename rewrote.
TEST_F(SupplierWritesTest, RenameCarriesToLedgerAndReceipts) {
  add_supplier("A", 50.0, "0661");
  add_supplier("C", 5.0);
  add_ledger({"A", "purchase", 10, "2026-01-01 10:00:00"});
  add_ledger({"A", "سداد دين", 4, "2026-01-02 10:00:00"});
  add_ledger({"C", "purchase", 10, "2026-01-03 10:00:00"});
  add_receipt("A", "2026-01-01 10:00:00");
  add_receipt("C", "2026-01-03 10:00:00");
  auto c = connect_db();
  // The debt text is the same in both places, "50.00", so the edit counts as leaving the debt
  // alone and debt_written stays false. The new name and phone carry spaces that must be trimmed
  // before storing.
  const auto r = update_supplier(c, {"A", "50.00", "  B ", " 0777 ", "50.00", sara()});
  ASSERT_FALSE(r.refusal);
  EXPECT_EQ(r.new_name, "B");
  EXPECT_FALSE(r.debt_written);
  EXPECT_EQ(value("SELECT phone FROM suppliers WHERE name = 'B'").toString(), "0777");
  EXPECT_EQ(value("SELECT debt FROM suppliers WHERE name = 'B'").toDouble(), 50);
  EXPECT_EQ(value("SELECT is_synced FROM suppliers WHERE name = 'B'").toInt(), 0);
  EXPECT_EQ(count("suppliers WHERE name = 'A'"), 0);
  EXPECT_EQ(count("supplier_transactions WHERE supplier_name = 'B' AND is_synced = 0"), 2);
  EXPECT_EQ(count("purchase_receipts WHERE supplier_name = 'B' AND is_synced = 0"), 1);
  // Rows of other suppliers are left as they were.
  EXPECT_EQ(count("supplier_transactions WHERE supplier_name = 'C' AND is_synced = 1"), 1);
  EXPECT_EQ(count("purchase_receipts WHERE supplier_name = 'C' AND is_synced = 1"), 1);
  EXPECT_EQ(value("SELECT details FROM activity_log ORDER BY id DESC LIMIT 1").toString(),
            "تعديل بيانات المورد: A -> B");
  EXPECT_EQ(value("SELECT entity_name FROM activity_log ORDER BY id DESC LIMIT 1").toString(), "B");
}

// Only the debt changes, from "50.00" to "75.5". As the name stays, the ledger row has nothing to
// carry over and must keep is_synced = 1. The log still names both sides, even when they are
// equal.
TEST_F(SupplierWritesTest, SameNameKeepsLedgerAndLogsBothSides) {
  add_supplier("A", 50.0);
  add_ledger({"A", "purchase", 10, "2026-01-01 10:00:00"});
  auto c = connect_db();
  const auto r = update_supplier(c, {"A", "50.00", "A", "", "75.5", std::nullopt});
  ASSERT_FALSE(r.refusal);
  EXPECT_TRUE(r.debt_written);
  EXPECT_EQ(value("SELECT debt FROM suppliers").toDouble(), 75.5);
  EXPECT_EQ(count("supplier_transactions WHERE is_synced = 1"), 1);
  EXPECT_EQ(value("SELECT details FROM activity_log").toString(), "تعديل بيانات المورد: A -> A");
  // No ledger row records a debt change.
  EXPECT_EQ(count("supplier_transactions"), 1);
}

// Has one thing wrong in each case, so the expected refusal cannot be hidden by another. An empty
// debt is refused and not taken as zero.
TEST_F(SupplierWritesTest, EditRefusalsChangeNothing) {
  add_supplier("A", 50.0);
  add_supplier("C", 5.0);
  add_ledger({"A", "purchase", 10, "2026-01-01 10:00:00"});
  struct Case {
    SupplierEdit edit;
    EditRefusal refusal;
  };
  const std::vector<Case> cases = {
      {{"A", "50.00", "  ", "", "50.00", std::nullopt}, EditRefusal::EmptyName},
      {{"A", "50.00", "A", "", "1,500", std::nullopt}, EditRefusal::DebtNotANumber},
      {{"A", "50.00", "A", "", "", std::nullopt}, EditRefusal::DebtNotANumber},
      {{"A", "50.00", "A", "", "inf", std::nullopt}, EditRefusal::DebtNotANumber},
      {{"A", "50.00", "C", "", "50.00", std::nullopt}, EditRefusal::NameTaken},
      {{"Gone", "0.00", "D", "", "0.00", std::nullopt}, EditRefusal::SupplierGone},
  };
  auto c = connect_db();
  // The cases share the same rows, so an edit that slipped through would also disturb the checks
  // after the loop.
  for (const auto& k : cases) {
    EXPECT_EQ(update_supplier(c, k.edit).refusal, k.refusal) << k.edit.debt_text.toStdString();
  }
  EXPECT_EQ(value("SELECT debt FROM suppliers WHERE name = 'A'").toDouble(), 50);
  EXPECT_EQ(count("supplier_transactions WHERE supplier_name = 'A'"), 1);
  EXPECT_EQ(count("activity_log"), 0);
}

// Tries to rename A to B while the log row is refused. A rename that outlived the failure would
// leave no supplier and no ledger row named A.
TEST_F(SupplierWritesTest, FailedLogRowFailsTheEdit) {
  add_supplier("A", 50.0);
  add_ledger({"A", "purchase", 10, "2026-01-01 10:00:00"});
  for (const QString& kind : test::log_refusal_kinds()) {
    test::refuse_activity_log(kind);
    auto c = connect_db();
    EXPECT_THROW(update_supplier(c, {"A", "50.00", "B", "", "50.00", std::nullopt}), std::exception)
        << kind.toStdString();
  }
  test::allow_activity_log();
  EXPECT_EQ(count("suppliers WHERE name = 'A'"), 1);
  EXPECT_EQ(count("supplier_transactions WHERE supplier_name = 'A'"), 1);
}

// Rebuilds the stored balances from the present debt. The rows are seeded with a balance of 5, so
// a row passed over would keep a wrong figure.
TEST_F(SupplierWritesTest, RecalculationWalksBackFromTheDebt) {
  add_supplier("A", 700.0);
  add_supplier("B", 0.0);
  const qint64 p1 = add_ledger({"A", "purchase", 1000, "2026-01-01 10:00:00", "0|200|800", {}, 5});
  // This note cannot be read as payment parts, so the whole 300 counts as unpaid: 1100 - 300 = 800
  // is left for the row before.
  const qint64 p2 = add_ledger({"A", "شراء مشتريات", 300, "2026-01-02 10:00:00", "bad", {}, 5});
  const qint64 pay = add_ledger({"A", "سداد دين", 400, "2026-01-03 10:00:00", "", {}, 5});
  // Same date as the payment, so the later id decides that this row is newer. Its type moves no
  // debt, which is why the payment below it also starts from 700.
  const qint64 other = add_ledger({"A", "adjust", 50, "2026-01-03 10:00:00", "", {}, 5});
  auto c = connect_db();
  EXPECT_EQ(recalculate_all_balances(c), 4);
  auto balance = [&](qint64 id) {
    return value("SELECT balance_after FROM supplier_transactions WHERE id = ?", {id}).toDouble();
  };
  // Newest first from 700: other 700, payment 700 (then 1100), p2 1100 (then 800), p1 800.
  EXPECT_EQ(balance(other), 700);
  EXPECT_EQ(balance(pay), 700);
  EXPECT_EQ(balance(p2), 1100);
  EXPECT_EQ(balance(p1), 800);
  // The debt is the starting point of the walk and must come out unchanged.
  EXPECT_EQ(value("SELECT debt FROM suppliers WHERE name = 'A'").toDouble(), 700);
}

// No suppliers gives 0. A negative debt lowers the sum and a null one adds nothing: 50 - 20 = 30.
// The form that takes no connection must agree.
TEST_F(SupplierWritesTest, TotalDebt) {
  auto c = connect_db();
  EXPECT_EQ(total_suppliers_debt(c), 0);
  add_supplier("A", 50.0);
  add_supplier("B", -20.0);
  add_supplier("C", QVariant());
  EXPECT_EQ(total_suppliers_debt(c), 30);
  EXPECT_EQ(total_suppliers_debt(), 30);
}

}  // namespace
}  // namespace pos::suppliers
