// Deletions and phone-purchase edits wait until the service has answered them; the one-time
// debt backfills re-mark once, all or nothing.
#include <gtest/gtest.h>

#include "cloud/debt_backfills.h"
#include "cloud/relays.h"
#include "core/qstring_printer.h"
#include "core/tombstone.h"
#include "pushes_fixture.h"
#include "suppliers/logic/supplier_ledger.h"

namespace pos::cloud {
namespace {

using RelaysTest = test::PushesTest;

// Commits before returning, since the relay is handed only the request context and never this
// connection, so it finds the row only once it is stored.
void tombstone(const QString& table, const QString& remote_id) {
  auto conn = connect_db();
  write_tombstone(conn, table, remote_id);
  conn.commit();
}

// Goes through both outcomes for the same two tombstones: a relay that reaches nobody returns 0
// and keeps both rows, and a later one returns 2 and leaves none.
TEST_F(RelaysTest, AWageEmployeeDeletionQueuedWhileTheServiceIsDownGoesOutOnceItIsBack) {
  tombstone("wage_employees", "17");
  tombstone("purchase_receipts", "r1");
  auto down = std::make_unique<test::CloudStandIn>();
  manager.set_server_url(down->base_url());
  down.reset();
  EXPECT_EQ(relay_deletions(manager.request_context()), 0);
  EXPECT_EQ(value("SELECT COUNT(*) FROM deleted_records").toInt(), 2);

  manager.set_server_url(service.base_url());
  // A 404 settles a deletion as well as a success does: the record is already absent there, and
  // keeping the tombstone would repeat the request forever.
  service.on("DELETE", "/stores/s1/purchase-receipt/r1", {404});
  EXPECT_EQ(relay_deletions(manager.request_context()), 2);
  EXPECT_EQ(value("SELECT COUNT(*) FROM deleted_records").toInt(), 0);
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 2u);
  // Oldest first; the employee's DELETE has no body and no Content-Type.
  EXPECT_EQ(requests[0].target, "/stores/s1/wage-employees/17");
  EXPECT_EQ(requests[0].method, "DELETE");
  EXPECT_FALSE(requests[0].has_header("Content-Type"));
  EXPECT_TRUE(requests[0].body.isEmpty());
  EXPECT_EQ(requests[0].header("X-API-Key"), "key-1");
  EXPECT_TRUE(requests[0].has_header("X-Device-ID"));
  EXPECT_EQ(requests[1].header("Content-Type"), "application/json");
}

TEST_F(RelaysTest, ARefusedDeletionWaitsForTheNextCall) {
  tombstone("wage_employees", "17");
  // The 403 must keep the tombstone and the 204 must clear it. The third call then finds nothing
  // to send, which is why the service counts two requests and not three.
  service.on_sequence("DELETE", "/stores/s1/wage-employees/17", {{403}, {204}});
  EXPECT_EQ(relay_deletions(manager.request_context()), 0);
  EXPECT_EQ(relay_deletions(manager.request_context()), 1);
  EXPECT_EQ(relay_deletions(manager.request_context()), 0);
  EXPECT_EQ(service.count("DELETE", "/stores/s1/wage-employees/17"), 2);
}

class EditRelayTest : public test::PushesTest {
 public:
  // Inserts a purchase with no receipt_id, which is what leaves it to this relay. The figures
  // agree with each other: 3 at 7 makes 21, the amount, and the note's 5 and 16 also add up to 21.
  qint64 phone_purchase(const QString& remote_id, int is_synced) {
    return insert(
        "INSERT INTO supplier_transactions (supplier_name, type, amount, note, items_json, "
        "remote_id, is_synced, created_by_name) VALUES ('Karim', 'purchase', 21, '0|5|16', "
        "'[{\"name\": \"X\", \"qty\": 3, \"cost\": 7, \"total\": 21}]', ?, ?, 'Sara')",
        {remote_id, is_synced});
  }
  // The relay is given note_paid to work out what was paid from the row's note; for '0|5|16' the
  // request carries 5.0.
  int relay() { return relay_purchase_edits(manager.request_context(), suppliers::note_paid); }
};

// Of the three rows only the first may go out: the second is already synced and the third has an
// empty remote_id, so no address could be built for it. The two requests counted at the end are
// both for the first row.
TEST_F(EditRelayTest, AnEditedPhonePurchaseStaysPendingUntilItsRelayIsAnswered200) {
  const qint64 id = phone_purchase("tx/7", 0);
  phone_purchase("tx8", 1);  // not edited
  phone_purchase("", 0);     // the service does not know it
  const QString path = "/stores/s1/supplier-transactions/tx%2F7/edit-purchase";
  // The answers are registered under the decoded path, while the recorded target keeps tx%2F7. The
  // slash inside the id has to be escaped, or it would split the id into two path segments. The
  // 201 is not taken as done, so the row stays at 0 until the 200.
  service.on_sequence("POST", "/stores/s1/supplier-transactions/tx/7/edit-purchase",
                      {{201}, {200}});
  EXPECT_EQ(relay(), 0);
  EXPECT_EQ(synced("supplier_transactions", id).toInt(), 0);
  EXPECT_EQ(relay(), 1);
  EXPECT_EQ(synced("supplier_transactions", id).toInt(), 1);
  EXPECT_EQ(relay(), 0);
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, path);
  // Compared as text, so key order, spacing and number form all count: the item figures stay whole
  // numbers as stored, while the paid amount is written as 5.0.
  EXPECT_EQ(requests[0].text(),
            "{\"items\": [{\"name\": \"X\", \"qty\": 3, \"cost\": 7, \"total\": 21}], "
            "\"paid_amount\": 5.0, \"created_by_name\": \"Sara\"}");
}

