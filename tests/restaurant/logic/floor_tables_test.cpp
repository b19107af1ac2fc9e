// The restaurant tables as the floor plan stores them: numbering, grid slots, saving a table's
// number and seats, deleting, storing a dropped card, and rows that are gone.
#include "restaurant/logic/floor_tables.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos::restaurant {
namespace {

// Calls the storage functions directly, with no window. The first two tests are pure computations;
// the others share a fixture whose temporary program directory gives each test a database of its
// own. They write rows with raw SQL, call the function under test and read the result back through
// a new connection, so a set-up change has to be committed before the call. Refusals are checked
// twice: by the returned value and by the row, which must still hold what it held before.
TEST(NextTableNumber, SmallestPlainNumberNoActiveTableHas) {
  // Each pair holds the taken numbers and the expected next one, which is the lowest gap counting
  // from 1: 1, 2, 4 gives 3. The order of the input does not matter, as 2, 1, 3 still gives 4.
  const std::vector<std::pair<QStringList, QString>> cases{
      {{}, "1"},
      {{"1", "2", "4"}, "3"},
      {{"A", "01"}, "1"},  // exact text: 01 does not take 1
      {{" 1", "2"}, "1"},  // nor does a 1 with a space
      {{"2", "1", "3"}, "4"},
      {{"١", "٢"}, "3"},   // Arabic-Indic digits are the same numbers
      {{"１", "२"}, "3"},  // and so are fullwidth and Devanagari ones
  };
  for (const auto& [taken, next] : cases)
    EXPECT_EQ(next_table_number(taken), next) << taken.join(",").toStdString();
}

TEST(GridSlot, SixSlotsARow) {
  // The column is count % 6 and the row count / 6, at x = 40 + 140 * column and y = 40 + 120 *
  // row. For 13 cards that is column 1, row 2, so (180, 280). The rows have no lower bound here:
  // 30 cards give y = 640.
  const std::vector<std::pair<int, QPointF>> cases{
      {0, {40, 40}}, {5, {740, 40}}, {6, {40, 160}}, {13, {180, 280}}, {30, {40, 640}}};
  for (const auto& [count, slot] : cases) EXPECT_EQ(grid_slot(count), slot) << count;
}

class FloorTablesTest : public ::testing::Test {
 protected:
  // Marks the row as synced, with remote id r1, so a test can tell whether a function touched the
  // sync columns. Seats and position are left to the column defaults.
  qint64 insert(const QString& number, int active = 1, const QVariant& label = {}) {
    auto c = connect_db();
    c.execute(
        "INSERT INTO restaurant_tables (table_number, is_active, label, remote_id, is_synced) "
        "VALUES (?, ?, ?, 'r1', 1)",
        {number, active, label});
    // The rowid belongs to the connection that did the insert, so it is read here, before that
    // connection goes away.
    const qint64 id = c.last_insert_rowid();
    c.commit();
    return id;
  }
  // Callers use the column's place in this SELECT: 0 number, 1 seats, 2 label, 3 active, 4 synced,
  // 5 remote id, 6 and 7 position. The query does not filter on is_active, so a deleted table is
  // still found, but the id must exist because the result is dereferenced unchecked.
  db::Row row(qint64 id) {
    auto c = connect_db();
    return *c.fetch_one(
        "SELECT table_number, capacity, label, is_active, is_synced, remote_id, pos_x, pos_y "
        "FROM restaurant_tables WHERE id = ?",
        {id});
  }

