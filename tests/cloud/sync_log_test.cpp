/*
 * Checks the path of a line given to add_log: it is stamped, stored in sync_log, printed, and
 * passed without the stamp to the registered receivers. The work is finished apart from the call,
 * so tests use wait_for_log before they look at rows or received lines. The fixture registers
 * itself as a receiver and collects both the rendered text and the typed line under a mutex, while
 * a test clock makes the stamps exact. Locks, a throwing receiver, several threads and a change of
 * language are each tried against this path.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <mutex>
#include <thread>

#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

QStringList stored_lines() {
  QStringList lines;
  auto conn = connect_db();
  // A database without the table reads as no lines, where the query would fail.
  if (!conn.table_exists("sync_log")) return lines;
  for (const db::Row& r : conn.execute("SELECT message FROM sync_log ORDER BY id"))
    lines << r.text(0);
  return lines;
}

class SyncLogTest : public ::testing::Test {
 protected:
  SyncLogTest() {
    // The fixture's own address is its owner key, so receivers that tests add under other keys do
    // not replace it.
    m.set_log_callback(this, [this](const SyncLogLine& logged) {
      const QString message = logged.message();
      // Receivers run apart from the test's thread, which reads the same lists, so both sides take
      // the mutex.
      std::lock_guard guard(mutex);
      received << message;
      typed << logged;
    });
  }
  QStringList received_lines() {
    std::lock_guard guard(mutex);
    return received;
  }

  // Declared before the manager, so the folder with the database exists first and is removed after
  // the manager is gone.
  test::TempProgramDir dir;
  // The clock moves only when a test advances it; this is where the [09:05:07] in the expected
  // texts comes from.
  test::TestClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7))};
  CloudSyncManager m;
  std::mutex mutex;
  QStringList received;
  // Keeps the lines unrendered, so that a test can render them again after the language has
  // changed.
  QList<SyncLogLine> typed;
};

TEST_F(SyncLogTest, TheStampedLineIsStoredAndPrintedAndTheBareTextPassedOn) {
  testing::internal::CaptureStdout();
  m.add_log(LogText::plain("first"));
  // The first line keeps 09:05:07 even if it is written after the clock has moved on, and the
  // second gets 09:05:09: the stamp belongs to the call, not to the write.
  clock.advance(2);
  m.add_log(LogText::plain("second"));
  ASSERT_TRUE(m.wait_for_log());
  const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());
  EXPECT_EQ(stored_lines(), (QStringList{"[09:05:07] first", "[09:05:09] second"}));
  EXPECT_TRUE(console.contains("[09:05:07] first\n[09:05:09] second\n")) << console.toStdString();
  EXPECT_EQ(received_lines(), (QStringList{"first", "second"}));
}

TEST_F(SyncLogTest, LinesFromManyThreadsAreStoredAndPassedOnInOneOrder) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 25; ++i) m.add_log(LogText::plain(QString("t%1 line %2").arg(t).arg(i)));
    });
  }
  // Join first, so that all 100 lines have been handed over before wait_for_log is asked to see
  // them through.
  for (auto& t : threads) t.join();
  ASSERT_TRUE(m.wait_for_log());
  QStringList stored = stored_lines();
  // The stamp is the same length on each line, and receivers do not get it, so it is cut off
  // before comparing.
  for (QString& line : stored) line = line.mid(QString("[09:05:07] ").size());
  EXPECT_EQ(stored.size(), 100);
  // Which thread comes first is left open. What counts is that rows and receivers saw the same
  // sequence.
  EXPECT_EQ(stored, received_lines());
}

TEST_F(SyncLogTest, OneReceiverPerOwnerAndAThrowingOneSilencesNoOther) {
  QStringList seen;
  // Only the addresses matter: they serve as two distinct owner keys.
  const int a = 0, b = 0;
  m.set_log_callback(&a, [&](const SyncLogLine& s) { seen << "a1:" + s.message(); });
  m.set_log_callback(&a,
                     [&](const SyncLogLine& s) { seen << "a2:" + s.message(); });  // replaces a1
  m.set_log_callback(&b, [](const SyncLogLine&) { throw std::runtime_error("broken receiver"); });
  m.add_log(LogText::plain("one"));
  ASSERT_TRUE(m.wait_for_log());
  m.remove_log_callback(&a);
  m.remove_log_callback(&a);  // never registered any more: nothing happens
  m.add_log(LogText::plain("two"));
  ASSERT_TRUE(m.wait_for_log());
  // a1 was replaced before the first line and a2 removed before the second, so one entry remains.
  // The fixture's receiver got both lines although b's threw each time.
  EXPECT_EQ(seen, (QStringList{"a2:one"}));
  EXPECT_EQ(received_lines(), (QStringList{"one", "two"}));
  EXPECT_EQ(stored_lines().size(), 2);
}

TEST_F(SyncLogTest, InsideAnOpenWriteTransactionItReturnsAtOnceAndTheLineLandsAfterTheCommit) {
  auto conn = connect_db();
  // Changes no value, but as a write it opens the transaction that holds the lock.
  conn.execute("UPDATE settings SET value = value WHERE key = 'language'");
  conn.execute("INSERT INTO settings (key, value) VALUES ('x', '1')");
  ASSERT_TRUE(conn.in_transaction());
  const auto start = std::chrono::steady_clock::now();
  m.add_log(LogText::plain("while a sale is saved"));
  // The caller itself holds the lock, so an add_log that waited for it would block the very thread
  // that has to commit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
  std::this_thread::sleep_for(300ms);
  // Receivers come after the row is stored, so a line held up by the lock has not reached them
  // either.
  EXPECT_TRUE(received_lines().isEmpty()) << "the writer waits for the lock";
  // The commit has to come before wait_for_log, since the line cannot be stored while this
  // transaction is open.
  conn.commit();
  ASSERT_TRUE(m.wait_for_log());
  EXPECT_EQ(stored_lines(), (QStringList{"[09:05:07] while a sale is saved"}));
  EXPECT_EQ(received_lines(), (QStringList{"while a sale is saved"}));
}

TEST_F(SyncLogTest, ALockedFileLosesOnlyTheStoredLine) {
  m.add_log(LogText::plain("before"));
  ASSERT_TRUE(m.wait_for_log());
  auto holder = db::Connection::open(dir.file("pos_system.db"));
  holder.execute_script("BEGIN EXCLUSIVE");
  // Shortens the time the writer keeps trying, so that it gives up on the row while the lock is
  // still held. The console and the receivers must get the line all the same.
  m.set_log_busy_wait(200ms);
  testing::internal::CaptureStdout();
  m.add_log(LogText::plain("during the lock"));
  ASSERT_TRUE(m.wait_for_log());
  const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());
  // Released before stored_lines opens the database again.
  holder.execute_script("ROLLBACK");
  EXPECT_TRUE(console.contains("[09:05:07] during the lock")) << console.toStdString();
  EXPECT_EQ(received_lines(), (QStringList{"before", "during the lock"}));
  EXPECT_EQ(stored_lines(), (QStringList{"[09:05:07] before"}));
}

TEST_F(SyncLogTest, ALineLoggedAsTheManagerGoesIsStillStored) {
  auto doomed = std::make_unique<CloudSyncManager>();
  doomed->add_log(LogText::plain("last words"));
  // There is no wait_for_log here: destroying the manager must itself finish the waiting line
  // before it returns.
  doomed.reset();
  EXPECT_EQ(stored_lines(), (QStringList{"[09:05:07] last words"}));
}

// The row is written in the language of its moment, as before; what the receivers get renders
// in each later language, and neither ever shows the key.
TEST_F(SyncLogTest, TheRowKeepsItsFormAndThePassedLineFollowsTheLanguageWithoutTheKey) {
  struct Case {
    const char* what;
    LogText line;
    const char* stored;
    const char* english;
  };
  translator().set_language("ar");
  // The key appears in the lines below and must come out as ***, whether it sits in a text value,
  // a nested line or a plain one.
  m.set_api_key(QString("key-9f3a"));
  const Case cases[] = {
      // A text value is fenced, in the row too.
      {"a value", log_text("log_sync_error", {QString("refused key-9f3a")}),
       "[09:05:07] ❌ خطأ في المزامنة: \u2068refused ***\u2069",
       "❌ Sync error: \u2068refused ***\u2069"},
      {"a nested line", log_text("log_sync_error", {LogText::plain("key-9f3a: 401")}),
       "[09:05:07] ❌ خطأ في المزامنة: ***: 401", "❌ Sync error: ***: 401"},
      {"a translated argument", log_text("log_auto_sync_status", {log_text("enabled")}),
       "[09:05:07] ⚙️ المزامنة التلقائية: مفعّل",
       "⚙️ Auto Sync: Enabled"},
      {"a plain line", LogText::plain("GET /x?k=key-9f3a"), "[09:05:07] GET /x?k=***",
       "GET /x?k=***"},
  };
  for (const Case& c : cases) m.add_log(c.line);
  ASSERT_TRUE(m.wait_for_log());
  const QStringList rows = stored_lines();
  // The rows are indexed by case below, so a missing one must stop the test here.
  ASSERT_EQ(rows.size(), std::size(cases));
  // The rows were written in Arabic and stay so. The typed lines render on request, so from here
  // message() gives English.
  translator().set_language("en");
  QList<SyncLogLine> passed;
  {
    std::lock_guard guard(mutex);
    passed = typed;
  }
  ASSERT_EQ(passed.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(rows[i], QString::fromUtf8(cases[i].stored)) << cases[i].what;
    EXPECT_EQ(passed[i].message(), QString::fromUtf8(cases[i].english)) << cases[i].what;
    // The stamp is still the time of logging, put in front of the text in the new language.
    EXPECT_EQ(passed[i].stamped(), "[09:05:07] " + QString::fromUtf8(cases[i].english))
        << cases[i].what;
  }
  // Sets Arabic again, since the translator outlives this test.
  translator().set_language("ar");
}

}  // namespace
}  // namespace pos
