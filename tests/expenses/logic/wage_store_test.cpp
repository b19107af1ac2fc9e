// Salaried staff: this month's paid share, adding and editing with their refusals, dues and
// payments (each with its log row and, for a payment, its expense) and removal.
#include "expenses/logic/wage_store.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "core/translator.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"

namespace pos::expenses {
namespace {

// Given by name to the functions that write, which open their own connection; the loading
// functions take one that is already open.
db::Connection conn() { return connect_db(); }
qint64 count(const QString& sql) { return conn().scalar(sql).toLongLong(); }

// The salary is a QVariant so that a test can store NULL. Without a date the column is left out of
// the insert and the table's default fills it in.
qint64 employee(const QString& name, const QVariant& salary, const QString& created = {}) {
  auto c = conn();
  if (created.isEmpty())
    c.execute("INSERT INTO wage_employees (name, monthly_salary) VALUES (?, ?)", {name, salary});
  else
    c.execute("INSERT INTO wage_employees (name, monthly_salary, created_at) VALUES (?, ?, ?)",
              {name, salary, created});
  // Must be read from the connection that did the insert: SQLite keeps the last row id for each
  // connection separately.
  const qint64 id = c.last_insert_rowid();
  c.commit();
  return id;
}

// A transaction dated relative to the first second of this month.
void transaction(qint64 id, const char* type, double amount, const char* when) {
  auto c = conn();
  // The date is an SQL expression and so is put into the statement's text; bound as a parameter,
  // it would be stored as the words of the expression. Pass only constants such as the two below.
  c.execute(QStringLiteral("INSERT INTO wage_transactions (employee_id, type, amount, date) "
                           "VALUES (?, ?, ?, %1)")
                .arg(QString::fromLatin1(when)),
            {id, QString::fromLatin1(type), amount});
  c.commit();
}

// Midnight on the 1st in local time, the earliest moment that counts as this month.
constexpr const char* kThisMonth = "strftime('%Y-%m-01 00:00:00', 'now', 'localtime')";
// One second before that, the latest moment that belongs to last month.
constexpr const char* kLastMonth =
    "datetime(strftime('%Y-%m-01 00:00:00', 'now', 'localtime'), '-1 second')";

// What remains is the salary minus this month's payments, so 1000 with 1500 paid leaves -500 and
// 150%. The tag for fully paid goes by the exact share: 996 of 1000 is 99.6%, which reads 100% but
// is not tagged. A salary of zero or NULL gives 0% instead of a division by zero, and dues do not
// count as paid.
TEST(WageList, RemainingAndShareCountOnlyThisMonthsPayments) {
  test::TempProgramDir dir;
  const struct {
    const char* name;
    QVariant salary;
    std::vector<std::pair<const char*, double>> payments;  // type, amount (this month)
    double remaining;
    const char* percent;
    bool tagged;
  } cases[] = {
      {"a996", 1000.0, {{"payment", 996}}, 4, "100%", false},
      {"b1000", 1000.0, {{"payment", 600}, {"payment", 400}}, 0, "100%", true},
      {"c1500", 1000.0, {{"payment", 1500}}, -500, "150%", true},
      {"d_zero_salary", 0.0, {{"payment", 50}}, -50, "0%", false},
      {"e_null_salary", QVariant(), {}, 0, "0%", false},
      {"f_dues", 1000.0, {{"due", 1000}}, 1000, "0%", false},
      {"g_half", 1000.0, {{"payment", 5}}, 995, "0%", false},  // 0.5% rounds to even
  };
  for (const auto& c : cases) {
    // The names start with a to g because the list is sorted by name, which lets row i be compared
    // with case i below.
    const qint64 id = employee(c.name, c.salary);
    for (const auto& [type, amount] : c.payments) transaction(id, type, amount, kThisMonth);
    // Were it counted, the first employee would have -296 remaining instead of 4.
    transaction(id, "payment", 300, kLastMonth);  // before the 1st: never counts
  }
  auto connection = conn();
  const auto rows = load_wage_employees(connection, {});
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].name, cases[i].name);
    EXPECT_DOUBLE_EQ(rows[i].remaining, cases[i].remaining) << cases[i].name;
    EXPECT_EQ(percent_text(rows[i].percent), cases[i].percent) << cases[i].name;
    EXPECT_EQ(rows[i].full_paid, cases[i].tagged) << cases[i].name;
  }
}