TEST_F(EditRelayTest, APurchaseWithItsReceiptHereGoesByTheReceiptPush) {
  const qint64 receipt =
      insert("INSERT INTO purchase_receipts (supplier_name, items_json) VALUES ('Karim', '[]')");
  const qint64 id = phone_purchase("tx7", 0);
  // The link to a receipt is all that sets this row apart from the one relayed in the test above.
  // Checking for zero requests as well as a result of 0 rules out an edit that was sent and
  // refused.
  exec("UPDATE supplier_transactions SET receipt_id = ? WHERE id = ?", {receipt, id});
  EXPECT_EQ(relay(), 0);
  EXPECT_EQ(service.requests().size(), 0u);
}

// --- Backfills ---------------------------------------------------------------------------------

class BackfillTest : public test::PushesTest {
 public:
  // The receipt, both supplier transactions and the customer payment start as synced, so any of
  // them found pending later was marked by a backfill. The 'purchase' row is the control: the
  // supplier backfill has to leave it alone.
  void SetUp() override {
    test::PushesTest::SetUp();
    exec("INSERT INTO customers (id, name) VALUES (50, 'C')");
    exec("INSERT INTO purchase_receipts (supplier_name, is_synced) VALUES ('K', 1)");
    exec(
        "INSERT INTO supplier_transactions (supplier_name, type, amount, is_synced) VALUES "
        "('K', 'سداد دين', 5, 1)");
    exec(
        "INSERT INTO supplier_transactions (supplier_name, type, amount, is_synced) VALUES "
        "('K', 'purchase', 5, 1)");
    exec("INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (50, 5, 1)");
  }
  // The table name is spliced into the text because SQL cannot bind an identifier, so pass only
  // fixed names.
  int pending(const QString& table) {
    return value(QString("SELECT COUNT(*) FROM %1 WHERE is_synced = 0").arg(table)).toInt();
  }
  // Gives an invalid QVariant when the key has no row, which lets a test tell an unset flag from a
  // stored one.
  QVariant flag(const QString& key) {
    return value("SELECT value FROM settings WHERE key = ?", {key});
  }
};

