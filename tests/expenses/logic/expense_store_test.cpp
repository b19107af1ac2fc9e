// Expenses: what is refused, what is stored, the period statement, the exact total and the
// deletion that takes its log row and cloud tombstone with it.
#include "expenses/logic/expense_store.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/db.h"
#include "core/format.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"

namespace pos::expenses {
namespace {

// Passed by name to the functions that save and delete: they take a way to open a connection,
// while load_expenses takes an open one.
db::Connection conn() { return connect_db(); }

qint64 count(const QString& sql) { return conn().scalar(sql).toLongLong(); }

// Without a uuid the column is stored as NULL. No id is returned; the tests count on a fresh
// database numbering its rows from 1 in the order they are inserted.
void insert_expense(const QString& title, double amount, const QString& date,
                    const QVariant& uuid = QVariant()) {
  auto c = conn();
  c.execute("INSERT INTO expenses (title, amount, note, date, uuid) VALUES (?, ?, '', ?, ?)",
            {title, amount, date, uuid});
  c.commit();
}

struct AmountCase {
  // Without a refusal the amount must be stored as given in stored; with one, that field is not
  // read.
  const char* title;
  const char* amount;
  std::optional<ExpenseRefusal> refusal;
  double stored;
};

// Separators are refused, not interpreted: "12,5" does not become 12.5, nor "1,500" 1500. Blanks
// around a number and Arabic digits are accepted, so " ١٢٠٠ " gives 1200. An amount only has to be
// above zero: 0.004 is stored unrounded although it would be shown as 0.00.
TEST(SaveExpense, RefusesBlankAndInvalidAmountsAndStoresPlainNumbers) {
  const AmountCase cases[] = {
      {"Rent", "0", ExpenseRefusal::InvalidAmount, 0},
      {"Rent", "-5", ExpenseRefusal::InvalidAmount, 0},
      {"Rent", "12,5", ExpenseRefusal::InvalidAmount, 0},
      {"Rent", "1,500", ExpenseRefusal::InvalidAmount, 0},
      {"Rent", "12 DZD", ExpenseRefusal::InvalidAmount, 0},
      {"Rent", "inf", ExpenseRefusal::InvalidAmount, 0},
      {"Rent", "   ", ExpenseRefusal::FillRequired, 0},
      {"   ", "100", ExpenseRefusal::FillRequired, 0},
      {"Rent", "12.5", std::nullopt, 12.5},
      {"Rent", "1e3", std::nullopt, 1000.0},
      {"Rent", " ١٢٠٠ ", std::nullopt, 1200.0},
      {"Rent", "0.004", std::nullopt, 0.004},
  };
  for (const AmountCase& c : cases) {
    // A fresh program folder for each case, so that the counts start from zero and the query for
    // the amount finds a single row.
    test::TempProgramDir dir;
    const auto result =
        save_expense(conn, {QString::fromUtf8(c.title), QString::fromUtf8(c.amount), {}, {}});
    EXPECT_EQ(result.refusal, c.refusal) << c.title << " / " << c.amount;
    if (c.refusal) {
      EXPECT_FALSE(result.expense);
      EXPECT_EQ(count("SELECT COUNT(*) FROM expenses"), 0) << c.amount;
      EXPECT_EQ(count("SELECT COUNT(*) FROM activity_log"), 0) << c.amount;
    } else {
      ASSERT_TRUE(result.expense);
      EXPECT_EQ(conn().scalar("SELECT amount FROM expenses").toDouble(), c.stored) << c.amount;
    }
  }
}

TEST(SaveExpense, StoresTrimmedTextsAnEmptyNoteANewUuidAndItsLogRow) {
  test::TempProgramDir dir;
  const auto result = save_expense(conn, {"  Electricity ", "250", "   ", "Amina"});
  ASSERT_TRUE(result.expense);
  const auto row =
      conn().fetch_one("SELECT title, note, uuid, is_synced, date, id FROM expenses WHERE id = ?",
                       {result.expense->id});
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)[0].toString(), "Electricity");
  // A note of blanks is stored as an empty text, not as NULL, hence the two checks.
  EXPECT_FALSE((*row)[1].isNull());
  EXPECT_EQ((*row)[1].toString(), "");
  // A random (version 4) uuid in lower case without braces: the third group starts with 4 and the
  // fourth with 8, 9, a or b.
  EXPECT_TRUE(
      QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
          .match((*row)[2].toString())
          .hasMatch())
      << (*row)[2].toString().toStdString();
  // The caller gets the same uuid that was stored, and the row starts as not yet synced.
  EXPECT_EQ((*row)[2].toString(), result.expense->uuid);
  EXPECT_EQ((*row)[3].toInt(), 0);
  EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$)")
                  .match((*row)[4].toString())
                  .hasMatch());
  const auto log = conn().fetch_one(
      "SELECT user_name, action_type, entity_type, entity_name, details FROM activity_log");
  ASSERT_TRUE(log);
  // The log adds "#computer" to the name of the user who saved.
  EXPECT_EQ((*log)[0].toString(), "Amina#computer");
  EXPECT_EQ((*log)[1].toString(), "إضافة");
  EXPECT_EQ((*log)[2].toString(), "مصروف");
  EXPECT_EQ((*log)[3].toString(), "Electricity");
  EXPECT_EQ((*log)[4].toString(), "إضافة مصروف جديد: Electricity (القيمة: دج 250.00)");
  EXPECT_NE(new_uuid(), new_uuid());
}

