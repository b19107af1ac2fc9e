/*
 * Keeps the staff paid by the month: their list with what is left of this month's salary, their
 * details, and the dues and payments that move the stored balance. Reads use the caller's
 * connection; each write opens its own and commits at its end, so an exception before that leaves
 * the tables as they were. Input is checked before the connection is opened and a refusal comes
 * back as a value, while a vanished employee is thrown as WageEmployeeGone. Percentages are worked
 * out from the transactions when they are read, but the balance is a stored column that
 * record_wage_transaction adjusts in step with each transaction row.
 */
#include "expenses/logic/wage_store.h"

#include "core/activity_log.h"
#include "core/device_id.h"
#include "core/format.h"
#include "core/text.h"
#include "core/tombstone.h"
#include "core/translator.h"

namespace pos::expenses {

namespace {

QString user_or_default(const QString& name) {
  return name.isEmpty() ? QString::fromUtf8(kDefaultUserName) : name;
}

bool set(const std::optional<QString>& bound) { return bound && !bound->isEmpty(); }

// Paid 1500 against a salary of 3000 gives 50. A salary of zero gives 0 instead of a division by
// zero, so such an employee does not show as fully paid.
double share(double paid, double salary) { return salary > 0 ? paid / salary * 100 : 0; }

const char* action_word(WageTransactionType type) {
  return type == WageTransactionType::Due ? "إضافة استحقاق" : "تسجيل دفعة";
}

}  // namespace

WageQuery wage_employees_query(const WageListFilter& filter) {
  WageQuery q;
  // The subquery sums the payments since the first of the current local month; dues are left out.
  // A salary of 3000 with payments of 1000 and 500 leaves 1500. SUM over no rows is NULL, which
  // would make the whole difference NULL, so COALESCE turns it into 0 and an unpaid employee shows
  // the full salary.
  q.sql = QStringLiteral(
      "SELECT e.id, e.name, e.phone, e.monthly_salary, e.balance, "
      "e.monthly_salary - COALESCE((SELECT SUM(t.amount) FROM wage_transactions t "
      "WHERE t.employee_id = e.id AND t.type = 'payment' "
      "AND t.date >= strftime('%Y-%m-01 00:00:00', 'now', 'localtime')), 0) AS remaining_salary "
      "FROM wage_employees e WHERE e.is_active=1");
  if (set(filter.created.from)) {
    q.sql += QStringLiteral(" AND DATE(e.created_at) >= ?");
    q.params << *filter.created.from;
  }
  if (set(filter.created.to)) {
    q.sql += QStringLiteral(" AND DATE(e.created_at) <= ?");
    q.params << *filter.created.to;
  }
  // The text is trimmed before the test, so a search of blanks adds no condition. Otherwise the
  // percent signs on both sides let it match anywhere in the name.
  const QString search = filter.search.trimmed();
  if (!search.isEmpty()) {
    q.sql += QStringLiteral(" AND e.name LIKE ?");
    q.params << QStringLiteral("%") + search + QStringLiteral("%");
  }
  q.sql += QStringLiteral(" ORDER BY e.name");
  return q;
}

std::vector<WageListRow> load_wage_employees(db::Connection& conn, const WageListFilter& filter) {
  const WageQuery q = wage_employees_query(filter);
  std::vector<WageListRow> rows;
  for (const db::Row& r : conn.execute(q.sql, q.params)) {
    WageListRow row;
    row.id = r.integer(0);
    row.name = r.text(1);
    row.phone = r.text(2);
    row.salary = r.real(3);
    row.balance = r.real(4);
    row.remaining = r.real(5);
    // The query returns what is left, so the paid part is found by subtracting again: 3000 - 1500
    // = 1500, or 50 percent. Payments above the salary make the remainder negative and the share
    // larger than 100, which still counts as fully paid.
    row.percent = share(row.salary - row.remaining, row.salary);
    row.full_paid = row.percent >= 100;
    rows.push_back(std::move(row));
  }
  return rows;
}

QStringList active_wage_employee_names(db::Connection& conn) {
  QStringList names;
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT name FROM wage_employees WHERE is_active=1 ORDER BY name")))
    names << r.text(0);
  return names;
}

QString percent_text(double percent) { return format_fixed(percent, 0) + QStringLiteral("%"); }

std::optional<double> parse_salary(const QString& text) {
  // Handled before parsing so that an empty field means a salary of 0, while nullopt stays
  // reserved for text that is not a number.
  if (text.trimmed().isEmpty()) return 0.0;
  return parse_amount(text);
}

AddWageEmployeeResult add_wage_employee(const ConnectionFactory& connect,
                                        const WageEmployeeInput& input) {
  const QString name = input.name.trimmed();
  if (name.isEmpty()) return {WageRefusal::NameRequired, 0};
  const auto salary = parse_salary(input.salary_text);
  if (!salary) return {WageRefusal::InvalidSalary, 0};
  auto conn = connect();
  db::WriteTransaction tx(conn);
  conn.execute(
      QStringLiteral("INSERT INTO wage_employees (name, phone, email, monthly_salary, "
                     "notes) VALUES (?, ?, ?, ?, ?)"),
      {name, input.phone.trimmed(), input.email.trimmed(), *salary, input.notes.trimmed()});
  // Taken straight after the insert, because the log row written below would change the last row
  // id. The service key is stamped on this same id inside the transaction.
  const qint64 id = conn.last_insert_rowid();
  stamp_service_key(conn, ServiceTable::WageEmployees, id);
  log_activity(user_or_default(input.user_name), QStringLiteral("إضافة"), QStringLiteral("موظف"),
               name, QStringLiteral("إضافة موظف جديد: ") + name, &conn);
  tx.commit();
  return {std::nullopt, id};
}

// Looks up by id without testing is_active, so a removed employee still loads here although the
// list leaves it out; the active field tells the two apart.
std::optional<WageEmployee> load_wage_employee(db::Connection& conn, qint64 id) {
  const auto r =
      conn.fetch_one(QStringLiteral("SELECT name, phone, monthly_salary, balance, notes, "
                                    "email, is_active, remote_id FROM wage_employees "
                                    "WHERE id=?"),
                     {id});
  if (!r) return std::nullopt;
  WageEmployee e;
  e.id = id;
  e.name = r->text(0);
  e.phone = r->text(1);
  e.monthly_salary = r->real(2);
  e.balance = r->real(3);
  e.notes = r->text(4);
  e.email = r->text(5);
  e.active = r->integer(6, 1) != 0;
  e.remote_id = r->text(7);
  return e;
}

WageEmployeeGone::WageEmployeeGone(qint64 id)
    : std::runtime_error("wage employee " + std::to_string(id) + " no longer exists") {}

std::optional<WageRefusal> update_wage_employee(const ConnectionFactory& connect, qint64 id,
                                                const WageEmployeeInput& input) {
  const QString name = input.name.trimmed();
  if (name.isEmpty()) return WageRefusal::NameRequired;
  const auto salary = parse_salary(input.salary_text);
  if (!salary) return WageRefusal::InvalidSalary;
  auto conn = connect();
  db::WriteTransaction tx(conn);
  conn.execute(
      QStringLiteral("UPDATE wage_employees SET name=?, phone=?, email=?, "
                     "monthly_salary=?, notes=?, is_synced=0 WHERE id=?"),
      {name, input.phone.trimmed(), input.email.trimmed(), *salary, input.notes.trimmed(), id});
  // SQLite counts the rows an UPDATE matched, even when the new values equal the old ones. Zero
  // therefore means that the id is missing, not that the form was saved unchanged.
  if (conn.changes() == 0) throw WageEmployeeGone(id);
  tx.commit();
  return std::nullopt;
}

std::vector<WageHistoryRow> wage_history(db::Connection& conn, qint64 employee_id) {
  std::vector<WageHistoryRow> rows;
  for (const db::Row& r : conn.execute(QStringLiteral("SELECT date, type, amount, note FROM "
                                                      "wage_transactions WHERE employee_id=? "
                                                      "ORDER BY date DESC"),
                                       {employee_id})) {
    rows.push_back({r.text(0), r.text(1) == QLatin1String("due"), r.real(2), r.text(3)});
  }
  return rows;
}

std::vector<MonthlyPaidRow> monthly_percentages(db::Connection& conn, qint64 employee_id) {
  const double salary =
      conn.scalar(QStringLiteral("SELECT monthly_salary FROM wage_employees WHERE id=?"),
                  {employee_id})
          .toDouble();
  std::vector<MonthlyPaidRow> rows;
  // The CASE counts dues as 0 instead of filtering them out, so a month that has dues but no
  // payment still gets a row, at 0 percent. Dues of 3000 and payments of 1500 in one month, at a
  // salary of 3000, read as 50.
  for (const db::Row& r :
       conn.execute(QStringLiteral("SELECT strftime('%Y-%m', date) AS ym,\n"
                                   "SUM(CASE WHEN type='payment' THEN amount ELSE 0 END) AS paid\n"
                                   "FROM wage_transactions WHERE employee_id=?\n"
                                   "GROUP BY ym ORDER BY ym DESC"),
                    {employee_id})) {
    const double percent = share(r.real(1), salary);
    rows.push_back({r.text(0), percent, percent >= 100});
  }
  return rows;
}

QString wage_log_details(WageTransactionType type, double amount, const QString& employee_name) {
  return QString::fromUtf8(action_word(type)) + QStringLiteral(" بقيمة ") +
         format_currency(amount) + QStringLiteral(" للموظف ") + employee_name;
}

QString wage_payment_expense_title(const QString& employee_name) {
  return _(QStringLiteral("wages_expense_payment_label")) + QStringLiteral(" (") + employee_name +
         QStringLiteral(")");
}

WageTransactionResult record_wage_transaction(const ConnectionFactory& connect,
                                              const WageTransactionInput& input) {
  const auto amount = parse_amount(input.amount_text);
  // Both kinds take a positive amount; the direction comes from the type and is applied to the
  // balance below.
  if (!amount || !(*amount > 0)) return {WageRefusal::InvalidAmount, 0, {}};
  const bool due = input.type == WageTransactionType::Due;
  const QString name = input.employee_name.trimmed();
  const QString note = input.note.trimmed();
  WageTransactionResult result;
  auto conn = connect();
  db::WriteTransaction tx(conn);
  conn.execute(
      QStringLiteral("INSERT INTO wage_transactions (employee_id, type, amount, note) "
                     "VALUES (?, ?, ?, ?)"),
      {input.employee_id, due ? QStringLiteral("due") : QStringLiteral("payment"), *amount, note});
  // Kept now, since the log row and a payment's expense are inserted later on the same connection.
  result.transaction_id = conn.last_insert_rowid();
  stamp_service_key(conn, ServiceTable::WageTransactions, result.transaction_id);
  // The change is added inside SQL, so no earlier reading of the balance is needed. With 3000
  // owed, a payment of 1000 leaves 2000 and a due of 1000 makes it 4000.
  conn.execute(QStringLiteral("UPDATE wage_employees SET balance = balance + ? WHERE id=?"),
               {due ? *amount : -*amount, input.employee_id});
  // The transaction row is already inserted at this point; the throw skips the commit, so no entry
  // stays behind for an employee that does not exist.
  if (conn.changes() == 0) throw WageEmployeeGone(input.employee_id);
  log_activity(user_or_default(input.user_name), QString::fromUtf8(action_word(input.type)),
               QStringLiteral("موظف"), name, wage_log_details(input.type, *amount, name), &conn);
  // A due is only owed, so it books no expense. The payment's expense is inserted here on the open
  // transaction, so both stand or fall together; save_expense would open a connection and a
  // transaction of its own. It gets a uuid like other expenses, which delete_expenses needs for
  // its tombstone.
  if (!due) {
    result.expense_uuid = new_uuid();
    conn.execute(
        QStringLiteral("INSERT INTO expenses (title, amount, note, uuid) VALUES (?, ?, ?, ?)"),
        {wage_payment_expense_title(name), *amount, note, result.expense_uuid});
  }
  tx.commit();
  return result;
}

QString remove_wage_employee(const ConnectionFactory& connect, qint64 id) {
  auto conn = connect();
  db::WriteTransaction tx(conn);
  const QString remote_id =
      conn.scalar(QStringLiteral("SELECT remote_id FROM wage_employees WHERE id=?"), {id})
          .toString();
  // The row stays and just leaves the active lists, so the employee's transactions keep the record
  // they point to.
  conn.execute(QStringLiteral("UPDATE wage_employees SET is_active=0 WHERE id=?"), {id});
  if (conn.changes() == 0) throw WageEmployeeGone(id);
  // The cloud's copy goes only when the delete is answered; until then the mark keeps the next
  // pull from bringing the employee back.
  if (!remote_id.isEmpty()) write_tombstone(conn, QStringLiteral("wage_employees"), remote_id);
  tx.commit();
  // Handed back after the commit so that the caller can ask the cloud to delete its copy.
  return remote_id;
}

}  // namespace pos::expenses
