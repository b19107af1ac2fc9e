/*
 * Keeps the drawer's shifts as rows whose status goes from 'open' to 'closed'. Opening and closing
 * each take a connection of their own, test the status and write the row with its log entry inside
 * one write transaction; a refusal returns before the commit. The expected cash is summed from the
 * sales while closing and stored, so the history reads back the figures of that moment instead of
 * computing them again.
 */
#include "sales/logic/shift_store.h"

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/format.h"

namespace pos::sales {

namespace {

constexpr const char* kDefaultName = "موظف";

// One bound value for each label; the placeholders in compute_expected_cash are counted from the
// same array, so both follow a change to it.
db::Params cash_labels() {
  db::Params p;
  for (const char* label : CASH_PAYMENT_VALUES) p << QString::fromUtf8(label);
  return p;
}

}  // namespace

std::optional<ActiveShift> get_active_shift(db::Connection& conn) {
  const auto r = conn.fetch_one(QStringLiteral(
      "SELECT id, employee_name, start_time, start_cash FROM shifts WHERE status = 'open' "
      "ORDER BY id DESC LIMIT 1"));
  if (!r) return std::nullopt;
  return ActiveShift{r->integer(0), r->text(1), r->text(2), r->real(3)};
}

double compute_expected_cash(db::Connection& conn, const ActiveShift& shift) {
  const QString in = db::placeholders(qsizetype(CASH_PAYMENT_VALUES.size()));
  // The values follow the order of the question marks: shift id, opening time, then the labels.
  db::Params params{shift.id, shift.start_time};
  params << cash_labels();
  // The paid amounts are summed, not the totals, so what a customer still owes is not expected in
  // the drawer. An opening cash of 200 and cash sales paid with 50 and 30 give 280.
  const double paid =
      conn.scalar(QStringLiteral("SELECT COALESCE(SUM(paid_amount), 0) FROM sales_transactions "
                                 "WHERE (shift_id = ? OR (shift_id IS NULL AND device_type = "
                                 "'computer' AND date >= ?)) AND payment_method IN (") +
                      in + QStringLiteral(")"),
                  params)
          .toDouble();
  return shift.start_cash + paid;
}

QString open_shift_log_details(double start_cash) {
  return QStringLiteral("فتح وردية بنقد افتتاحي ") + format_currency(start_cash);
}

QString close_shift_log_details(double expected, double counted, double difference) {
  return QStringLiteral("إغلاق وردية - المتوقع ") + format_currency(expected) +
         QStringLiteral("، المعدود ") + format_currency(counted) + QStringLiteral("، الفرق ") +
         format_currency(difference);
}

OpenShiftResult open_shift(const ConnectionFactory& connect, const OpenShiftRequest& request) {
  auto conn = connect();
  db::WriteTransaction tx(conn);
  if (get_active_shift(conn)) return {ShiftRefusal::AlreadyOpen, 0};
  // A missing employee id is stored as NULL.
  conn.execute(QStringLiteral("INSERT INTO shifts (employee_id, employee_name, start_time, "
                              "start_cash, status) VALUES (?, ?, ?, ?, 'open')"),
               {request.employee_id ? QVariant(*request.employee_id) : QVariant(),
                request.employee_name, clock::now_stamp(), request.start_cash});
  // Taken before the log entry is written on the same connection, since another insert there would
  // change the last row id.
  const qint64 id = conn.last_insert_rowid();
  log_activity(request.employee_name, QStringLiteral("فتح وردية"), QStringLiteral("الصندوق"),
               QString::number(id), open_shift_log_details(request.start_cash), &conn);
  tx.commit();
  return {std::nullopt, id};
}

CloseShiftResult close_shift(const ConnectionFactory& connect, const CloseShiftRequest& request) {
  auto conn = connect();
  db::WriteTransaction tx(conn);
  const auto r = conn.fetch_one(QStringLiteral("SELECT employee_name, start_time, start_cash FROM "
                                               "shifts WHERE id = ? AND status = 'open'"),
                                {request.shift_id});
  if (!r) return {ShiftRefusal::NotOpen, {}};
  const ActiveShift shift{request.shift_id, r->text(0), r->text(1), r->real(2)};
  ShiftClose close;
  close.expected_cash = compute_expected_cash(conn, shift);
  // A count of 270 against an expected 280 stores -10, a shortage.
  close.difference = request.end_cash - close.expected_cash;
  conn.execute(QStringLiteral("UPDATE shifts SET end_time = ?, end_cash = ?, expected_cash = ?, "
                              "difference = ?, status = 'closed', notes = ? WHERE id = ? AND "
                              "status = 'open'"),
               {clock::now_stamp(), request.end_cash, close.expected_cash, close.difference,
                request.notes, request.shift_id});
  // The update tests the status again; no changed row means nothing was closed, so it returns
  // before the log entry and the commit.
  if (conn.changes() == 0) return {ShiftRefusal::NotOpen, {}};
  // The opener is named, not whoever closes the drawer.
  const QString user =
      shift.employee_name.isEmpty() ? QString::fromUtf8(kDefaultName) : shift.employee_name;
  // The log entry goes through the same connection, which makes it part of this transaction.
  log_activity(user, QStringLiteral("إغلاق وردية"), QStringLiteral("الصندوق"),
               QString::number(request.shift_id),
               close_shift_log_details(close.expected_cash, request.end_cash, close.difference),
               &conn);
  tx.commit();
  return {std::nullopt, close};
}

std::vector<ShiftRow> get_shift_history(const ConnectionFactory& connect, int limit) {
  auto conn = connect();
  std::vector<ShiftRow> rows;
  // The columns after the id are kept as variants, so a NULL can be told from 0 or an empty text.
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT id, employee_name, start_time, end_time, start_cash, end_cash, "
                          "expected_cash, difference, notes FROM shifts WHERE status = 'closed' "
                          "ORDER BY id DESC LIMIT ?"),
           {limit}))
    rows.push_back({r.integer(0), r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]});
  return rows;
}

}  // namespace pos::sales
