// Reading long results row by row, and stopping a running statement from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// Counts to a billion: runs for minutes unless it is stopped.
const char* const kEndless =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000) "
    "SELECT COUNT(*) FROM n";

TEST(EachRow, StepsEveryRowWithItsValuesAndNulls) {
  test::TempProgramDir dir(false);
  auto c = connect_db();
  c.execute("CREATE TABLE t (id INTEGER, name TEXT, amount REAL)");
  c.execute("INSERT INTO t VALUES (1, 'شاي', 2.5), (2, NULL, NULL), (3, 'x', 7)");
  c.commit();
  std::vector<std::string> seen;
  c.each_row("SELECT id, name, amount FROM t WHERE id >= ? ORDER BY id", {1},
             [&](const db::RowCursor& r) {
               seen.push_back(std::to_string(r.integer(0)) + "|" + std::string(r.utf8(1)) + "|" +
                              (r.is_null(2) ? "null" : std::to_string(r.real(2, -1))));
             });
  // The NULL name reads as empty text, hence "2||null"; the amount 7 comes back from its REAL
  // column as 7.0, which std::to_string prints with six decimals.
  EXPECT_EQ(seen, (std::vector<std::string>{"1|شاي|2.500000", "2||null", "3|x|7.000000"}));
}

TEST(EachRow, RepeatedTextsGiveEachRowItsOwnValue) {
  test::TempProgramDir dir(false);
  auto c = connect_db();
  c.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)");
  // More distinct values than are kept, values coming back after others, NULL, "" and numbers.
  const QVariantList values{"Sam", "Sam",      "Ali", "Sam", "a",   "b", "c",
                            "d",   "e",        "f",   "g",   "h",   "i", "Sam",
                            "Ali", QVariant(), "",    "شاي", "شاي", 12,  "12"};
  for (const QVariant& v : values) c.execute("INSERT INTO t (name) VALUES (?)", {v});
  c.commit();
  db::RepeatedTexts texts;
  QList<QString> seen;
  c.each_row("SELECT name FROM t ORDER BY id", {},
             [&](const db::RowCursor& r) { seen << texts.text(r, 0); });
  ASSERT_EQ(seen.size(), values.size());
  // The TEXT column turns the number 12 into the text '12', so both last rows read "12". A NULL
  // QVariant gives a null QString, which equals an empty one, so NULL and "" compare alike here.
  for (int i = 0; i < values.size(); ++i) EXPECT_EQ(seen[i], values[i].toString()) << i;
}

TEST(EachRow, NumbersReadNullAsTheFallback) {
  test::TempProgramDir dir(false);
  auto c = connect_db();
  std::vector<std::string> seen;
  c.each_row("SELECT NULL, 0, 4, 'x'", {}, [&](const db::RowCursor& r) {
    for (int i = 0; i < 4; ++i) {
      seen.push_back(std::to_string(r.integer(i)) + "/" + std::to_string(r.integer(i, 9)) + "/" +
                     std::to_string(r.real(i)) + "/" + std::to_string(r.real(i, 1.5)));
    }
  });
  // Each entry is integer, integer with fallback 9, real, real with fallback 1.5. Only NULL takes
  // the fallback: a stored 0 stays 0, and the text 'x' converts to 0 because it is a value, though
  // not a number.
  EXPECT_EQ(seen, (std::vector<std::string>{"0/9/0.000000/1.500000", "0/0/0.000000/0.000000",
                                            "4/4/4.000000/4.000000", "0/0/0.000000/0.000000"}));
}