// The sentence itself stays Arabic in both languages; only the currency follows the interface. In
// Arabic a save puts it before the amount and a deletion after it, while in English both put DZD
// after. The deletion takes its amount as ready text, the save as a number.
TEST(SaveExpense, LogSentencesFollowTheInterfaceLanguagesCurrencyOrder) {
  test::TempProgramDir dir;
  EXPECT_EQ(save_log_details("Rent", 1500), "إضافة مصروف جديد: Rent (القيمة: دج 1,500.00)");
  EXPECT_EQ(delete_log_details("Rent", "1,500.00"), "حذف مصروف: Rent (القيمة: 1,500.00 دج)");
  test::LanguageGuard en("en");
  EXPECT_EQ(save_log_details("Rent", 1500), "إضافة مصروف جديد: Rent (القيمة: 1,500.00 DZD)");
  EXPECT_EQ(delete_log_details("Rent", "1,500.00"), "حذف مصروف: Rent (القيمة: 1,500.00 DZD)");
}

TEST(SaveExpense, AFailedLogRowFailsTheSaveAndStoresNothing) {
  test::TempProgramDir dir;
  {
    auto c = conn();
    // The trigger makes the insert of the log row fail. The expense must then be absent as well,
    // which holds only if both are written in one transaction.
    c.execute(
        "CREATE TRIGGER no_log BEFORE INSERT ON activity_log "
        "BEGIN SELECT RAISE(ABORT, 'log refused'); END");
    c.commit();
  }
  EXPECT_THROW(save_expense(conn, {"Rent", "100", "", ""}), db::DbError);
  EXPECT_EQ(count("SELECT COUNT(*) FROM expenses"), 0);
  // Inserted directly, without a log row, so the trigger does not stop it. It gets id 1, the id
  // deleted next, because the refused save left no row.
  insert_expense("Kept", 5, "2024-05-03 10:00:00", "u-2");
  EXPECT_THROW(delete_expenses(conn, {{1, "Kept", "5.00"}}, ""), db::DbError);
  EXPECT_EQ(count("SELECT COUNT(*) FROM expenses"), 1);
  // The tombstone is undone together with the deletion.
  EXPECT_EQ(count("SELECT COUNT(*) FROM deleted_records"), 0);
}

TEST(ExpensesQuery, BoundsMakeTheStatementAndItsParameters) {
  // A bound that is absent and one that is an empty text both mean no limit, so the first two
  // cases give the same statement. The parameters follow the order of the question marks: the
  // start, then the end.
  const struct {
    DateRange range;
    const char* sql;
    db::Params params;
  } cases[] = {
      {{}, "SELECT title, amount, note, date, id FROM expenses ORDER BY date DESC", {}},
      {{QString(), QString()},
       "SELECT title, amount, note, date, id FROM expenses ORDER BY date DESC",
       {}},
      {{"2024-05-01", std::nullopt},
       "SELECT title, amount, note, date, id FROM expenses WHERE DATE(date) >= ? ORDER BY date "
       "DESC",
       {"2024-05-01"}},
      {{std::nullopt, "2024-05-31"},
       "SELECT title, amount, note, date, id FROM expenses WHERE DATE(date) <= ? ORDER BY date "
       "DESC",
       {"2024-05-31"}},
      {{"2024-05-01", "2024-05-31"},
       "SELECT title, amount, note, date, id FROM expenses WHERE DATE(date) >= ? AND DATE(date) "
       "<= ? ORDER BY date DESC",
       {"2024-05-01", "2024-05-31"}},
  };
  for (const auto& c : cases) {
    const ExpenseQuery q = expenses_query(c.range);
    EXPECT_EQ(q.sql, c.sql);
    EXPECT_EQ(q.params, c.params) << c.sql;
  }
}

TEST(LoadExpenses, ListsThePeriodNewestFirstWithTheExactTotal) {
  test::TempProgramDir dir;
  // The four dates sit on the edges of May: a and b are its first and last second, c is one second
  // after it and d one second before it. Both bounds are whole days and belong to the period.
  insert_expense("a", 0.004, "2024-05-01 00:00:00");
  insert_expense("b", 0.004, "2024-05-31 23:59:59");
  insert_expense("c", 10, "2024-06-01 00:00:00");
  insert_expense("d", 10, "2024-04-30 23:59:59");
  auto c = conn();
  const ExpenseList may = load_expenses(c, {"2024-05-01", "2024-05-31"});
  ASSERT_EQ(may.rows.size(), 2u);
  EXPECT_EQ(may.rows[0].title, "b");
  EXPECT_EQ(may.rows[1].title, "a");
  EXPECT_EQ(format_amount(may.rows[0].amount), "0.00");
  // The total adds the stored amounts, not the shown ones: 0.004 + 0.004 = 0.008, which reads 0.01
  // although each row reads 0.00.
  EXPECT_EQ(format_amount(may.total), "0.01");
  EXPECT_EQ(load_expenses(c, {}).rows.size(), 4u);
  // A period that ends before it starts is no error; it gives an empty list and a total of zero.
  const ExpenseList backwards = load_expenses(c, {"2024-06-01", "2024-05-01"});
  EXPECT_TRUE(backwards.rows.empty());
  EXPECT_EQ(backwards.total, 0);
}

