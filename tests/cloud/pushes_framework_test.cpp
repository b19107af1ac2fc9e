// The launchers and the worker every push shares: one worker per kind at a time, every row on
// its own, marks that follow what the service holds, and a row never posted twice.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <atomic>
#include <thread>

#include "cloud/push_launcher.h"
#include "cloud/relays.h"
#include "core/plugins.h"
#include "core/qstring_printer.h"
#include "expenses/logic/expense_store.h"
#include "pushes_fixture.h"
#include "suppliers/logic/purchase_corrections.h"
#include "suppliers/logic/supplier_writes.h"

namespace pos::cloud {
namespace {

using namespace std::chrono_literals;
using PushFrameworkTest = test::PushesTest;

// Polls every 10 ms, at most 1000 times, so it gives up after roughly ten seconds. The flag is
// read once more at the end, and false means the worker was still running then.
bool wait_idle(const PushLauncher& launcher, PushKind kind) {
  for (int i = 0; i < 1000 && launcher.running(kind); ++i) std::this_thread::sleep_for(10ms);
  return !launcher.running(kind);
}

// Customer 50 is created on the first call and reused after it, so a test can add several
// payments. Each row starts with is_synced 0, which makes it pending, and its id is returned.
qint64 add_customer_payment(test::PushesTest& t, double amount) {
  if (!t.value("SELECT id FROM customers WHERE id = 50").isValid())
    t.exec("INSERT INTO customers (id, name) VALUES (50, 'Samir')");
  return t.insert(
      "INSERT INTO customer_payments (customer_id, amount, date, is_synced) VALUES (50, ?, "
      "'2026-01-04 08:00:00', 0)",
      {amount});
}

TEST_F(PushFrameworkTest, TwoLaunchesAtOnceStartOneWorker) {
  add_customer_payment(*this, 10);
  // The 300 ms answer keeps the first worker busy while the second launch arrives. With an instant
  // answer the first could finish in between, both launches would then be accepted and started
  // would be 2.
  service.on("POST", "/stores/s1/customer-payments", {200, "{}", "application/json", 300ms});
  PushLauncher launcher(&manager);
  std::atomic<int> started{0};
  std::thread other([&] { started += launcher.launch(PushKind::CustomerPayments); });
  started += launcher.launch(PushKind::CustomerPayments);
  other.join();
  EXPECT_EQ(started.load(), 1);
  ASSERT_TRUE(wait_idle(launcher, PushKind::CustomerPayments));
  EXPECT_EQ(service.count("POST", "/stores/s1/customer-payments"), 1);
  // Idle again: the next launch runs (and finds nothing pending).
  EXPECT_TRUE(launcher.launch(PushKind::CustomerPayments));
  ASSERT_TRUE(wait_idle(launcher, PushKind::CustomerPayments));
  EXPECT_EQ(service.count("POST", "/stores/s1/customer-payments"), 1);
}

TEST_F(PushFrameworkTest, RecipesHaveNoRunningFlag) {
  PushLauncher launcher(&manager);
  EXPECT_TRUE(launcher.launch(PushKind::Recipes));
  // There is no wait between the two calls, so the first run may still be going. Customer payments
  // would refuse here, while recipes accept the launch either way.
  EXPECT_TRUE(launcher.launch(PushKind::Recipes));
}

TEST_F(PushFrameworkTest, NoLaunchWithoutFeatureOrIdentity) {
  // A pending payment gives a wrongly started worker something to send, so the zero requests at
  // the end mean something. Each condition is put back before the next is removed, which leaves
  // one cause for each refusal.
  add_customer_payment(*this, 10);
  PushLauncher launcher(&manager);
  set_plugin_local_state("cloud_sync", false);
  EXPECT_FALSE(launcher.launch(PushKind::CustomerPayments));
  set_plugin_local_state("cloud_sync", true);
  manager.set_api_key(QString());
  EXPECT_FALSE(launcher.launch(PushKind::CustomerPayments));
  manager.set_api_key(QString("key-1"));
  manager.set_store_id(std::nullopt);
  EXPECT_FALSE(launcher.launch(PushKind::CustomerPayments));
  EXPECT_FALSE(launcher.running(PushKind::CustomerPayments));
  EXPECT_EQ(service.requests().size(), 0u);
}

TEST_F(PushFrameworkTest, AnUnopenableDatabaseClearsTheFlag) {
  PushLauncher launcher(&manager);
  // The folder does not exist, so the worker fails on opening the database, after launch has
  // already returned true. If that failure left the running flag set, the wait would time out and
  // the later launch of the same kind would be refused.
  set_app_base_dir_for_tests(dir.path() + "/missing/folder");
  EXPECT_TRUE(launcher.launch(PushKind::Expenses));
  EXPECT_TRUE(wait_idle(launcher, PushKind::Expenses));
  set_app_base_dir_for_tests(dir.path());
  const qint64 id = insert("INSERT INTO expenses (title, amount, is_synced) VALUES ('T', 1, 0)");
  EXPECT_TRUE(launcher.launch(PushKind::Expenses));
  ASSERT_TRUE(wait_idle(launcher, PushKind::Expenses));
  EXPECT_EQ(synced("expenses", id).toInt(), 1);
}

TEST_F(PushFrameworkTest, ARefusedFirstRowDoesNotStopTheOthers) {
  const qint64 first = add_customer_payment(*this, 1);
  const qint64 second = add_customer_payment(*this, 2);
  const qint64 third = add_customer_payment(*this, 3);
  // Only the payment of 1 is answered with 500; those of 2 and 3 get 201. Hence two marks, with
  // the first row left pending for the next run.
  service.on_request("POST", "/stores/s1/customer-payments", [](const test::RecordedRequest& r) {
    return test::CloudReply{r.json()["amount"].toDouble() == 1 ? 500 : 201};
  });
  const PushRun r = run(PushKind::CustomerPayments);
  EXPECT_EQ(r.marked, 2);
  EXPECT_EQ(synced("customer_payments", first).toInt(), 0);
  EXPECT_EQ(synced("customer_payments", second).toInt(), 1);
  EXPECT_EQ(synced("customer_payments", third).toInt(), 1);
  service.reset_replies();
  // Clearing the requests makes the count below cover the second run alone: one request, for the
  // row refused before.
  service.clear_requests();
  run(PushKind::CustomerPayments);
  EXPECT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(synced("customer_payments", first).toInt(), 1);
}

TEST_F(PushFrameworkTest, APaymentAnsweredAfterItsTimeOutGoesAgainUnderTheSameKey) {
  const qint64 late = add_customer_payment(*this, 1);
  const qint64 next = add_customer_payment(*this, 2);
  // The first answer takes 1500 ms against a timeout of 0.3 s, so the first payment stays pending
  // although its request arrived. The second reply comes at once and lets the next payment through
  // in the same run.
  service.on_sequence("POST", "/stores/s1/customer-payments",
                      {{200, "{}", "application/json", 1500ms}, {200, "{}"}});
  run(PushKind::CustomerPayments, 0.3);
  EXPECT_EQ(synced("customer_payments", late).toInt(), 0);
  EXPECT_EQ(synced("customer_payments", next).toInt(), 1);
  run(PushKind::CustomerPayments, 0.3);
  EXPECT_EQ(synced("customer_payments", late).toInt(), 1);
  QStringList keys;
  for (const auto& r : service.requests_to("POST", "/stores/s1/customer-payments"))
    if (r.json()["amount"].toDouble() == 1) keys << r.header("Idempotency-Key").value_or("");
  ASSERT_EQ(keys.size(), 2);
  EXPECT_FALSE(keys[0].isEmpty());
  EXPECT_EQ(keys[0], keys[1]);
}

TEST_F(PushFrameworkTest, AReceiptChangedDuringItsRequestStaysPendingAndGoesAgainByPut) {
  const qint64 id = insert(
      "INSERT INTO purchase_receipts (supplier_name, items_json) VALUES ('K', '[{\"qty\": 1}]')");
  // The handler edits the row while its request is in flight, after the old quantity was sent.
  // Marking the row synced on this answer would lose the change to 2. The returned id 42 must
  // still be stored, because it turns the next send into a PUT on that receipt instead of a second
  // POST.
  service.on_request("POST", "/stores/s1/purchase-receipt", [id](const auto&) {
    exec("UPDATE purchase_receipts SET items_json = '[{\"qty\": 2}]', is_synced = 0 WHERE id = ?",
         {id});
    return test::CloudReply{201, R"({"receipt_id": 42})"};
  });
  run(PushKind::PurchaseReceipts);
  EXPECT_EQ(synced("purchase_receipts", id).toInt(), 0);
  EXPECT_EQ(value("SELECT remote_id FROM purchase_receipts WHERE id = ?", {id}).toString(), "42");
  run(PushKind::PurchaseReceipts);
  const auto puts = service.requests_to("PUT", "/stores/s1/purchase-receipt/42");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].json()["items"][0]["qty"].toInt(), 2);
  EXPECT_EQ(synced("purchase_receipts", id).toInt(), 1);
  EXPECT_EQ(service.count("POST", "/stores/s1/purchase-receipt"), 1);
}