TEST(WageList, SearchTrimsAndTheAllTextSearchesNothing) {
  test::TempProgramDir dir;
  employee("Ali", 1);
  employee("Khalil", 1);
  employee("Omar", 1, "2020-01-02 10:00:00");
  // Alia would match the search for "ali" too; made inactive, she must be missing from each list
  // below.
  const qint64 gone = employee("Alia", 1);
  {
    auto c = conn();
    c.execute("UPDATE wage_employees SET is_active=0 WHERE id=?", {gone});
    c.commit();
  }
  auto c = conn();
  const auto names = [&](const WageListFilter& f) {
    QStringList out;
    for (const auto& r : load_wage_employees(c, f)) out << r.name;
    return out;
  };
  // The text is trimmed and then found anywhere in the name, in either case, so "ali" also finds
  // Khalil. A text of blanks alone sets no condition.
  EXPECT_EQ(names({{}, "  ali "}), (QStringList{"Ali", "Khalil"}));
  EXPECT_EQ(names({{}, " "}), (QStringList{"Ali", "Khalil", "Omar"}));
  // The "all" choice is the search page's to tell: here its text is a name search like another.
  for (const char* lang : {"ar", "en"}) {
    test::LanguageGuard guard(lang);
    EXPECT_TRUE(names({{}, _("all")}).isEmpty()) << lang;
  }
  // Only Omar was given a creation date; the others carry the default. The same day as start and
  // end covers that whole day.
  EXPECT_EQ(names({{"2020-01-02", "2020-01-02"}, ""}), (QStringList{"Omar"}));
  EXPECT_EQ(active_wage_employee_names(c), (QStringList{"Ali", "Khalil", "Omar"}));
  // The parameters must stand in the order of the conditions: start, end, then the name between
  // percent signs.
  const WageQuery q = wage_employees_query({{"2020-01-01", "2020-12-31"}, "x"});
  EXPECT_TRUE(
      q.sql.endsWith(" AND DATE(e.created_at) >= ? AND DATE(e.created_at) <= ? AND "
                     "e.name LIKE ? ORDER BY e.name"));
  EXPECT_EQ(q.params, (db::Params{"2020-01-01", "2020-12-31", "%x%"}));
}

// The salary follows looser rules than a payment: left empty it is stored as 0, and a negative one
// is accepted. Text that is no plain number is refused, "1,500" included.
TEST(AddWageEmployee, DefaultsRefusalsAndTheLogRow) {
  const struct {
    const char* name;
    const char* salary;
    std::optional<WageRefusal> refusal;
    double stored;
  } cases[] = {
      {"   ", "100", WageRefusal::NameRequired, 0},
      {"Ali", "abc", WageRefusal::InvalidSalary, 0},
      {"Ali", "1,500", WageRefusal::InvalidSalary, 0},
      {"Ali", "", std::nullopt, 0},
      {"Ali", " 1500 ", std::nullopt, 1500},
      {"Ali", "-200", std::nullopt, -200},
      {"Ali", "١٢٠٠", std::nullopt, 1200},
  };
  for (const auto& c : cases) {
    // Each case starts with an empty database, so that the count after a refusal and the single
    // log row are its own.
    test::TempProgramDir dir;
    const auto result = add_wage_employee(conn, {c.name, "", "", c.salary, "", "Amina"});
    EXPECT_EQ(result.refusal, c.refusal) << c.name << "/" << c.salary;
    if (c.refusal) {
      EXPECT_EQ(count("SELECT COUNT(*) FROM wage_employees"), 0);
      continue;
    }
    const auto row = conn().fetch_one(
        "SELECT monthly_salary, phone, email, notes, balance, is_active, remote_id, is_synced "
        "FROM wage_employees WHERE id=?",
        {result.id});
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[0].toDouble(), c.stored) << c.salary;
    // Phone, email and notes left empty are stored as empty texts, not as NULL.
    for (int i : {1, 2, 3}) {
      EXPECT_FALSE((*row)[i].isNull());
      EXPECT_EQ((*row)[i].toString(), "");
    }
    EXPECT_EQ((*row)[4].toDouble(), 0);
    EXPECT_EQ((*row)[5].toInt(), 1);
    // A new employee has no cloud id yet and is marked as not synced.
    EXPECT_TRUE((*row)[6].isNull());
    EXPECT_EQ((*row)[7].toInt(), 0);
    EXPECT_EQ(conn().scalar("SELECT details FROM activity_log").toString(), "إضافة موظف جديد: Ali");
  }
}