// A week starts on Monday and a range ends on the day of the press, not at the end of the week or
// month. On Sunday 9 June the week goes back to the 3rd, and on 1 January 2025 it reaches into the
// year before, to 30 December.
TEST(QuickFilter, RangesFromTheDayTheChipIsPressed) {
  const struct {
    QuickFilter filter;
    QDate today;
    DateRange expected;
  } cases[] = {
      {QuickFilter::Today, QDate(2024, 6, 12), {"2024-06-12", "2024-06-12"}},
      {QuickFilter::Week, QDate(2024, 6, 10), {"2024-06-10", "2024-06-10"}},  // a Monday
      {QuickFilter::Week, QDate(2024, 6, 9), {"2024-06-03", "2024-06-09"}},   // a Sunday
      {QuickFilter::Week, QDate(2025, 1, 1), {"2024-12-30", "2025-01-01"}},
      {QuickFilter::Month, QDate(2024, 6, 1), {"2024-06-01", "2024-06-01"}},
      {QuickFilter::Month, QDate(2024, 2, 29), {"2024-02-01", "2024-02-29"}},
      {QuickFilter::All, QDate(2024, 6, 12), {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(quick_filter_range(c.filter, c.today), c.expected)
        << c.today.toString().toStdString();
}

TEST(DeleteExpenses, RemovesRowsWithTheirLogRowsAndTombstones) {
  test::TempProgramDir dir;
  insert_expense("Rent", 1500, "2024-05-01 10:00:00", "3f1c0c1e-0000-4000-8000-000000000001");
  insert_expense("Old", 20, "2024-05-02 10:00:00");  // saved before expenses had a uuid
  insert_expense("Kept", 5, "2024-05-03 10:00:00");
  // The rows are named by id, with the title and amount text that go into the log.
  delete_expenses(conn, {{1, "Rent", "1,500.00"}, {2, "Old", "20.00"}}, "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM expenses"), 1);
  EXPECT_EQ(conn().scalar("SELECT title FROM expenses").toString(), "Kept");
  const auto tombstones = conn().execute("SELECT table_name, remote_id FROM deleted_records");
  // Only Rent has a uuid, so only Rent leaves a tombstone; Old is deleted without one.
  ASSERT_EQ(tombstones.size(), 1u);
  EXPECT_EQ(tombstones[0].text(0), "expenses");
  EXPECT_EQ(tombstones[0].text(1), "3f1c0c1e-0000-4000-8000-000000000001");
  const auto logs = conn().execute(
      "SELECT user_name, action_type, entity_type, entity_name, details FROM activity_log "
      "ORDER BY id");
  ASSERT_EQ(logs.size(), 2u);
  // With no user name given, the log falls back to the Arabic word for employee.
  EXPECT_EQ(logs[0].text(0), "موظف#computer");
  EXPECT_EQ(logs[0].text(1), "حذف");
  EXPECT_EQ(logs[0].text(3), "Rent");
  EXPECT_EQ(logs[0].text(4), "حذف مصروف: Rent (القيمة: 1,500.00 دج)");
}

// A deletion is all or nothing. Row 1 exists and could be deleted, but row 99 does not, so row 1
// stays, with no tombstone and no log row.
TEST(DeleteExpenses, AGoneRowOrAFailureKeepsEverySelectedExpense) {
  test::TempProgramDir dir;
  insert_expense("Rent", 100, "2024-05-01 10:00:00", "u-1");
  EXPECT_THROW(delete_expenses(conn, {{1, "Rent", "100.00"}, {99, "Gone", "1.00"}}, "x"),
               ExpenseGone);
  EXPECT_EQ(count("SELECT COUNT(*) FROM expenses"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM deleted_records"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM activity_log"), 0);
  {
    auto c = conn();
    // Here the tombstone is refused, after the case of a missing row. The row has a uuid, so
    // deleting it needs a tombstone, and the failure must bring the expense back.
    c.execute(
        "CREATE TRIGGER no_tombstone BEFORE INSERT ON deleted_records "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    c.commit();
  }
  EXPECT_THROW(delete_expenses(conn, {{1, "Rent", "100.00"}}, "x"), db::DbError);
  EXPECT_EQ(count("SELECT COUNT(*) FROM expenses"), 1);
}

}  // namespace
}  // namespace pos::expenses
