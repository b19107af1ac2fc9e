/*
 * Checks the repairs of stored data that init_db runs once per database: deleting duplicate
 * expenses, filling in customer_debt_after and giving older log rows their service key. The
 * duplicate rule is tested on records in memory, the repairs on a temporary database. A row in
 * settings marks each repair as done, so tests that need one to run remove that row, seed data,
 * call the repair and read back the tables, the flag and the printed text. The repairs work inside
 * the caller's transaction, so their changes last only if the caller commits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/repairs.h"
#include "core/schema.h"
#include "qstring_printer.h"
#include "schema_test_layout.h"
#include "support/log_failure.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

using test::run_sql;

// Fields are QVariants so that a case can hold NULL, an integer, a real or a text, whose
// differences the rule must respect.
struct Expense {
  QVariant title;
  QVariant amount;
  QVariant note;
  QVariant date;
};

TEST(DuplicateExpenseRule, FindsTheTwoHourCopies) {
  const QVariant null;
  const QVariant t("كهرباء");
  const QVariant n("فاتورة");
  struct Case {
    const char* name;
    std::vector<Expense> rows;
    std::vector<qint64> copies;  // indexes into rows
  };
  // Rows with equal title, amount and note are taken in date order and measured against a
  // reference row. A whole number of two-hour steps after it makes a copy; any other distance
  // makes the row the new reference. With 10:00, 11:00 and 13:00, the second is one hour off and
  // becomes the reference, so the third is its copy. A copy does not become the reference: with
  // 10:00, 12:00 and 12:00 the last row is still measured from 10:00, because rows of the same
  // second are not copies of each other.
  const std::vector<Case> cases = {
      {"series of two-hour steps",
       {{t, 100.0, n, "2024-03-01 10:00:00"},
        {t, 100.0, n, "2024-03-01 12:00:00"},
        {t, 100.0, n, "2024-03-01 14:00:00"}},
       {1, 2}},
      {"a row off the step becomes the reference",
       {{t, 100.0, n, "2024-03-01 10:00:00"},
        {t, 100.0, n, "2024-03-01 11:00:00"},
        {t, 100.0, n, "2024-03-01 13:00:00"}},
       {2}},
      {"one second off",
       {{t, 100.0, n, "2024-03-01 10:00:00"}, {t, 100.0, n, "2024-03-01 12:00:01"}},
       {}},
      {"24 hours is twelve steps",
       {{t, 100.0, n, "2024-03-01 10:00:00"}, {t, 100.0, n, "2024-03-02 10:00:00"}},
       {1}},
      {"across a month end",
       {{t, 100.0, n, "2024-02-29 23:00:00"}, {t, 100.0, n, "2024-03-01 01:00:00"}},
       {1}},
      {"copies at the same moment are all copies",
       {{t, 100.0, n, "2024-03-01 10:00:00"},
        {t, 100.0, n, "2024-03-01 12:00:00"},
        {t, 100.0, n, "2024-03-01 12:00:00"}},
       {1, 2}},
      {"same second",
       {{t, 100.0, n, "2024-03-01 10:00:00"}, {t, 100.0, n, "2024-03-01 10:00:00"}},
       {}},
      {"read out of order",
       {{t, 100.0, n, "2024-03-01 14:00:00"},
        {t, 100.0, n, "2024-03-01 10:00:00"},
        {t, 100.0, n, "2024-03-01 12:00:00"}},
       {0, 2}},
      {"NULL note is not the empty note",
       {{t, 100.0, null, "2024-03-01 10:00:00"}, {t, 100.0, "", "2024-03-01 12:00:00"}},
       {}},
      {"NULL notes match",
       {{t, 100.0, null, "2024-03-01 10:00:00"}, {t, 100.0, null, "2024-03-01 12:00:00"}},
       {1}},
      {"100 equals 100.0",
       {{t, qint64(100), n, "2024-03-01 10:00:00"}, {t, 100.0, n, "2024-03-01 12:00:00"}},
       {1}},
      {"a number never equals a text",
       {{t, 100.0, n, "2024-03-01 10:00:00"}, {t, "100", n, "2024-03-01 12:00:00"}},
       {}},
      {"titles and notes compare exactly",
       {{t, 100.0, n, "2024-03-01 10:00:00"},
        {"كهرباء ", 100.0, n, "2024-03-01 12:00:00"},
        {t, 100.0, "Facture", "2024-03-01 14:00:00"},
        {t, 101.0, n, "2024-03-01 16:00:00"}},
       {}},
      {"malformed dates are skipped and keep the chain",
       {{t, 100.0, n, "2024-03-01 10:00:00"},
        {t, 100.0, n, "2024-03-01"},
        {t, 100.0, n, null},
        {t, 100.0, n, "2024-03-01T12:00:00"},
        {t, 100.0, n, "2024-03-01 12:00:00.5"},
        {t, 100.0, n, "2024-03-01 12:00:00x"},
        {t, 100.0, n, "2024-3-01 12:00:00"},
        {t, 100.0, n, "2024-02-30 12:00:00"},
        {t, 100.0, n, "2024-03-01 12:00:00"}},
       {8}},
  };
  for (const Case& c : cases) {
    std::vector<ExpenseRecord> records;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const Expense& e = c.rows[i];
      // Ids start at 100, so a result that held indexes instead of ids would not match: copies {1,
      // 2} expects ids 101 and 102.
      records.push_back({qint64(100 + i), e.title, e.amount, e.note, e.date});
    }
    std::vector<qint64> got = _find_duplicate_expense_ids(records);
    // The order of the returned ids is not part of the rule, and the expected lists are ascending.
    std::sort(got.begin(), got.end());
    std::vector<qint64> want;
    for (qint64 i : c.copies) want.push_back(100 + i);
    EXPECT_EQ(got, want) << c.name;
  }
}

// A database that has been through init_db, with the repairs' flags removed again.
void forget_repairs() {
  // The first init_db has already written these rows, and a repair that finds its row does
  // nothing, so without this the direct calls below would test nothing.
  run_sql(
      "DELETE FROM settings WHERE key IN ('duplicate_expenses_cleanup_done', "
      "'customer_debt_after_backfill_done', 'activity_log_service_keys_done')");
}

QVariant flag(const char* key) {
  // Reads through a connection of its own, so it sees committed changes only. The result is
  // invalid when the flag row is missing.
  auto conn = connect_db();
  return conn.scalar("SELECT value FROM settings WHERE key=?", {key});
}

// Runs one repair on a connection of its own, commits, and returns what it printed.
std::string run_repair(void (*repair)(db::Connection&)) {
  testing::internal::CaptureStdout();
  {
    // The block closes the connection before the output is collected. The commit also follows a
    // repair that failed, so anything such a repair left behind would be saved and seen by the
    // checks.
    auto conn = connect_db();
    repair(conn);
    conn.commit();
  }
  return testing::internal::GetCapturedStdout();
}

// In a fresh table these rows get ids 1 to 5. Row 1 at 08:00 is the reference, rows 2 to 4 lie
// one, two and three steps after it and are copies, and row 5 has another title. A cleanup removes
// 3 rows and keeps 1 and 5.
const char* const kSeries =
    "INSERT INTO expenses (title, amount, note, date) VALUES "
    "('كهرباء', 1500, 'فاتورة', '2024-03-01 08:00:00'),"
    "('كهرباء', 1500, 'فاتورة', '2024-03-01 10:00:00'),"
    "('كهرباء', 1500, 'فاتورة', '2024-03-01 12:00:00'),"
    "('كهرباء', 1500, 'فاتورة', '2024-03-01 14:00:00'),"
    "('ماء', 200, NULL, '2024-03-01 10:00:00');";

TEST(DuplicateExpenseCleanup, RemovesCopiesOnceAndLogsWhatItRemoved) {
  test::TempProgramDir dir;
  forget_repairs();
  run_sql(kSeries);
  EXPECT_EQ(run_repair(&_cleanup_duplicate_expenses_once),
            "[cleanup] Removed 3 duplicate expense rows (date-shift bug)\n");
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT group_concat(id, ',') FROM expenses").toString(), "1,5");
  EXPECT_EQ(flag("duplicate_expenses_cleanup_done").toString(), "1");
  const auto log = conn.execute(
      "SELECT user_name, action_type, entity_type, entity_name, details, is_synced FROM "
      "activity_log");
  // One log row covers the whole cleanup and lists each deleted expense by id, title, amount and
  // date.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text(0), "النظام#computer");
  EXPECT_EQ(log[0].text(1), "حذف");
  EXPECT_EQ(log[0].text(2), "مصروف");
  EXPECT_EQ(log[0].text(3), "كهرباء");
  EXPECT_EQ(log[0].text(4),
            "حذف 3 من المصروفات المكررة (خطأ إزاحة التاريخ): "
            "#2 كهرباء (1500.0) 2024-03-01 10:00:00، #3 كهرباء (1500.0) 2024-03-01 12:00:00، "
            "#4 كهرباء (1500.0) 2024-03-01 14:00:00");
  // 0 marks the log row as still waiting for upload.
  EXPECT_EQ(log[0].integer(5), 0);

  // Done for good: a new series is left alone, by the repair and by init_db.
  run_sql(kSeries);
  testing::internal::CaptureStdout();
  _cleanup_duplicate_expenses_once(conn);
  conn.commit();
  init_db();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The 2 rows kept by the first run plus the 5 added since.
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM expenses").toInt(), 7);
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM activity_log").toInt(), 1);
}

TEST(DuplicateExpenseCleanup, AnyFlagRowCountsAsDone) {
  // The row's presence counts, not its value: "0", an empty text and NULL all stop the cleanup.
  // The cast gives the null entry the same type as the literals, which the braced list needs.
  for (const char* value : {"1", "0", "", static_cast<const char*>(nullptr)}) {
    test::TempProgramDir dir;
    run_sql(kSeries);
    {
      auto conn = connect_db();
      // Here forget_repairs is not called, because this UPDATE needs the row that init_db wrote.
      conn.execute("UPDATE settings SET value=? WHERE key='duplicate_expenses_cleanup_done'",
                   {value ? QVariant(value) : QVariant()});
      _cleanup_duplicate_expenses_once(conn);
      conn.commit();
    }
    auto conn = connect_db();
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM expenses").toInt(), 5) << (value ? value : "NULL");
  }
}

TEST(DuplicateExpenseCleanup, NoCopiesStillMarksDoneSilently) {
  test::TempProgramDir dir;
  forget_repairs();
  run_sql("INSERT INTO expenses (title, amount, date) VALUES ('ماء', 200, '2024-03-01 10:00:00')");
  EXPECT_EQ(run_repair(&_cleanup_duplicate_expenses_once), "");
  // The flag is written even when nothing was deleted, so later starts skip the search.
  EXPECT_EQ(flag("duplicate_expenses_cleanup_done").toString(), "1");
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM activity_log").toInt(), 0);
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM expenses").toInt(), 1);
}

// A repair that fails is not marked done, so the next start tries again.
TEST(DuplicateExpenseCleanup, FailureLeavesNoFlagAndIsRetried) {
  test::TempProgramDir dir;
  forget_repairs();
  // Rebuilds the table without its note column, so that the repair's own query fails.
  run_sql(
      "DROP TABLE expenses;"
      "CREATE TABLE expenses (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, amount REAL, "
      "date TIMESTAMP)");
  // An error in the work itself is printed and not thrown, so a start can go on after it.
  EXPECT_EQ(run_repair(&_cleanup_duplicate_expenses_once),
            "Error in _cleanup_duplicate_expenses_once: no such column: note\n");
  EXPECT_FALSE(flag("duplicate_expenses_cleanup_done").isValid());

  // With the column back, the missing flag lets init_db run the cleanup again, this time with the
  // usual 3 deletions.
  run_sql("ALTER TABLE expenses ADD COLUMN note TEXT;");
  run_sql(kSeries);
  testing::internal::CaptureStdout();
  init_db();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[cleanup] Removed 3 duplicate expense rows (date-shift bug)\n");
  EXPECT_EQ(flag("duplicate_expenses_cleanup_done").toString(), "1");
}

// The deletions, the log row and the flag are one unit: when the flag cannot be written, the
// deletions are undone too and the error reaches the caller.
TEST(DuplicateExpenseCleanup, WorkAndFlagLandTogether) {
  test::TempProgramDir dir;
  forget_repairs();
  run_sql(kSeries);
  // Refuses only the flag's row; the deletions and the log row before it go through and have to be
  // taken back.
  run_sql(
      "CREATE TRIGGER refuse_flag BEFORE INSERT ON settings "
      "WHEN NEW.key = 'duplicate_expenses_cleanup_done' "
      "BEGIN SELECT RAISE(ABORT, 'flag refused'); END");
  {
    auto conn = connect_db();
    // The caller's own write comes first in the same transaction. Its survival shows that the
    // repair undoes its own changes and nothing before them.
    conn.execute("INSERT INTO settings (key, value) VALUES ('caller', 'kept')");
    // Unlike an error in the work, which is printed, a flag that cannot be written is thrown to
    // the caller.
    EXPECT_THROW(_cleanup_duplicate_expenses_once(conn), db::DbError);
    EXPECT_TRUE(conn.in_transaction()) << "the caller's transaction stays open";
    conn.commit();
  }
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM expenses").toInt(), 5);
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM activity_log").toInt(), 0);
  EXPECT_EQ(get_setting("caller"), "kept");
}

// The log row is part of the repair: refused, the deletions are undone and no flag is written.
TEST(DuplicateExpenseCleanup, ARefusedLogRowUndoesTheRepair) {
  for (const QString& kind : test::log_refusal_kinds()) {
    // A new directory for each kind, so that the refusal set up for one does not carry over to the
    // next.
    test::TempProgramDir dir;
    forget_repairs();
    run_sql(kSeries);
    test::refuse_activity_log(kind);
    testing::internal::CaptureStdout();
    {
      auto conn = connect_db();
      _cleanup_duplicate_expenses_once(conn);
      // A refusal that ended the caller's whole transaction is the caller's failure too.
      if (kind == "ROLLBACK") {
        // The refusal has already ended the transaction, so there is none left to commit.
        EXPECT_THROW(conn.commit(), db::DbError);
      } else {
        conn.commit();
      }
    }
    // A refused log row is handled like a failure of the work: printed, not thrown, whichever way
    // the refusal was raised.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error in _cleanup_duplicate_expenses_once: log refused\n")
        << kind.toStdString();
    auto conn = connect_db();
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM expenses").toInt(), 5) << kind.toStdString();
    EXPECT_FALSE(flag("duplicate_expenses_cleanup_done").isValid()) << kind.toStdString();
  }
}

TEST(DuplicateExpenseCleanup, NeverCommitsForTheCaller) {
  test::TempProgramDir dir;
  forget_repairs();
  run_sql(kSeries);
  testing::internal::CaptureStdout();
  {
    // Closing the connection drops what was not committed. All 5 rows and the missing flag
    // afterwards show that the repair left the commit to its caller.
    auto conn = connect_db();
    _cleanup_duplicate_expenses_once(conn);
  }  // closed without a commit
  testing::internal::GetCapturedStdout();
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM expenses").toInt(), 5);
  EXPECT_FALSE(flag("duplicate_expenses_cleanup_done").isValid());
}

TEST(DebtAfterBackfill, SetsOnlyEachCustomersLatestSale) {
  test::TempProgramDir dir;
  forget_repairs();
  run_sql(
      "INSERT INTO customers (name, debt) VALUES ('a', 1500), ('b', 700), ('c', NULL);"
      // a: three sales at 0; the greatest id is dated earliest.
      "INSERT INTO sales_transactions (id, customer_name, date, customer_debt_after, is_synced) "
      "VALUES (1, 'a', '2024-01-02 10:00:00', 0, 1), (2, 'a', '2024-01-03 10:00:00', 0, 1), "
      "(3, 'a', '2024-01-01 10:00:00', 0, 1);"
      // b: its latest sale already holds a value.
      "INSERT INTO sales_transactions (id, customer_name, customer_debt_after) VALUES "
      "(4, 'b', 0), (5, 'b', 300);"
      // c: debt NULL.
      "INSERT INTO sales_transactions (id, customer_name, customer_debt_after) VALUES (6, 'c', "
      "0);"
      // No such customer, no customer, NULL instead of 0, a case-different name.
      "INSERT INTO sales_transactions (id, customer_name, customer_debt_after) VALUES "
      "(7, 'ghost', 0), (8, NULL, 0), (9, 'A', 0);"
      "INSERT INTO customers (name, debt) VALUES ('d', 50);"
      "INSERT INTO sales_transactions (id, customer_name, customer_debt_after) VALUES "
      "(10, 'd', NULL);");
  {
    auto conn = connect_db();
    _backfill_customer_debt_after_once(conn);
    conn.commit();
  }
  auto conn = connect_db();
  const auto rows =
      conn.execute("SELECT customer_debt_after, is_synced FROM sales_transactions ORDER BY id");
  // Listed by sale id. The latest sale is the one with the greatest id, whatever its date, so sale
  // 3 takes the debt of 1500. Sale 5 already holds 300 and keeps it, and sale 4 is not filled in
  // its place. Sale 6 stays 0 because the customer's debt is NULL, sale 9 because "A" is not "a",
  // and sale 10 stays NULL because only a 0 is replaced.
  const QVariant want[] = {0.0, 0.0, 1500.0, 0.0, 300.0, 0.0, 0.0, 0.0, 0.0, QVariant()};
  // ASSERT, since the loop below indexes want by the row count.
  ASSERT_EQ(rows.size(), std::size(want));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][0], want[i]) << "sale " << i + 1;
  }
  EXPECT_EQ(rows[2].integer(1), 1) << "the backfill does not mark the sale for upload";
  EXPECT_EQ(flag("customer_debt_after_backfill_done").toString(), "1");

  // Once only.
  run_sql("UPDATE sales_transactions SET customer_debt_after=0 WHERE id=3");
  init_db();
  EXPECT_EQ(conn.scalar("SELECT customer_debt_after FROM sales_transactions WHERE id=3").toDouble(),
            0.0);
}

TEST(DebtAfterBackfill, FailureUndoesItsUpdatesAndLeavesNoFlag) {
  test::TempProgramDir dir;
  forget_repairs();
  // The sales start at 0, so the trigger lets the first update pass and refuses the second,
  // whichever customer comes first.
  run_sql(
      "INSERT INTO customers (name, debt) VALUES ('a', 10), ('b', 20);"
      "INSERT INTO sales_transactions (customer_name) VALUES ('a'), ('b');"
      // Whichever update comes second is refused.
      "CREATE TRIGGER second_update BEFORE UPDATE ON sales_transactions "
      "WHEN (SELECT COUNT(*) FROM sales_transactions WHERE customer_debt_after != 0) > 0 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_EQ(run_repair(&_backfill_customer_debt_after_once),
            "Error in _backfill_customer_debt_after_once: refused\n");
  auto conn = connect_db();
  // A sum of 10 or 20 would mean that the first update had outlived the failure.
  EXPECT_EQ(conn.scalar("SELECT SUM(customer_debt_after) FROM sales_transactions").toDouble(), 0.0);
  EXPECT_FALSE(flag("customer_debt_after_backfill_done").isValid());

  run_sql("DROP TRIGGER second_update");
  init_db();
  // Both sales are filled on the retry: 10 + 20.
  EXPECT_EQ(conn.scalar("SELECT SUM(customer_debt_after) FROM sales_transactions").toDouble(),
            30.0);
  EXPECT_EQ(flag("customer_debt_after_backfill_done").toString(), "1");
}

// Joins the keys in id order and writes NULL as "null", so one comparison covers every row and
// tells a missing key from an empty one.
QString activity_keys() {
  auto conn = connect_db();
  QStringList keys;
  for (const db::Row& row : conn.execute("SELECT service_key FROM activity_log ORDER BY id"))
    keys << (row.is_null(0) ? QString("null") : row.text(0));
  return keys.join(',');
}

// Rows kept from before the identity came take the one they would have had, once: a row pulled
// later without one (from a phone that sends none) is no row of this computer.
TEST(ActivityLogKeys, OlderRowsTakeTheirIdentityOnceWithTheFlag) {
  test::TempProgramDir dir;
  forget_repairs();
  run_sql(
      "INSERT OR REPLACE INTO settings (key, value) VALUES ('device_id', 'dev-1');"
      "INSERT INTO activity_log (id, user_name, is_synced) VALUES (4, 'a#computer', 1), "
      "(5, 'a#computer', 0);"
      "INSERT INTO activity_log (id, user_name, service_key) VALUES (6, 'b', "
      "'other:activity_log:9')");
  EXPECT_EQ(run_repair(&_key_activity_log_once), "");
  // A key is the device id, the table name and the row's id, so row 4 on dev-1 becomes
  // dev-1:activity_log:4. Row 5 gets one too although it is not synced, and row 6 keeps the key it
  // came with.
  EXPECT_EQ(activity_keys(), "dev-1:activity_log:4,dev-1:activity_log:5,other:activity_log:9");
  EXPECT_EQ(flag("activity_log_service_keys_done").toString(), "1");

  // The device id changes as well, so a second run would show: row 7 would get a dev-2 key instead
  // of staying null.
  run_sql(
      "INSERT INTO activity_log (id, user_name, is_synced) VALUES (7, 'ali#mobile', 1);"
      "UPDATE settings SET value = 'dev-2' WHERE key = 'device_id'");
  init_db();
  EXPECT_EQ(activity_keys(), "dev-1:activity_log:4,dev-1:activity_log:5,other:activity_log:9,null");
}

TEST(ActivityLogKeys, AFailureLeavesNoKeyNorFlagAndIsRetried) {
  test::TempProgramDir dir;
  forget_repairs();
  // The trigger refuses row 2 only, so a key already given to row 1 has to be undone with it.
  run_sql(
      "INSERT OR REPLACE INTO settings (key, value) VALUES ('device_id', 'dev-1');"
      "INSERT INTO activity_log (id, user_name) VALUES (1, 'a'), (2, 'b');"
      "CREATE TRIGGER refuse_key BEFORE UPDATE ON activity_log WHEN NEW.id = 2 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_EQ(run_repair(&_key_activity_log_once), "Error in _key_activity_log_once: refused\n");
  EXPECT_EQ(activity_keys(), "null,null");
  EXPECT_FALSE(flag("activity_log_service_keys_done").isValid());

  run_sql("DROP TRIGGER refuse_key");
  // With the trigger gone and no flag written, the next start gives both rows their keys.
  init_db();
  EXPECT_EQ(activity_keys(), "dev-1:activity_log:1,dev-1:activity_log:2");
  EXPECT_EQ(flag("activity_log_service_keys_done").toString(), "1");
}

}  // namespace
}  // namespace pos