TEST(UpdateWageEmployee, WritesTheFieldsOrRefusesAndAGoneRowIsAnError) {
  test::TempProgramDir dir;
  const qint64 id = employee("Ali", 1000.0);
  {
    auto c = conn();
    // Both values differ from those of a new row, so the test can see that an edit clears the sync
    // mark and leaves the balance alone.
    c.execute("UPDATE wage_employees SET is_synced=1, balance=70 WHERE id=?", {id});
    c.commit();
  }
  EXPECT_EQ(update_wage_employee(conn, id, {"  ", "", "", "5", "", ""}), WageRefusal::NameRequired);
  EXPECT_EQ(update_wage_employee(conn, id, {"Ali", "", "", "1,500", "", ""}),
            WageRefusal::InvalidSalary);
  // A refused edit must not touch the row, or it would count as changed.
  EXPECT_EQ(conn().scalar("SELECT is_synced FROM wage_employees").toInt(), 1);
  // Name and phone are trimmed. The salary left empty replaces the earlier 1000 by 0; it does not
  // mean "unchanged".
  EXPECT_EQ(update_wage_employee(conn, id, {" Ali B ", " 0555 ", "", "", "", ""}), std::nullopt);
  const auto e = [&] {
    auto c = conn();
    return load_wage_employee(c, id);
  }();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->name, "Ali B");
  EXPECT_EQ(e->phone, "0555");
  EXPECT_EQ(e->monthly_salary, 0);
  EXPECT_EQ(e->balance, 70);
  EXPECT_EQ(conn().scalar("SELECT is_synced FROM wage_employees").toInt(), 0);
  // An id without a row throws, unlike the refusals, which are returned for the form to show.
  EXPECT_THROW(update_wage_employee(conn, 999, {"X", "", "", "1", "", ""}), WageEmployeeGone);
}

// The due raises the balance by 100 and the payment lowers it by 40, which leaves 60.
TEST(WageTransactions, ADueThenAPaymentMoveTheBalanceAndBookTheExpense) {
  test::TempProgramDir dir;
  test::LanguageGuard en("en");
  const qint64 id = employee("Ali", 1000.0);
  EXPECT_FALSE(
      record_wage_transaction(conn, {id, WageTransactionType::Due, "100", "", " Ali ", "Amina"})
          .refusal);
  const auto paid =
      record_wage_transaction(conn, {id, WageTransactionType::Payment, " 40 ", "June", "Ali", ""});
  EXPECT_FALSE(paid.refusal);
  EXPECT_EQ(conn().scalar("SELECT balance FROM wage_employees").toDouble(), 60);
  EXPECT_EQ(count("SELECT COUNT(*) FROM wage_transactions"), 2);
  const auto expense = conn().fetch_one("SELECT title, amount, note, uuid FROM expenses");
  ASSERT_TRUE(expense);
  // The title of the expense is written in the interface language at the time of the payment,
  // hence the English guard above.
  EXPECT_EQ((*expense)[0].toString(), "Payment (Ali)");
  EXPECT_EQ((*expense)[1].toDouble(), 40);
  EXPECT_EQ((*expense)[2].toString(), "June");
  // The caller is told the uuid of the expense the payment has booked.
  EXPECT_EQ((*expense)[3].toString(), paid.expense_uuid);
  const auto logs = conn().execute(
      "SELECT action_type, entity_type, entity_name, details FROM activity_log "
      "ORDER BY id");
  ASSERT_EQ(logs.size(), 2u);
  // The action names and the sentence in the log stay Arabic although the interface is English;
  // only the currency changes.
  EXPECT_EQ(logs[0].text(0), "إضافة استحقاق");
  EXPECT_EQ(logs[1].text(0), "تسجيل دفعة");
  EXPECT_EQ(logs[1].text(1), "موظف");
  EXPECT_EQ(logs[1].text(3), "تسجيل دفعة بقيمة 40.00 DZD للموظف Ali");
}