// --- Records the service keeps as its own ----------------------------------------------------

class AcknowledgedRecordsTest : public test::PushesTest {
 protected:
  // Leaves a payment that the service has already accepted. That first POST stays in the recorded
  // requests, so callers expect a total of one, not zero, after their own runs.
  qint64 acknowledged_supplier_payment() {
    exec("INSERT INTO suppliers (name, debt) VALUES ('Karim', 500)");
    const qint64 id = insert(
        "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date) VALUES "
        "('Karim', 'سداد دين', 100.0, '', '2026-01-03 09:00:00')");
    run(PushKind::SupplierPayments);
    EXPECT_EQ(synced("supplier_transactions", id).toInt(), 1);
    return id;
  }
  int posts(const QString& suffix) { return service.count("POST", "/stores/s1" + suffix); }
};

TEST_F(AcknowledgedRecordsTest, AnEditedPaymentIsNotPostedAgain) {
  const qint64 id = acknowledged_supplier_payment();
  const auto edit =
      suppliers::edit_ledger_amount([] { return connect_db(); }, {id, 100.0, "150", "Sara"});
  ASSERT_FALSE(edit.refusal);
  // Confirms that the edit made the row pending again. Otherwise the runs below would have nothing
  // to handle and the test would pass without checking anything.
  ASSERT_EQ(synced("supplier_transactions", id).toInt(), 0);
  // The first run marks the row without posting it and logs one line; the second finds it no
  // longer pending and adds none.
  run(PushKind::SupplierPayments);
  run(PushKind::SupplierPayments);
  EXPECT_EQ(posts("/supplier-payments"), 1);
  EXPECT_EQ(synced("supplier_transactions", id).toInt(), 1);
  // One line for the row, not one per launch.
  const QStringList lines = log_lines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains(QString::number(id))) << lines[0].toStdString();
}

