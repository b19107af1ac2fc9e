#include "customers/logic/customer_records.h"

#include <algorithm>
#include <cmath>

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/customer_names.h"
#include "core/device_id.h"
#include "core/text.h"
#include "core/tombstone.h"
#include "customers/accounts/logic/customer_debt.h"
#include "sales/logic/sale_store.h"

namespace pos::customers {

namespace {

const QString kEntity = QStringLiteral("عميل");

QString log_user(const QString& employee_name) {
  return employee_name.isEmpty() ? QString::fromUtf8(kDefaultEmployeeName) : employee_name;
}

CustomerOutcome refused(CustomerRefusal why) {
  CustomerOutcome out;
  out.refusal = why;
  return out;
}

// Why a customer cannot go from `old_name` (empty for a new one) to `name`, if she cannot. The
// sales screen and old sales stand for a reserved name, so a rename away from it would take
// their sales along, and a customer under one would pass for it.
std::optional<CustomerRefusal> name_refusal(const QString& old_name, const QString& name) {
  if (name == old_name) return std::nullopt;
  if (is_reserved_customer_name(old_name)) return CustomerRefusal::SeededRename;
  if (names_a_reserved_customer(name)) return CustomerRefusal::ReservedName;
  return std::nullopt;
}

// The amount of a text that may be left empty; nullopt when it is not a number.
std::optional<double> amount_or(const QString& text, double empty_value) {
  if (text.trimmed().isEmpty()) return empty_value;
  return read_amount(text);
}

}  // namespace

std::optional<double> read_amount(const QString& text) {
  const std::optional<double> v = parse_amount(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<CustomerRecord> load_customer(db::Connection& conn, qint64 id) {
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT id, name, phone, email, notes, commercial_register_no, tax_id_no, "
                     "statistical_id_no, address, debt, opening_debt, credit_limit, allow_credit, "
                     "debt_status, price_type, remote_id FROM customers WHERE id=?"),
      {id});
  if (!row) return std::nullopt;
  CustomerRecord c;
  c.id = row->integer(0);
  c.name = row->text(1);
  c.phone = row->text(2);
  c.email = row->text(3);
  c.notes = row->text(4);
  c.commercial_register_no = row->text(5);
  c.tax_id_no = row->text(6);
  c.statistical_id_no = row->text(7);
  c.address = row->text(8);
  c.debt = row->real(9);
  c.opening_debt = row->real(10);
  c.credit_limit = row->real(11);
  c.allow_credit = row->is_null(12) || row->integer(12) != 0;
  c.debt_status = row->text(13);
  c.price_type = row->text(14);
  c.remote_id = row->text(15);
  return c;
}

CustomerOutcome add_customer(db::Connection& conn, const CustomerForm& form,
                             const QString& employee_name) {
  const QString name = form.name.trimmed();
  if (name.isEmpty()) return refused(CustomerRefusal::NameRequired);
  if (const auto why = name_refusal(QString(), name)) return refused(*why);
  const auto opening = amount_or(form.opening_debt_text, 0.0);
  if (!opening) return refused(CustomerRefusal::InvalidOpeningDebt);
  const auto limit = amount_or(form.credit_limit_text, 1000.0);
  if (!limit) return refused(CustomerRefusal::InvalidCreditLimit);

  db::WriteTransaction tx(conn);
  conn.execute(
      QStringLiteral("INSERT INTO customers (name, phone, email, credit_limit, debt, opening_debt, "
                     "notes, allow_credit, debt_status, price_type, commercial_register_no, "
                     "tax_id_no, statistical_id_no, address, last_updated, is_synced) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
      {name, form.phone, form.email, *limit, *opening, *opening, form.notes,
       qint64(form.allow_credit ? 1 : 0), QStringLiteral("دين حي"), form.price_type,
       form.commercial_register_no, form.tax_id_no, form.statistical_id_no, form.address,
       clock::now_stamp()});
  CustomerOutcome out;
  out.id = conn.last_insert_rowid();
  out.name = name;
  out.debt = *opening;
  log_activity(log_user(employee_name), QStringLiteral("إضافة"), kEntity, name,
               QStringLiteral("إضافة عميل جديد: ") + name, &conn);
  tx.commit();
  return out;
}

CustomerOutcome update_customer(db::Connection& conn, qint64 id, const CustomerForm& form,
                                const QString& employee_name) {
  const QString name = form.name.trimmed();
  if (name.isEmpty()) return refused(CustomerRefusal::NameRequired);
  const auto limit = amount_or(form.credit_limit_text, 0.0);
  if (!limit) return refused(CustomerRefusal::InvalidCreditLimit);

  db::WriteTransaction tx(conn);
  const auto current =
      conn.fetch_one(QStringLiteral("SELECT name, debt FROM customers WHERE id=?"), {id});
  if (!current) return refused(CustomerRefusal::NotFound);
  const QString old_name = current->text(0);
  if (const auto why = name_refusal(old_name, name)) return refused(*why);
  conn.execute(
      QStringLiteral("UPDATE customers SET name=?, phone=?, email=?, notes=?, credit_limit=?, "
                     "allow_credit=?, debt_status=?, price_type=?, commercial_register_no=?, "
                     "tax_id_no=?, statistical_id_no=?, address=?, last_updated=?, is_synced=0 "
                     "WHERE id=?"),
      {name, form.phone, form.email, form.notes, *limit, qint64(form.allow_credit ? 1 : 0),
       form.debt_status, form.price_type, form.commercial_register_no, form.tax_id_no,
       form.statistical_id_no, form.address, clock::now_stamp(), id});
  if (conn.changes() == 0) return refused(CustomerRefusal::NotFound);
  // Sales name their customer; a rename that left them behind would drop them from the
  // statement and the recalculation.
  if (name != old_name) {
    sales::rename_sales_customer(conn, old_name, name);
  }
  log_activity(log_user(employee_name), QStringLiteral("تعديل"), kEntity, name,
               QStringLiteral("تعديل بيانات العميل: ") + name, &conn);
  tx.commit();
  CustomerOutcome out;
  out.id = id;
  out.name = name;
  out.debt = current->real(1);
  out.old_debt = out.debt;
  return out;
}

CustomerOutcome delete_customer(db::Connection& conn, qint64 id, const QString& employee_name,
                                bool debt_confirmed) {
  db::WriteTransaction tx(conn);
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT name, remote_id, debt FROM customers WHERE id=?"), {id});
  if (!row) return refused(CustomerRefusal::NotFound);
  const QString name = row->text(0);
  const double debt = row->real(2);
  if (is_built_in_customer(name)) return refused(CustomerRefusal::SeededDelete);
  if (debt > 0 && !debt_confirmed) {
    CustomerOutcome out = refused(CustomerRefusal::DebtNeedsConfirmation);
    out.id = id;
    out.name = name;
    out.debt = debt;
    return out;
  }
  const QString remote_id = row->text(1);
  write_customer_tombstone(conn, remote_id, name, id, debt);
  log_activity(log_user(employee_name), QStringLiteral("حذف"), kEntity, name,
               QStringLiteral("حذف العميل: ") + name, &conn);
  conn.execute(QStringLiteral("DELETE FROM customers WHERE id=?"), {id});
  if (conn.changes() == 0) return refused(CustomerRefusal::NotFound);
  tx.commit();
  CustomerOutcome out;
  out.id = id;
  out.name = name;
  out.debt = debt;
  out.old_debt = debt;
  return out;
}

CustomerOutcome record_customer_payment(db::Connection& conn, qint64 id, const QString& amount_text,
                                        const QString& note, const QString& employee_name) {
  if (amount_text.trimmed().isEmpty()) return refused(CustomerRefusal::BlankAmount);
  if (amount_text_out_of_range(amount_text)) return refused(CustomerRefusal::AmountOutOfRange);
  const auto amount = read_amount(amount_text);
  if (!amount) return refused(CustomerRefusal::InvalidAmount);
  if (*amount <= 0) return refused(CustomerRefusal::BlankAmount);

  db::WriteTransaction tx(conn);
  const auto row =
      conn.fetch_one(QStringLiteral("SELECT name, debt FROM customers WHERE id=?"), {id});
  if (!row) return refused(CustomerRefusal::NotFound);
  if (!amount_in_range(row->real(1) - *amount)) return refused(CustomerRefusal::AmountOutOfRange);
  const QString name = row->text(0);
  const QString now = clock::now_stamp();
  conn.execute(QStringLiteral("INSERT INTO customer_payments (customer_id, amount, note, date, "
                              "is_synced) VALUES (?, ?, ?, ?, 0)"),
               {id, *amount, note, now});
  stamp_service_key(conn, ServiceTable::CustomerPayments, conn.last_insert_rowid());
  if (!pay_debt(conn, id, *amount, now)) return refused(CustomerRefusal::NotFound);
  log_activity(log_user(employee_name), QStringLiteral("دفع"), kEntity, name,
               QStringLiteral("تسجيل دفعة بقيمة ") + number_text(*amount) +
                   QStringLiteral(" للعميل ") + name,
               &conn);
  tx.commit();
  CustomerOutcome out;
  out.id = id;
  out.name = name;
  out.old_debt = row->real(1);
  out.debt = out.old_debt - *amount;
  return out;
}

CustomerOutcome recalculate_customer_debt(db::Connection& conn, qint64 id,
                                          const QString& employee_name) {
  db::WriteTransaction tx(conn);
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT name, debt, opening_debt FROM customers WHERE id=?"), {id});
  if (!row) return refused(CustomerRefusal::NotFound);
  const QString name = row->text(0);
  const double sales = conn.scalar(QStringLiteral("SELECT COALESCE(SUM(remaining_debt), 0) FROM "
                                                  "sales_transactions WHERE customer_name=?"),
                                   {name})
                           .toDouble();
  // A payment the service refused for good is kept for the record and counts for nothing.
  const double payments =
      conn.scalar(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM customer_payments WHERE "
                                 "customer_id=? AND %1")
                      .arg(QLatin1String(kCountedPayment)),
                  {id})
          .toDouble();
  const double new_debt = std::max(0.0, row->real(2) + sales - payments);
  // Only the figure changes: the row keeps its sync mark and stamp.
  if (!set_debt(conn, id, new_debt)) return refused(CustomerRefusal::NotFound);
  CustomerOutcome out;
  out.id = id;
  out.name = name;
  out.old_debt = row->real(1);
  out.debt = new_debt;
  // A stored debt changed: the log keeps both figures.
  log_activity(log_user(employee_name), QStringLiteral("تعديل"), kEntity, name,
               QStringLiteral("إعادة حساب دين العميل: ") + name + QStringLiteral(" (") +
                   number_text(out.old_debt) + QStringLiteral(" → ") + number_text(new_debt) +
                   QStringLiteral(")"),
               &conn);
  tx.commit();
  return out;
}

}  // namespace pos::customers