  test::TempProgramDir dir;
};

TEST_F(FloorTablesTest, AddTakesTheNextFreeNumberAmongActiveTablesOnly) {
  insert("1");
  const qint64 two = insert("2");
  // Inactive from the start, while table 2 is switched off below; neither may block its number.
  insert("3", 0);
  {
    auto c = connect_db();
    c.execute("UPDATE restaurant_tables SET is_active = 0 WHERE id = ?", {two});
    c.commit();
  }
  // The argument is the count of cards for the grid, not a table number: 13 gives slot (180, 280),
  // while the number comes from the active rows and is 2.
  const AddedTable added = add_table(13);
  EXPECT_EQ(added.table_number, "2");
  const db::Row r = row(added.id);
  EXPECT_EQ(r.text(0), "2");
  EXPECT_EQ(r.integer(1), 4);
  EXPECT_TRUE(r.is_null(2));
  EXPECT_EQ(r.integer(3), 1);
  // A new table starts unsynced and without a remote id, unlike the rows insert() writes.
  EXPECT_EQ(r.integer(4), 0);
  EXPECT_TRUE(r.is_null(5));
  EXPECT_EQ(QPointF(r.real(6), r.real(7)), QPointF(180, 280));
  EXPECT_EQ(add_table(1).table_number, "3");

  // Five rows are stored by now, with 2 and 3 present twice; the load returns the three active
  // ones.
  std::vector<QString> loaded;
  for (const RestaurantTable& t : load_tables()) loaded.push_back(t.table_number);
  EXPECT_EQ(loaded, (std::vector<QString>{"1", "2", "3"}));
}

TEST_F(FloorTablesTest, LoadKeepsMissingValuesApart) {
  auto c = connect_db();
  // Table 7 pairs a NULL x with a real 0 for y: the NULL becomes 40 and the 0 must survive, so a
  // zero is not taken for a missing value. Its NULL seats stay empty instead of turning into a
  // default.
  c.execute(
      "INSERT INTO restaurant_tables (table_number, capacity, pos_x, pos_y, label) "
      "VALUES ('7', NULL, NULL, 0, 'terrace'), ('8', 2, ?, ?, '')",
      {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()});
  c.commit();
  const auto tables = load_tables();
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_FALSE(tables[0].capacity);
  EXPECT_EQ(tables[0].pos_x, 40);
  EXPECT_EQ(tables[0].pos_y, 0);
  EXPECT_EQ(tables[0].label, "terrace");
  // Stored by an earlier version: no place on the floor, so where a missing one goes.
  EXPECT_EQ(QPointF(tables[1].pos_x, tables[1].pos_y), QPointF(40, 40));
}

TEST_F(FloorTablesTest, SeatsAreAWholeNumberOrEmpty) {
  const qint64 id = insert("1");
  // A blank entry means 4 seats. Zero and negative whole numbers are accepted as typed, and an
  // empty optional marks text that must be refused, which includes 2.0.
  const std::vector<std::pair<QString, std::optional<qint64>>> cases{
      {"", 4},
      {"  ", 4},
      {"٦", 6},
      {" 7 ", 7},
      {"0", 0},
      {"-2", -2},
      {"+3", 3},
      {"abc", std::nullopt},
      {"2.5", std::nullopt},
      {"2.0", std::nullopt},
      {"3 4", std::nullopt},
  };
  for (const auto& [typed, stored] : cases) {
    {
      auto c = connect_db();
      // 99 is the result of no case, so finding it afterwards proves that a refused entry wrote
      // nothing.
      c.execute("UPDATE restaurant_tables SET capacity = 99 WHERE id = ?", {id});
      c.commit();
    }
    const TableSave result = save_table(id, "1", typed);
    EXPECT_EQ(result, stored ? TableSave::saved : TableSave::seats_invalid) << typed.toStdString();
    EXPECT_EQ(row(id).integer(1), stored.value_or(99)) << typed.toStdString();
  }
}

TEST_F(FloorTablesTest, NumberIsTrimmedAndUniqueAmongActiveTables) {
  const qint64 a = insert("1", 1, "window");
  insert("2");
  insert("9", 0);
  insert("3");
  // The cases run in order on the same row, so an accepted number is the starting point of the
  // next case. Twenty characters are the longest accepted number; 21 are refused.
  const std::vector<std::pair<QString, TableSave>> cases{
      {"   ", TableSave::number_required},
      {"2", TableSave::number_taken},
      {" 2 ", TableSave::number_taken},
      {"1", TableSave::saved},   // its own number
      {"9", TableSave::saved},   // a deleted table's number
      {"03", TableSave::saved},  // not the number 3
      {"  7  ", TableSave::saved},
      {"٢", TableSave::number_taken},  // the number 2 in Arabic-Indic digits
      {QString(21, '8'), TableSave::number_too_long},
      {QString(100'000, '8'), TableSave::number_too_long},
      {QString(20, '8'), TableSave::saved},
  };
  QString stored = "1";
  for (const auto& [typed, result] : cases) {
    EXPECT_EQ(save_table(a, typed, "5"), result) << typed.toStdString();
    // Follows the last accepted number. After "  7  " is saved as 7, the refused Arabic-Indic 2
    // must leave 7 in the row.
    if (result == TableSave::saved) stored = typed.trimmed();
    EXPECT_EQ(row(a).text(0), stored) << typed.toStdString();
  }
  // Only the number and the seats change.
  const db::Row r = row(a);
  EXPECT_EQ(r.text(2), "window");
  EXPECT_EQ(r.integer(4), 1);
  EXPECT_EQ(r.text(5), "r1");
}

TEST_F(FloorTablesTest, NumbersAreStoredWithoutControlCharactersAndComparedAsNumbers) {
  const qint64 a = insert("1");
  const qint64 b = insert("2");
  const QString nul = QString("1") + QChar(0) + "5";
  // U+202E turns the display right to left and U+202C ends that, so this text looks like 15 but
  // holds 51. It is saved as 51, without the two marks.
  const QString turned = QString(QChar(0x202E)) + "51" + QChar(0x202C);
  // Both tables carry their numbers from case to case, so the order matters. The stored field is
  // what the row holds after the case, accepted or not: table a takes 15 first, so b is refused 15
  // and keeps 2.
  const struct {
    qint64 table;
    QString typed;
    TableSave result;
    QString stored;
  } cases[] = {
      {a, nul, TableSave::saved, "15"},
      {b, "15", TableSave::number_taken, "2"},
      {b, turned, TableSave::saved, "51"},
      {a, "٥١", TableSave::number_taken, "15"},  // 51 in Arabic-Indic digits
      {a, "١٢", TableSave::saved, "١٢"},         // stored as typed
      {b, "12", TableSave::number_taken, "51"},
      {b, "\t", TableSave::number_required, "51"},
      // Zero-width characters take no room, so they make no other number.
      {b, QString("1") + QChar(0x200B) + "2", TableSave::number_taken, "51"},
      {b, QString(QChar(0xFEFF)) + "12" + QChar(0x2060), TableSave::number_taken, "51"},
      {b, QString("5") + QChar(0x200D) + "1" + QChar(0x200C), TableSave::saved, "51"},
      {b, QString(QChar(0x200B)), TableSave::number_required, "51"},
      // Persian digits are read as the Arabic-Indic ones.
      {b, "۱۲", TableSave::number_taken, "51"},
      {b, "۷", TableSave::saved, "۷"},
      {a, "7", TableSave::number_taken, "١٢"},
      // So are the digits of every script: "１２" cannot stand beside table 12.
      {b, "１２", TableSave::number_taken, "۷"},
      {b, "१२", TableSave::number_taken, "۷"},
      {a, "１", TableSave::saved, "１"},
      {b, "1", TableSave::number_taken, "۷"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(save_table(c.table, c.typed, "4"), c.result) << c.typed.toStdString();
    EXPECT_EQ(row(c.table).text(0), c.stored) << c.typed.toStdString();
  }
}

TEST_F(FloorTablesTest, DeleteKeepsTheRowAndFreesTheNumber) {
  const qint64 id = insert("4");
  // Deleting only clears is_active, which is why row() can still read the table below.
  ASSERT_TRUE(delete_table(id));
  const db::Row r = row(id);
  EXPECT_EQ(r.integer(3), 0);
  EXPECT_EQ(r.text(0), "4");
  EXPECT_TRUE(load_tables().empty());
  EXPECT_EQ(add_table(0).table_number, "1");
}

TEST_F(FloorTablesTest, PositionIsStoredAsDroppedWhenItIsAPlaceOnTheFloor) {
  const qint64 id = insert("1");
  ASSERT_EQ(persist_position(id, 0, 505), FloorWrite::stored);
  const db::Row r = row(id);
  EXPECT_EQ(QPointF(r.real(6), r.real(7)), QPointF(0, 505));
  EXPECT_EQ(r.integer(4), 1);  // no sync bookkeeping
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One bad coordinate refuses the whole pair: for (infinity, 10) the 10 is not stored as y
  // either.
  for (const QPointF at :
       {QPointF(inf, 10), QPointF(10, -inf), QPointF(nan, 10), QPointF(10, nan)}) {
    EXPECT_EQ(persist_position(id, at.x(), at.y()), FloorWrite::not_finite);
    EXPECT_EQ(QPointF(row(id).real(6), row(id).real(7)), QPointF(0, 505));
  }
}

TEST_F(FloorTablesTest, ChangingARowThatIsGoneFailsAndStoresNothing) {
  const qint64 id = insert("1");
  {
    auto c = connect_db();
    // Removes the row itself, unlike delete_table. An UPDATE that matches no row is no error in
    // SQL, so the functions have to report the missing table themselves.
    c.execute("DELETE FROM restaurant_tables WHERE id = ?", {id});
    c.commit();
  }
  EXPECT_EQ(save_table(id, "5", "4"), TableSave::table_gone);
  EXPECT_FALSE(delete_table(id));
  EXPECT_EQ(persist_position(id, 10, 10), FloorWrite::gone);
  auto c = connect_db();
  // The refused save must not have brought the table back as a new row.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM restaurant_tables").toInt(), 0);
}

TEST_F(FloorTablesTest, AFailedWriteThrowsWithNothingStored) {
  const qint64 id = insert("1");
  {
    auto c = connect_db();
    // Created after the insert above, which the second trigger would refuse. RAISE(ABORT) makes
    // SQLite fail the statement and undo its changes, standing in for any write error.
    c.execute_script(
        "CREATE TRIGGER refuse_tables BEFORE UPDATE ON restaurant_tables "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER refuse_new_tables BEFORE INSERT ON restaurant_tables "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  // A database error arrives as an exception, not as one of the TableSave values, which are kept
  // for refusals the user can cause and for a missing row.
  EXPECT_THROW(save_table(id, "5", "4"), db::DbError);
  EXPECT_THROW(add_table(1), db::DbError);
  EXPECT_EQ(row(id).text(0), "1");
  EXPECT_EQ(load_tables().size(), 1u);
}

}  // namespace
}  // namespace pos::restaurant