TEST(WageTransactions, RefusedAmountsAndFailuresWriteNothing) {
  test::TempProgramDir dir;
  const qint64 id = employee("Ali", 1000.0);
  // An empty amount is an invalid one here, whereas the expenses form reports it as a missing
  // field.
  for (const char* amount : {"1,500", "0", "-5", "abc", "", "inf"}) {
    const auto r =
        record_wage_transaction(conn, {id, WageTransactionType::Payment, amount, "", "Ali", ""});
    EXPECT_EQ(r.refusal, WageRefusal::InvalidAmount) << amount;
  }
  EXPECT_THROW(
      record_wage_transaction(conn, {999, WageTransactionType::Payment, "5", "", "Gone", ""}),
      WageEmployeeGone);
  {
    auto c = conn();
    // Makes the payment fail at its expense. The transaction, the log row and the change of the
    // balance must all be undone with it, as the three counts below show.
    c.execute(
        "CREATE TRIGGER no_expense BEFORE INSERT ON expenses "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    c.commit();
  }
  EXPECT_THROW(
      record_wage_transaction(conn, {id, WageTransactionType::Payment, "5", "", "Ali", ""}),
      db::DbError);
  EXPECT_EQ(count("SELECT COUNT(*) FROM wage_transactions"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM activity_log"), 0);
  EXPECT_EQ(conn().scalar("SELECT balance FROM wage_employees").toDouble(), 0);
}

TEST(WageHistory, NewestFirstAndMonthlySharesAgainstTheCurrentSalary) {
  test::TempProgramDir dir;
  const qint64 id = employee("Ali", 1000.0);
  auto c = conn();
  // The rows hold one of each kind: a due alone in January, a payment just short of the salary in
  // February, and in March a full payment beside a type the program does not know.
  c.execute(
      "INSERT INTO wage_transactions (employee_id, type, amount, note, date) VALUES "
      "(?, 'due', 1000, '', '2024-01-01 09:00:00'), (?, 'payment', 996, NULL, '2024-02-03 "
      "09:00:00'), (?, 'payment', 1000, ' ', '2024-03-03 09:00:00'), (?, 'bonus', 7, 'x', "
      "'2024-03-04 09:00:00')",
      {id, id, id, id});
  c.commit();
  const auto history = wage_history(c, id);
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(history[0].date, "2024-03-04 09:00:00");
  EXPECT_FALSE(history[0].due);  // an unknown type reads as a payment
  // A note of blanks comes back as it was stored, untrimmed.
  EXPECT_EQ(history[1].note, " ");
  EXPECT_TRUE(history[3].due);
  const auto months = monthly_percentages(c, id);
  // One entry for each month that has any transaction, newest first. January is listed although
  // nothing was paid in it.
  ASSERT_EQ(months.size(), 3u);
  EXPECT_EQ(months[0].month, "2024-03");
  // The bonus of 7 is left out of the share: 1007 of 1000 would read 101%.
  EXPECT_EQ(percent_text(months[0].percent), "100%");
  EXPECT_TRUE(months[0].full_paid);
  EXPECT_EQ(percent_text(months[1].percent), "100%");  // 99.6
  EXPECT_FALSE(months[1].full_paid);
  EXPECT_EQ(percent_text(months[2].percent), "0%");  // dues only
}

// Removal returns the cloud id for the caller to delete remotely, or an empty text when there is
// none; only the first case leaves a tombstone.
TEST(RemoveWageEmployee, MarksInactiveWithATombstoneOnlyWhenTheCloudKnowsIt) {
  test::TempProgramDir dir;
  const qint64 local = employee("Local", 1.0);
  const qint64 known = employee("Known", 1.0);
  {
    auto c = conn();
    c.execute("UPDATE wage_employees SET remote_id='r-7' WHERE id=?", {known});
    c.commit();
  }
  transaction(known, "payment", 5, kThisMonth);
  EXPECT_EQ(remove_wage_employee(conn, local), "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM deleted_records"), 0);
  EXPECT_EQ(remove_wage_employee(conn, known), "r-7");
  // The rows stay in the table and are only marked inactive, so the payment made earlier is kept
  // as well.
  EXPECT_EQ(count("SELECT COUNT(*) FROM wage_employees WHERE is_active=0"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM wage_transactions"), 1);
  const auto t = conn().fetch_one("SELECT table_name, remote_id FROM deleted_records");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text(0), "wage_employees");
  EXPECT_EQ(t->text(1), "r-7");
  // An id that never existed throws, as it does for an edit or a payment.
  EXPECT_THROW(remove_wage_employee(conn, 999), WageEmployeeGone);
}

}  // namespace
}  // namespace pos::expenses
