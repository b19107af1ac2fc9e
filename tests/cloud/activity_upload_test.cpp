/*
 * Runs the activity log upload against a fake cloud service and judges it by what it leaves
 * behind: the requests received, the rows still pending and the lines in the sync log. Tests
 * insert unsynced rows, start the upload through the manager or directly with a request context,
 * then read those traces back. Log lines gather over a whole test, so one that uploads several
 * times must count them together.
 */
#include "cloud/activity_upload.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <thread>

#include "cloud_fixture.h"
#include "core/activity_log.h"
#include "core/qstring_printer.h"
#include "support/language_guard.h"

namespace pos {
namespace {

const QString kBatch = "/stores/s1/activity_log/batch";

class ActivityUploadTest : public test::CloudFixture {
 protected:
  // Rows 3, 10, 17 and so on get a NULL is_synced and the others 0, so an upload that looked for 0
  // alone would leave rows pending.
  void add_rows(int n) {
    auto conn = connect_db();
    for (int i = 0; i < n; ++i) {
      conn.execute(
          "INSERT INTO activity_log (user_name, action_type, entity_type, entity_name, details, "
          "timestamp, is_synced) VALUES (?, 'بيع', 'فاتورة', ?, ?, '2026-03-01 09:00:00', ?)",
          {QString("ali#computer"), QString("n%1").arg(i), QString("d%1").arg(i),
           i % 7 == 3 ? QVariant() : QVariant(0)});
    }
    conn.commit();
  }
  int pending() {
    return connect_db()
        .scalar("SELECT COUNT(*) FROM activity_log WHERE is_synced IS NULL OR is_synced = 0")
        .toInt();
  }
  std::vector<int> batch_sizes() {
    std::vector<int> sizes;
    for (const auto& r : cloud.requests_to("POST", kBatch))
      sizes.push_back(r.json().array().size());
    return sizes;
  }
  // The log is written in the background, so reading it before wait_for_log could miss the last
  // lines. The filter word is Arabic, so this finds nothing of an English log.
  QStringList upload_lines() {
    m->wait_for_log();
    QStringList out;
    for (const QString& line : logged())
      if (line.contains("سجل")) out << line;
    return out;
  }
};

TEST_F(ActivityUploadTest, BatchesOfFiftyAtMostThreeHundredACall) {
  struct Case {
    int rows;
    std::vector<int> batches;
    int left;
  } cases[] = {
      {0, {}, 0},
      {120, {50, 50, 20}, 0},
      {1000, {50, 50, 50, 50, 50, 50}, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    connect_db().execute_script("DELETE FROM activity_log");
    cloud.clear_requests();
    add_rows(c.rows);
    m->sync_activity_log();
    EXPECT_EQ(batch_sizes(), c.batches);
    EXPECT_EQ(pending(), c.left);
  }
  // The log is not cleared between cases: 2 full batches from the 120 rows and 6 from the 1000
  // make 8.
  const QStringList lines = upload_lines();
  EXPECT_EQ(lines.count("✅ تم مزامنة 50 سجل بنجاح"), 8);
  EXPECT_EQ(lines.count("✅ تم مزامنة 20 سجل بنجاح"), 1);
  EXPECT_EQ(lines.count("📤 محاولة رفع 20 سجل نشاط للسيرفر..."), 1);
}

TEST_F(ActivityUploadTest, EachItemCarriesTheRowAsStoredInOrder) {
  add_rows(1);
  connect_db().execute_script("UPDATE activity_log SET details = NULL");
  m->sync_activity_log();
  const auto sent = cloud.requests_to("POST", kBatch);
  ASSERT_EQ(sent.size(), 1u);
  // A row written without its identity takes it before it is first sent, and keeps it.
  const QString key = value("SELECT service_key FROM activity_log").toString();
  EXPECT_EQ(key, value("SELECT value FROM settings WHERE key = 'device_id'").toString() +
                     ":activity_log:1");
  // Compared as text, not as parsed JSON, so key order, spacing and unescaped Arabic count too.
  EXPECT_EQ(sent[0].text(),
            R"([{"user_name": "ali#computer", "action_type": "بيع", "entity_type": "فاتورة", )"
            R"("entity_name": "n0", "details": null, "timestamp": "2026-03-01 09:00:00", )"
            R"("service_key": ")" +
                key + R"("}])");
  EXPECT_EQ(sent[0].header("X-API-Key"), "key-1");
  EXPECT_EQ(sent[0].header("X-Store-ID"), "s1");
  EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
}

