// A deleted purchase the cloud service holds leaves a tombstone in its deletion's transaction;
// the relay sends it, with the ids as single path segments, and keeps it until the service
// accepts it.
#include <gtest/gtest.h>

#include "cloud/cloud_sync_manager.h"
#include "cloud/relays.h"
#include "suppliers/logic/purchase_corrections.h"
#include "suppliers_fixture.h"
#include "support/cloud_stand_in.h"

namespace pos::suppliers {
namespace {

// Runs real purchase deletions against the test database and checks what cloud::relay_deletions
// sends for the rows they leave in deleted_records. SetUp gives the manager a store id, a key and
// waits that return at once, so failing replies cost no time. delete_purchase() prepares and
// deletes one purchase, and waiting() counts the tombstones still held. Each test points the
// manager at a CloudStandIn and compares the relay's return value, the number of accepted
// deletions, with that count. The request context is taken again for each relay call, so a changed
// key applies to the next one.
class PurchaseDeletionRelayTest : public test::SuppliersTest {
 protected:
  void SetUp() override {
    test::SuppliersTest::SetUp();
    manager.set_store_id(QString("s1"));
    manager.set_api_key(QString("key-1"));
    manager.session().set_sleep_function([](std::chrono::milliseconds) {});
    manager.set_pause_function([](std::chrono::milliseconds) {});
  }
  // An empty receipt_remote leaves the purchase without a receipt. The ASSERT at the end returns
  // only from this helper, so the calling test goes on after a refusal.
  void delete_purchase(const QString& receipt_remote, const QString& ledger_remote) {
    const qint64 id = add_ledger({"Karim", "purchase", 100, "2026-01-01 10:00:00", "0|0|100"});
    if (!receipt_remote.isEmpty()) {
      const qint64 receipt = add_receipt("Karim", "2026-01-01 10:00:00");
      auto c = connect_db();
      c.execute("UPDATE purchase_receipts SET remote_id = ? WHERE id = ?",
                {receipt_remote, receipt});
      c.execute("UPDATE supplier_transactions SET receipt_id = ? WHERE id = ?", {receipt, id});
      c.commit();
    }
    {
      // The scope closes this connection before delete_purchase_invoice opens its own through the
      // factory.
      auto c = connect_db();
      c.execute("UPDATE supplier_transactions SET remote_id = ? WHERE id = ?", {ledger_remote, id});
      c.commit();
    }
    LedgerRow row{id, "2026-01-01 10:00:00", "purchase", 100, "0|0|100", 0, {}};
    const auto r = delete_purchase_invoice([] { return connect_db(); }, {row, {}});
    ASSERT_FALSE(r.refusal);
  }
  qint64 waiting() { return value("SELECT COUNT(*) FROM deleted_records").toLongLong(); }

  CloudSyncManager manager;
};

TEST_F(PurchaseDeletionRelayTest, TombstonesWaitUntilTheServiceAcceptsThem) {
  add_supplier("Karim", 1000.0);
  delete_purchase("r 7/x", "ignored");  // a receipt the cloud knows
  delete_purchase({}, "tx/9");          // a purchase recorded on the phone
  delete_purchase({}, {});              // never sent: nothing to tell
  // The first purchase has both ids but leaves a single tombstone; its receipt id is the one sent
  // below.
  EXPECT_EQ(waiting(), 2);

  test::CloudStandIn service;
  manager.set_server_url(service.base_url());
  // Replies are registered under the plain path, while the recorded targets below keep their
  // encoding.
  service.on("DELETE", "/stores/s1/purchase-receipt/r 7/x", {503});
  service.on("POST", "/stores/s1/supplier-transactions/tx/9/delete-purchase", {500});
  EXPECT_EQ(cloud::relay_deletions(manager.request_context()), 0);
  EXPECT_EQ(waiting(), 2);

  service.reset_replies();
  service.clear_requests();
  EXPECT_EQ(cloud::relay_deletions(manager.request_context()), 2);
  EXPECT_EQ(waiting(), 0);
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "DELETE");
  // An unescaped slash would split the id "r 7/x" into two path segments.
  EXPECT_EQ(requests[0].target, "/stores/s1/purchase-receipt/r%207%2Fx");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].target, "/stores/s1/supplier-transactions/tx%2F9/delete-purchase");
  for (const auto& r : requests) {
    EXPECT_EQ(r.header("X-Store-ID"), "s1");
    EXPECT_EQ(r.header("X-API-Key"), "key-1");
  }
  // Nothing is left to send.
  EXPECT_EQ(cloud::relay_deletions(manager.request_context()), 0);
}

TEST_F(PurchaseDeletionRelayTest, GoneThereCountsAsAcceptedAndNoIdentitySendsNothing) {
  add_supplier("Karim", 1000.0);
  delete_purchase("r1", {});
  test::CloudStandIn service;
  manager.set_server_url(service.base_url());
  // Without a key the relay returns before any request, and the tombstone stays for the next call.
  manager.set_api_key(QString());
  EXPECT_EQ(cloud::relay_deletions(manager.request_context()), 0);
  EXPECT_EQ(service.requests().size(), 0u);
  manager.set_api_key(QString("key-1"));
  service.on("DELETE", "/stores/s1/purchase-receipt/r1", {404});
  EXPECT_EQ(cloud::relay_deletions(manager.request_context()), 1);
  EXPECT_EQ(waiting(), 0);
}

TEST_F(PurchaseDeletionRelayTest, AnUnreachableServiceKeepsTheTombstone) {
  add_supplier("Karim", 1000.0);
  delete_purchase("r1", {});
  // Held by pointer so the service can be destroyed once its URL is known, leaving an address that
  // no longer answers.
  auto service = std::make_unique<test::CloudStandIn>();
  manager.set_server_url(service->base_url());
  service.reset();
  EXPECT_EQ(cloud::relay_deletions(manager.request_context()), 0);
  EXPECT_EQ(waiting(), 1);
}

}  // namespace
}  // namespace pos::suppliers