TEST(EachRow, AFailingVisitLeavesTheConnectionUsableAndWritesAreRefused) {
  test::TempProgramDir dir(false);
  auto c = connect_db();
  c.execute("CREATE TABLE t (id INTEGER)");
  c.execute("INSERT INTO t VALUES (1), (2)");
  c.commit();
  // The visitor's own exception must come out of each_row with its type kept, after the first row
  // and with the statement unfinished.
  EXPECT_THROW(c.each_row("SELECT id FROM t", {},
                          [](const db::RowCursor&) { throw std::runtime_error("stop"); }),
               std::runtime_error);
  int rows = 0;
  // Counting 2 shows that a new read starts at the first row and is not held up by the abandoned
  // one.
  c.each_row("SELECT id FROM t", {}, [&](const db::RowCursor&) { ++rows; });
  EXPECT_EQ(rows, 2);
  EXPECT_THROW(c.each_row("DELETE FROM t", {}, [](const db::RowCursor&) {}), db::DbError);
  // The refusal has to come before the statement takes effect, so both rows must still be there.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toInt(), 2);
  // One placeholder and no values is an error. SQLite itself treats an unbound parameter as NULL,
  // which would match no row and pass for an empty result.
  EXPECT_THROW(c.each_row("SELECT id FROM t WHERE id = ?", {}, [](const db::RowCursor&) {}),
               db::DbError);
}

TEST(Interrupt, StopsARunningStatementFromAnotherThread) {
  test::TempProgramDir dir(false);
  auto c = connect_db();
  const auto stop = c.interrupter();
  std::thread canceller([stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop();
  });
  const auto start = std::chrono::steady_clock::now();
  try {
    c.scalar(kEndless);
    ADD_FAILURE() << "the statement ran to its end";
  } catch (const db::DbError& e) {
    // This is SQLite's own message for an interrupted statement, so another kind of DbError does
    // not pass for a successful stop.
    EXPECT_STREQ(e.what(), "interrupted");
  }
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // Everything later on the same connection is refused too, so a job stops between statements.
  EXPECT_THROW(c.scalar("SELECT 1"), db::DbError);
}

TEST(Interrupt, AnInterruptBeforeTheFirstStatementStillStopsIt) {
  test::TempProgramDir dir(false);
  auto c = connect_db();
  // SQLite's interrupt acts only on statements already running, so the connection has to remember
  // a cancel that arrives earlier.
  c.interrupt();
  EXPECT_THROW(c.each_row("SELECT 1", {}, [](const db::RowCursor&) {}), db::DbError);
}

TEST(Interrupt, ACancelAtAnyMomentAroundTheStatementsStartStopsIt) {
  test::TempProgramDir dir(false);
  // The cancel lands before, during or just after the statement's preparation; each time the
  // statement must end promptly.
  for (int i = 0; i < 200; ++i) {
    // A new connection each round, since an interrupted one refuses everything later and would end
    // the next statement whatever the timing.
    auto c = connect_db();
    const auto stop = c.interrupter();
    std::atomic<bool> finished{false};
    std::thread reader([&] {
      try {
        c.scalar(kEndless);
      } catch (const db::DbError&) {
      }
      finished.store(true);
    });
    // The requested delay runs through 0 to 24 microseconds, each value eight times in 200 rounds,
    // to move the cancel across the statement's start.
    std::this_thread::sleep_for(std::chrono::microseconds(i % 25));
    stop();
    // Polls up to a deadline because joining at once would block for as long as the statement runs
    // if the cancel were lost.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!finished.load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!finished.load()) {
      ADD_FAILURE() << "a cancel " << i % 25 << " us after the start was lost";
      // A second cancel reaches the running statement, so the thread can be joined.
      while (!finished.load()) {
        c.interrupt();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    reader.join();
  }
}

TEST(Interrupt, ReachesNothingOnceTheConnectionIsClosedAndKeptForReuse) {
  test::TempProgramDir dir(false);
  std::function<void()> stop;
  {
    auto c = connect_db();
    c.scalar("SELECT 1");
    stop = c.interrupter();
  }
  // The callable outlives its connection, whose handle is kept for reuse. A late cancel must not
  // carry over to whoever gets that handle next.
  stop();
  // The kept handle serves the next operation untouched.
  auto next = connect_db();
  EXPECT_EQ(next.scalar("SELECT 41 + 1").toInt(), 42);
  // A moved connection must go on working in its new owner.
  db::Connection moved = std::move(next);
  EXPECT_EQ(moved.scalar("SELECT 1").toInt(), 1);
}

}  // namespace
}  // namespace pos
