// One sync cycle against the stand-in service: the order of its requests, what an answer of each
// kind leaves marked, rows changed while the upload is in flight, a lost service and a stop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/qstring_printer.h"
#include "support/widget_test_util.h"
#include "sync_fixture.h"

namespace pos::cloud {
namespace {

using SyncCycleTest = test::SyncFixture;

// Takes the fixture as an argument because the plain and the parameterised tests both need it.
int synced(test::SyncFixture& f, const char* barcode) {
  return f.value("SELECT is_synced FROM products WHERE barcode = ?", {barcode}).toInt();
}

TEST_F(SyncCycleTest, StepsGoInOrderAndTheUploadCarriesTheStoreAndDevice) {
  // A product, an activity row and an expense, all unsynced, give each of the three upload steps
  // something to send.
  add_product("P1", "Soda");
  exec("INSERT INTO activity_log (user_name, action_type, is_synced) VALUES ('a', 'b', 0)");
  exec(
      "INSERT INTO expenses (title, amount, date, is_synced) VALUES ('Rent', 5.0, '2026-01-01', "
      "0)");
  const CycleRun run = cycle();
  EXPECT_TRUE(run.uploaded);
  EXPECT_TRUE(run.pulled);
  const QStringList p = paths();
  const auto at = [&p](const QString& path) { return p.indexOf(path); };
  // indexOf gives -1 for a path that was not requested, so the main upload is asserted first. From
  // its index the comparisons climb through categories, catalog-updates and products, which proves
  // that those three were requested too.
  ASSERT_GE(at("POST /stores/sync"), 0) << p.join('\n').toStdString();
  EXPECT_LT(at("POST /stores/s1/activity_log/batch"), at("POST /stores/sync"));
  EXPECT_LT(at("POST /stores/s1/expenses"), at("GET /stores/s1/products"));
  EXPECT_LT(at("POST /stores/sync"), at("GET /stores/s1/categories"));
  EXPECT_LT(at("GET /stores/s1/categories"), at("GET /stores/s1/catalog-updates"));
  EXPECT_LT(at("GET /stores/s1/catalog-updates"), at("GET /stores/s1/products"));
  EXPECT_EQ(p.last(), "GET /stores/s1/wage-employees/history/all");

  const auto upload = cloud.requests_to("POST", "/stores/sync").at(0);
  EXPECT_EQ(upload.header("X-API-Key"), "key-1");
  EXPECT_EQ(upload.header("X-Store-ID"), "s1");
  EXPECT_EQ(upload.header("Content-Type"), "application/json");
  // The header must carry the id kept in settings, so the service sees the same device that the
  // database knows.
  EXPECT_EQ(upload.header("X-Device-ID"),
            value("SELECT value FROM settings WHERE key = 'device_id'"));
  EXPECT_TRUE(wait_logged("✅"));
  EXPECT_EQ(synced(*this, "P1"), 1);
}

struct AnswerCase {
  int status;
  bool marked;
  bool pulled;
};

class SyncAnswerTest : public test::SyncFixture,
                       public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SyncAnswerTest, OnlyAnAcceptedUploadMarksAndARefusalStillPulls) {
  const AnswerCase c = GetParam();
  add_product("P1", "Soda");
  // The upload has two kinds of pending work here. Acceptance sets is_synced on the product and
  // removes the deletion row; a refusal must leave both as they were, so that the next cycle can
  // send them again.
  exec("INSERT INTO deleted_records (table_name, remote_id) VALUES ('products', 'P9')");
  cloud.on("POST", "/stores/sync", {c.status, "{}"});
  const CycleRun run = cycle();
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.pulled, c.pulled);
  EXPECT_EQ(synced(*this, "P1"), c.marked ? 1 : 0);
  EXPECT_EQ(value("SELECT COUNT(*) FROM deleted_records").toInt(), c.marked ? 0 : 1);
  m->wait_for_log();
  if (!c.marked) {
    EXPECT_TRUE(logged().contains(_("log_sync_failed_code", {c.status})));
  }
  // A POST refused with a status is not sent again.
  EXPECT_EQ(cloud.count("POST", "/stores/sync"), 1);
}

// Both 200 and 201 accept an upload, unlike the store status, where 201 counts as a failure. The
// codes also name the test instances, so each may appear once.
INSTANTIATE_TEST_SUITE_P(Statuses, SyncAnswerTest,
                         ::testing::Values(AnswerCase{200, true, true}, AnswerCase{201, true, true},
                                           AnswerCase{400, false, true},
                                           AnswerCase{503, false, true}),
                         [](const auto& info) { return std::to_string(info.param.status); });