struct FlagCase {
  const char* stored;  // nullptr: no row
  bool runs;
};

class BackfillFlagTest : public BackfillTest, public ::testing::WithParamInterface<FlagCase> {};

// Only a stored "1" stops the backfills; a missing row, "true" and "0" let them run. Each must end
// with "1" stored, so the write has to replace an existing value too.
TEST_P(BackfillFlagTest, RunsUnlessTheFlagHoldsOne) {
  const FlagCase& c = GetParam();
  if (c.stored) {
    exec("INSERT INTO settings (key, value) VALUES ('debt_sync_backfill_done', ?)", {c.stored});
    exec("INSERT INTO settings (key, value) VALUES ('customer_debt_sync_backfill_done', ?)",
         {c.stored});
  }
  backfill_supplier_debt_sync_once();
  backfill_customer_debt_sync_once();
  EXPECT_EQ(pending("purchase_receipts"), c.runs ? 1 : 0);
  EXPECT_EQ(pending("supplier_transactions"), c.runs ? 1 : 0);  // the payment alone
  EXPECT_EQ(pending("customer_payments"), c.runs ? 1 : 0);
  EXPECT_EQ(flag("debt_sync_backfill_done").toString(), "1");
  EXPECT_EQ(flag("customer_debt_sync_backfill_done").toString(), "1");
}

INSTANTIATE_TEST_SUITE_P(Flags, BackfillFlagTest,
                         ::testing::Values(FlagCase{nullptr, true}, FlagCase{"1", false},
                                           FlagCase{"true", true}, FlagCase{"0", true}));

TEST_F(BackfillTest, RunsOnce) {
  backfill_supplier_debt_sync_once();
  // Stands for the upload that follows the first run. Were the receipt left pending, the second
  // call could not be told from one that did nothing.
  exec("UPDATE purchase_receipts SET is_synced = 1");
  backfill_supplier_debt_sync_once();
  EXPECT_EQ(pending("purchase_receipts"), 0);
}

// Customers uploaded before their opening debt went with them are sent once more, those alone.
TEST_F(BackfillTest, CustomersWithAnOpeningDebtAreSentOnceMore) {
  // Any opening debt other than zero counts, so -20 is marked along with 500, while 0 and NULL are
  // not.
  exec(
      "INSERT INTO customers (name, opening_debt, is_synced) VALUES ('Owes', 500, 1), ('Owed', "
      "-20, 1), ('Plain', 0, 1), ('Old', NULL, 1)");
  backfill_customer_opening_debts_once();
  EXPECT_EQ(pending("customers"), 2);
  EXPECT_EQ(value("SELECT group_concat(name) FROM customers WHERE is_synced = 0").toString(),
            "Owes,Owed");
  EXPECT_EQ(flag("customer_opening_debt_backfill_done").toString(), "1");
  exec("UPDATE customers SET is_synced = 1");
  backfill_customer_opening_debts_once();
  EXPECT_EQ(pending("customers"), 0);
}

TEST_F(BackfillTest, AFailingSecondStatementChangesNothingAndLeavesTheFlagUnset) {
  // The trigger fires per row, so it needs the synced payment from SetUp for the update to touch.
  // The abort must undo any mark already made on the receipts, and the backfill must return
  // normally rather than throw.
  exec(
      "CREATE TRIGGER refuse BEFORE UPDATE ON supplier_transactions BEGIN SELECT RAISE(ABORT, "
      "'refused'); END");
  backfill_supplier_debt_sync_once();
  EXPECT_EQ(pending("purchase_receipts"), 0);
  EXPECT_FALSE(flag("debt_sync_backfill_done").isValid());
  // With the flag still unset, the next call does the whole work again and now marks the receipt.
  exec("DROP TRIGGER refuse");
  backfill_supplier_debt_sync_once();
  EXPECT_EQ(pending("purchase_receipts"), 1);
}

}  // namespace
}  // namespace pos::cloud
