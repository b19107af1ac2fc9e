// A read stepped on one thread and visited on another: every row in order with its NULLs, the
// errors of either side rethrown to the caller, and a second connection only to the program's
// own database.
#include "core/row_pipeline.h"

#include <gtest/gtest.h>

#include <QFile>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// "id|name|note" with NULL shown as "null": what the visit saw of a row.
std::string shown(std::string_view id, bool name_null, std::string_view name, bool note_null,
                  std::string_view note) {
  return std::string(id) + "|" + (name_null ? "null" : std::string(name)) + "|" +
         (note_null ? "null" : std::to_string(note.size()));
}

class RowPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = connect_db();
    c.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, note TEXT)");
    for (int i = 1; i <= 3000; ++i) {
      // NULLs, empty texts, numbers and a few texts longer than a whole batch.
      QVariant name = QString("منتج %1").arg(i);
      if (i % 7 == 0) {
        name = QVariant();
      } else if (i % 11 == 0) {
        name = QString("");
      } else if (i % 5 == 0) {
        name = i * 1.5;
      }
      const QVariant note =
          i % 13 == 0 ? QVariant() : QVariant(QString(i % 500 == 0 ? 70000 : i % 40, 'x'));
      c.execute("INSERT INTO t (id, name, note) VALUES (?, ?, ?)", {i, name, note});
    }
    c.commit();
  }
  test::TempProgramDir dir_{false};
};

TEST_F(RowPipelineTest, VisitsEveryRowInOrderAsOneReadSeesIt) {
  auto c = connect_db();
  std::vector<std::string> expected;
  c.each_row("SELECT id, name, note FROM t WHERE id > ? ORDER BY id", {3},
             [&](const db::RowCursor& r) {
               const bool name_null = r.is_null(1);
               const bool note_null = r.is_null(2);
               expected.push_back(shown(r.utf8(0), name_null, r.utf8(1), note_null, r.utf8(2)));
             });
  ASSERT_EQ(expected.size(), 2997u);
  std::vector<std::string> seen;
  db::each_row_on_worker(
      c, "SELECT id, name, note FROM t WHERE id > ? ORDER BY id", {3}, 3,
      [&](const db::RowTexts& r) {
        seen.push_back(shown(r.utf8(0), r.is_null(1), r.utf8(1), r.is_null(2), r.utf8(2)));
      });
  EXPECT_EQ(seen, expected);
  // Only the columns asked for are handed over.
  int visited = 0;
  db::each_row_on_worker(c, "SELECT id, name, note FROM t", {}, 1, [&](const db::RowTexts& r) {
    EXPECT_EQ(r.columns(), 1);
    ++visited;
  });
  EXPECT_EQ(visited, 3000);
}

TEST_F(RowPipelineTest, NoRowNoVisit) {
  auto c = connect_db();
  int visited = 0;
  db::each_row_on_worker(c, "SELECT id FROM t WHERE id < 0", {}, 1,
                         [&](const db::RowTexts&) { ++visited; });
  EXPECT_EQ(visited, 0);
}

TEST_F(RowPipelineTest, AVisitErrorEndsTheReadAndReachesTheCaller) {
  auto c = connect_db();
  int visited = 0;
  EXPECT_THROW(db::each_row_on_worker(c, "SELECT id FROM t ORDER BY id", {}, 1,
                                      [&](const db::RowTexts& r) {
                                        if (r.utf8(0) == "10") throw std::runtime_error("bad line");
                                        ++visited;
                                      }),
               std::runtime_error);
  EXPECT_EQ(visited, 9);
  // The connection is left usable.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toInt(), 3000);
}

TEST_F(RowPipelineTest, AFailedReadReachesTheCallerOnceTheVisitsStopped) {
  auto c = connect_db();
  int visited = 0;
  const auto count = [&](const db::RowTexts&) { ++visited; };
  EXPECT_THROW(db::each_row_on_worker(c, "SELECT id FROM no_such_table", {}, 1, count),
               db::DbError);
  EXPECT_THROW(db::each_row_on_worker(c, "SELECT id FROM t", {}, 0, count), db::DbError);
  c.interrupt();
  EXPECT_THROW(db::each_row_on_worker(c, "SELECT id FROM t", {}, 1, count), db::DbError);
  EXPECT_TRUE(c.interrupted());
  EXPECT_EQ(visited, 0);
}

TEST_F(RowPipelineTest, ConnectionsOnlyBesideTheProgramsDatabase) {
  auto c = connect_db();
  EXPECT_FALSE(c.interrupted());
  std::set<sqlite3*> first;
  {
    // More than this thread keeps idle now: the rest are opened.
    auto beside = connect_db_beside(c, 6);
    ASSERT_EQ(beside.size(), 6u);
    for (db::Connection& b : beside) {
      EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM t").toInt(), 3000);
      first.insert(b.handle());
    }
  }
  // Closed on this thread, they are kept by it and taken again.
  auto again = connect_db_beside(c, 6);
  std::set<sqlite3*> second;
  for (db::Connection& b : again) second.insert(b.handle());
  EXPECT_EQ(second, first);

  // A copy of the file is another database: nothing beside it.
  const QString copy = dir_.path() + "/copy.db";
  ASSERT_TRUE(QFile::copy(db_path(), copy));
  auto other = db::Connection::open(copy);
  EXPECT_TRUE(connect_db_beside(other, 2).empty());
  auto memory = db::Connection::open(":memory:");
  EXPECT_TRUE(connect_db_beside(memory, 2).empty());
}

}  // namespace
}  // namespace pos
