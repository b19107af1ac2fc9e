/*
 * Turns a chosen period into date bounds, the bounds into a query with bound parameters, and the
 * rows read into a list with its sum. Reading runs on a connection the caller holds, while
 * save_expense and delete_expenses take one from the factory and put all their writes in one
 * WriteTransaction. An exception on the way skips the commit, so the rows written until then are
 * dropped together. The uuid given at saving is what delete_expenses reads back for the tombstone.
 */
#include "expenses/logic/expense_store.h"

#include <QUuid>

#include "core/activity_log.h"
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

}  // namespace

DateRange quick_filter_range(QuickFilter filter, const QDate& today) {
  const QString t = today.toString(QStringLiteral("yyyy-MM-dd"));
  switch (filter) {
    case QuickFilter::Today:
      return {t, t};
    // On Wednesday 2024-05-15 dayOfWeek() is 3, so the range starts 1 - 3 = -2 days away, on
    // Monday 2024-05-13. A Sunday is day 7 and goes back six days; a Monday goes back none.
    case QuickFilter::Week:
      // Monday is day 1 of the week here; the week starts on it.
      return {today.addDays(1 - today.dayOfWeek()).toString(QStringLiteral("yyyy-MM-dd")), t};
    case QuickFilter::Month:
      return {QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd")), t};
    case QuickFilter::All:
      break;
  }
  // All arrives here with both bounds unset, which expenses_query turns into a query without a
  // WHERE.
  return {};
}

const char* quick_filter_key(QuickFilter filter) {
  switch (filter) {
    case QuickFilter::Today:
      return "crm_filter_today";
    case QuickFilter::Week:
      return "crm_filter_week";
    case QuickFilter::Month:
      return "crm_filter_month";
    case QuickFilter::All:
      break;
  }
  return "crm_filter_all";
}

ExpenseQuery expenses_query(const DateRange& range) {
  ExpenseQuery q{QStringLiteral("SELECT title, amount, note, date, id FROM expenses"), {}};
  if (set(range.from)) {
    q.sql += QStringLiteral(" WHERE DATE(date) >= ?");
    q.params << *range.from;
  }
  // An empty parameter list means no lower bound was written, so this condition has to open the
  // WHERE itself. With both bounds the text reads "WHERE DATE(date) >= ? AND DATE(date) <= ?",
  // with the parameters in that same order.
  if (set(range.to)) {
    q.sql += q.params.isEmpty() ? QStringLiteral(" WHERE") : QStringLiteral(" AND");
    q.sql += QStringLiteral(" DATE(date) <= ?");
    q.params << *range.to;
  }
  q.sql += QStringLiteral(" ORDER BY date DESC");
  return q;
}

ExpenseList load_expenses(db::Connection& conn, const DateRange& range) {
  const ExpenseQuery q = expenses_query(range);
  ExpenseList list;
  for (const db::Row& r : conn.execute(q.sql, q.params)) {
    ExpenseRow row;
    row.title = r.text(0);
    row.amount = r.real(1);
    row.note = r.text(2);
    row.date = r.text(3);
    row.id = r.integer(4);
    list.total += row.amount;
    list.rows.push_back(std::move(row));
  }
  return list;
}

std::optional<double> parse_expense_amount(const QString& text) {
  const auto v = parse_amount(text);
  // Written as a negated "greater than", so a NaN is refused along with zero and negative amounts.
  if (!v || !(*v > 0)) return std::nullopt;
  return v;
}

QString new_uuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(); }

QString save_log_details(const QString& title, double amount) {
  return QStringLiteral("إضافة مصروف جديد: ") + title + QStringLiteral(" (القيمة: ") +
         format_currency(amount) + QStringLiteral(")");
}

QString delete_log_details(const QString& title, const QString& amount_text) {
  return QStringLiteral("حذف مصروف: ") + title + QStringLiteral(" (القيمة: ") + amount_text +
         QStringLiteral(" ") + get_currency_symbol() + QStringLiteral(")");
}

SaveExpenseResult save_expense(const ConnectionFactory& connect, const ExpenseInput& input) {
  const QString title = input.title.trimmed();
  const QString amount_text = input.amount_text.trimmed();
  if (title.isEmpty() || amount_text.isEmpty()) return {ExpenseRefusal::FillRequired, {}};
  const auto amount = parse_expense_amount(amount_text);
  if (!amount) return {ExpenseRefusal::InvalidAmount, {}};

  SavedExpense saved;
  saved.title = title;
  saved.amount = *amount;
  saved.note = input.note.trimmed();
  saved.uuid = new_uuid();
  // The connection is opened after the checks, so a refused input does not touch the database.
  auto conn = connect();
  db::WriteTransaction tx(conn);
  conn.execute(
      QStringLiteral("INSERT INTO expenses (title, amount, note, uuid) VALUES (?, ?, ?, ?)"),
      {saved.title, saved.amount, saved.note, saved.uuid});
  // Read before log_activity, whose own insert on this connection would replace the last row id.
  saved.id = conn.last_insert_rowid();
  log_activity(user_or_default(input.user_name), QStringLiteral("إضافة"), QStringLiteral("مصروف"),
               saved.title, save_log_details(saved.title, saved.amount), &conn);
  tx.commit();
  return {std::nullopt, saved};
}

ExpenseGone::ExpenseGone(qint64 id)
    : std::runtime_error("expense " + std::to_string(id) + " no longer exists"), id_(id) {}

void delete_expenses(const ConnectionFactory& connect, const std::vector<ExpenseToDelete>& rows,
                     const QString& user_name) {
  auto conn = connect();
  db::WriteTransaction tx(conn);
  const QString user = user_or_default(user_name);
  for (const ExpenseToDelete& row : rows) {
    // The uuid has to be read first, as it goes with the row.
    const QString uuid =
        conn.scalar(QStringLiteral("SELECT uuid FROM expenses WHERE id = ?"), {row.id}).toString();
    conn.execute(QStringLiteral("DELETE FROM expenses WHERE id = ?"), {row.id});
    // The count belongs to the DELETE just above, so it is checked before the tombstone and log
    // writes. Throwing here also undoes the rows deleted earlier in the loop; an id listed twice
    // ends this way on its second turn.
    if (conn.changes() == 0) throw ExpenseGone(row.id);
    // The cloud keeps expenses by uuid; without this mark its next pull would bring it back.
    if (!uuid.isEmpty()) write_tombstone(conn, QStringLiteral("expenses"), uuid);
    log_activity(user, QStringLiteral("حذف"), QStringLiteral("مصروف"), row.title,
                 delete_log_details(row.title, row.amount_text), &conn);
  }
  tx.commit();
}

}  // namespace pos::expenses