TEST_F(ActivityUploadTest, ARefusedSecondBatchKeepsTheFirstAndEndsTheCall) {
  add_rows(120);
  // The first 50 of 120 rows are marked synced; the refused 50 and the 20 not tried stay pending,
  // which makes 70. The refusal adds no line with the filter word.
  cloud.on_sequence("POST", kBatch, {{.status = 201}, {.status = 404}});
  m->sync_activity_log();
  EXPECT_EQ(batch_sizes(), (std::vector<int>{50, 50}));
  EXPECT_EQ(pending(), 70);
  EXPECT_EQ(upload_lines(),
            (QStringList{"📤 محاولة رفع 50 سجل نشاط للسيرفر...", "✅ تم مزامنة 50 سجل بنجاح",
                         "📤 محاولة رفع 50 سجل نشاط للسيرفر..."}));
}

// The sync log is read on the cloud page and the sync bar: its lines are in the interface language.
TEST_F(ActivityUploadTest, TheUploadIsLoggedInTheInterfaceLanguage) {
  const test::LanguageGuard english("en");
  add_rows(3);
  m->sync_activity_log();
  m->wait_for_log();
  EXPECT_TRUE(logged().contains("📤 Uploading 3 activity log entries to the server..."))
      << logged().join(" | ").toStdString();
  EXPECT_TRUE(logged().contains("✅ 3 log entries synced")) << logged().join(" | ").toStdString();
}

TEST_F(ActivityUploadTest, AFailedRequestIsLoggedWithItsError) {
  add_rows(3);
  // Nothing listens on this port, so the request fails without an answer and no row may be marked.
  m->set_server_url("http://127.0.0.1:" + QString::number(test::unused_port()));
  m->sync_activity_log();
  EXPECT_EQ(pending(), 3);
  const QStringList lines = upload_lines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].startsWith("⚠️ فشل رفع سجل النشاط: "))
      << lines[1].toStdString();
}

TEST_F(ActivityUploadTest, NothingWithoutAStoreIdOrAKey) {
  add_rows(5);
  m->set_store_id(QString(""));
  m->sync_activity_log();
  // The store id comes back before the key goes, so each call lacks just one of the two.
  m->set_store_id(QString("s1"));
  m->set_api_key(std::nullopt);
  m->sync_activity_log();
  EXPECT_TRUE(cloud.requests().empty());
  EXPECT_TRUE(upload_lines().isEmpty());
}

TEST_F(ActivityUploadTest, TwoOverlappingCallsSendEachRowOnce) {
  add_rows(80);
  // The late answer keeps the first batch unconfirmed while the other call runs. If both calls
  // sent the same rows, the sum would pass 80; the sum is checked because the split into batches
  // is not what matters here.
  cloud.on("POST", kBatch, {.delay = std::chrono::milliseconds(200)});
  const cloud::RequestContext context = m->request_context();
  std::thread a([&] { cloud::sync_activity_log(context); });
  std::thread b([&] { cloud::sync_activity_log(context); });
  a.join();
  b.join();
  int sent = 0;
  for (int n : batch_sizes()) sent += n;
  EXPECT_EQ(sent, 80);
  EXPECT_EQ(pending(), 0);
}

}  // namespace
}  // namespace pos