TEST_F(AcknowledgedRecordsTest, APaymentRenamedWithItsSupplierIsNotPostedAgain) {
  const qint64 id = acknowledged_supplier_payment();
  auto conn = connect_db();
  // The debt is given as 500.00 both times, so only the name differs. The rename also reaches the
  // supplier's ledger row and makes it pending, as the assertion on is_synced shows.
  const auto edit =
      suppliers::update_supplier(conn, {"Karim", "500.00", "Karim B", "", "500.00", {}});
  ASSERT_FALSE(edit.refusal);
  ASSERT_EQ(synced("supplier_transactions", id).toInt(), 0);
  run(PushKind::SupplierPayments);
  EXPECT_EQ(posts("/supplier-payments"), 1);
  EXPECT_EQ(synced("supplier_transactions", id).toInt(), 1);
  EXPECT_EQ(log_lines().size(), 1);
}

TEST_F(AcknowledgedRecordsTest, AnUnchangedPaymentPendingAgainIsMarkedSilently) {
  const qint64 id = acknowledged_supplier_payment();
  // Only the flag changes, so the row still matches what the service accepted. It counts as
  // kept_local and is marked with no log line, unlike the edited and renamed payments, which log
  // one each.
  exec("UPDATE supplier_transactions SET is_synced = 0 WHERE id = ?", {id});
  const PushRun r = run(PushKind::SupplierPayments);
  EXPECT_EQ(r.kept_local, 1);
  EXPECT_EQ(posts("/supplier-payments"), 1);
  EXPECT_TRUE(log_lines().isEmpty());
}

TEST_F(AcknowledgedRecordsTest, AnExpenseDeletedAfterItsPushSendsNothingAndKeepsItsTombstone) {
  const auto saved = expenses::save_expense(
      [] { return connect_db(); },
      {QStringLiteral("Rent"), QStringLiteral("300"), QString(), QStringLiteral("Sara")});
  ASSERT_FALSE(saved.refusal);
  run(PushKind::Expenses);
  ASSERT_EQ(posts("/expenses"), 1);
  const qint64 id = value("SELECT id FROM expenses").toLongLong();
  expenses::delete_expenses([] { return connect_db(); }, {{id, "Rent", "300.00"}}, "Sara");
  // Drops the POST of the expense itself, so the zero below covers only what happens after the
  // deletion.
  service.clear_requests();
  run(PushKind::Expenses);
  // Both the expense push and the deletion relay run, since either could send something about the
  // deleted row. The tombstone must outlast both, so its count is still 1.
  relay_deletions(manager.request_context());
  EXPECT_EQ(service.requests().size(), 0u);
  EXPECT_EQ(value("SELECT COUNT(*) FROM deleted_records WHERE table_name = 'expenses'").toInt(), 1);
}

}  // namespace
}  // namespace pos::cloud