TEST_F(SyncCycleTest, WhatChangesDuringTheUploadWaitsForTheNextCycle) {
  add_product("P1", "Soda");
  add_product("P2", "Tea");
  exec("INSERT INTO deleted_records (table_name, remote_id) VALUES ('products', 'P9')");
  // The handler runs after the request has been built and before its answer is returned, which is
  // the gap where a local change could be lost.
  cloud.on_request("POST", "/stores/sync", [](const test::RecordedRequest&) {
    // A sale at the till and a deletion while the request is in flight.
    exec("UPDATE products SET stock = stock - 1, is_synced = 0 WHERE barcode = 'P2'");
    // P8 is added after the upload was put together, so the answer to that upload says nothing
    // about it.
    exec("INSERT INTO deleted_records (table_name, remote_id) VALUES ('products', 'P8')");
    return test::CloudReply{200, "{}"};
  });
  cycle();
  // The answer covers what was sent. P1 is unchanged and gets marked, while P2 was changed in
  // between and stays at 0. Marking all the pending rows here would lose the sale.
  EXPECT_EQ(synced(*this, "P1"), 1);
  EXPECT_EQ(synced(*this, "P2"), 0);
  // P9 was in the upload and is removed; P8 was not and stays for the next one.
  EXPECT_EQ(value("SELECT group_concat(remote_id) FROM deleted_records").toString(), "P8");

  // The handler has to go before the second cycle, or it would change P2 again and leave it
  // unsynced at the end.
  cloud.reset_replies();
  cloud.clear_requests();
  cycle();
  const QString body = cloud.bodies("POST", "/stores/sync").at(0);
  EXPECT_TRUE(body.contains("\"barcode\": \"P2\""));
  // P1 was marked by the first cycle, so the second upload leaves it out.
  EXPECT_FALSE(body.contains("\"barcode\": \"P1\""));
  EXPECT_TRUE(body.contains("\"id\": \"P8\""));
  EXPECT_EQ(synced(*this, "P2"), 1);
}

TEST_F(SyncCycleTest, ALostServiceMarksNothingSkipsThePullsAndSaysSoOnce) {
  add_product("P1", "Soda");
  // Several rows are waiting, so a log line for each failed request would show up as repeats
  // below.
  for (int i = 0; i < 5; ++i)
    exec(
        "INSERT INTO expenses (title, amount, date, is_synced) VALUES ('E', 1.0, '2026-01-01', 0)");
  m->set_server_url("http://127.0.0.1:1");  // nothing listens there
  const CycleRun run = cycle();
  // No answer is a different result from a refusal: a 400 or 503 still goes on to the pulls, a
  // lost service does not.
  EXPECT_TRUE(run.unreachable);
  EXPECT_FALSE(run.pulled);
  EXPECT_EQ(synced(*this, "P1"), 0);
  m->wait_for_log();
  EXPECT_EQ(logged().count(_("log_service_unreachable")), 1);
  EXPECT_FALSE(logged().join('\n').contains(_("log_conn_retry", {1, 3}))) << "a line per request";
}

TEST_F(SyncCycleTest, WithoutAStoreNothingIsSent) {
  // A null store id means that the shop is not registered, so the cycle ends before its first
  // request.
  m->set_store_id(QString());
  const CycleRun run = cycle();
  EXPECT_FALSE(run.registered);
  EXPECT_TRUE(cloud.requests().empty());
  EXPECT_TRUE(wait_logged(_("log_sync_disabled")));
}

TEST_F(SyncCycleTest, OneCycleAtATimeAndEachAcceptedOneEndsOnce) {
  add_product("P1", "Soda");
  // The delay keeps the first cycle busy while the second is asked for.
  cloud.on("POST", "/stores/sync", {200, "{}", "application/json", std::chrono::milliseconds(300)});
  int ended = 0;
  EXPECT_TRUE(m->sync_products([&ended] { ++ended; }));
  // The second call must return false and drop its callback. Adding 100 would make a callback that
  // ran anyway stand out: ended would not be 1.
  EXPECT_FALSE(m->sync_products([&ended] { ended += 100; }));
  ASSERT_TRUE(m->wait_for_sync_idle(std::chrono::seconds(20)));
  ASSERT_TRUE(test::wait_until([&ended] { return ended > 0; }, 5000));
  // Gives a second, unwanted end callback the chance to arrive before the count is compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(cloud.count("POST", "/stores/sync"), 1);
  // A cycle that ends early still ends once.
  m->set_store_id(QString());
  // The call is accepted even without a store; it is the cycle itself that ends early, which takes
  // ended from 1 to 2.
  EXPECT_TRUE(m->sync_products([&ended] { ++ended; }));
  ASSERT_TRUE(test::wait_until([&ended] { return ended == 2; }, 5000));
}

TEST_F(SyncCycleTest, CloudSyncSwitchedOffStartsNoCycle) {
  exec(
      "INSERT INTO settings (key, value) VALUES ('locally_disabled_plugins', '[\"cloud_sync\"]') "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  // A switched-off plugin is refused before is_syncing is raised. A flag left set would make the
  // manager look busy with a cycle that does not exist.
  EXPECT_FALSE(m->sync_products());
  EXPECT_FALSE(m->is_syncing.load());
}

TEST_F(SyncCycleTest, AStopMidUploadEndsTheCycleWithinSecondsAndMarksNothing) {
  add_product("P1", "Soda");
  // Held far longer than the 5 s allowed below, so the cycle can end in time only by reacting to
  // the stop.
  cloud.on("POST", "/stores/sync", {200, "{}", "application/json", std::chrono::seconds(30)});
  ASSERT_TRUE(m->sync_products());
  ASSERT_TRUE(cloud.wait_for_requests(1));
  // The first request of a cycle need not be the upload, so the upload itself is awaited.
  // Otherwise the stop could hit an earlier step.
  ASSERT_TRUE(test::wait_until([this] { return cloud.count("POST", "/stores/sync") == 1; }, 10000));
  QElapsedTimer t;
  t.start();
  m->stop();
  EXPECT_TRUE(m->wait_for_sync_idle(std::chrono::seconds(5)));
  EXPECT_LT(t.elapsed(), 5000);
  // No answer was received, so the product stays pending for a later cycle.
  EXPECT_EQ(synced(*this, "P1"), 0);
}

}  // namespace
}  // namespace pos::cloud
