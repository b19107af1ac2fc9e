#include "suppliers/logic/supplier_writes.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/text.h"
#include "suppliers/logic/supplier_ledger.h"

namespace pos::suppliers {

namespace {

const QString kPaymentType = QStringLiteral("سداد دين");
const QString kEditAction = QStringLiteral("تعديل");
const QString kSupplierEntity = QStringLiteral("مورد");

std::optional<double> finite_number(const QString& text) {
  const auto v = parse_number(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace

double total_suppliers_debt(db::Connection& conn) {
  try {
    const QVariant sum = conn.scalar(QStringLiteral("SELECT SUM(debt) FROM suppliers"));
    if (sum.isNull() || !sum.isValid()) return 0.0;
    return sum.toDouble();
  } catch (const std::exception&) {
    return 0.0;
  }
}

double total_suppliers_debt() {
  try {
    auto conn = connect_db();
    return total_suppliers_debt(conn);
  } catch (const std::exception&) {
    return 0.0;
  }
}

QString author_name(const std::optional<UserData>& user) {
  if (user && !user->full_name.isEmpty()) return user->full_name;
  return QStringLiteral("موظف");
}

PaymentResult record_supplier_payment(db::Connection& conn, const PaymentRequest& request) {
  PaymentResult result;
  const auto amount = finite_number(request.amount_text);
  if (!amount) {
    result.refusal = PaymentRefusal::NotANumber;
    return result;
  }
  if (*amount <= 0) {
    result.refusal = PaymentRefusal::NotPositive;
    return result;
  }
  db::WriteTransaction tx(conn);
  const auto row = conn.fetch_one(QStringLiteral("SELECT debt FROM suppliers WHERE name = ?"),
                                  {request.supplier_name});
  if (!row) {
    result.refusal = PaymentRefusal::UnknownSupplier;
    return result;
  }
  SavedPayment saved;
  saved.amount = *amount;
  saved.new_debt = (*row)[0].toDouble() - *amount;
  conn.execute(QStringLiteral("UPDATE suppliers SET debt = ?, is_synced = 0 WHERE name = ?"),
               {saved.new_debt, request.supplier_name});
  if (conn.changes() == 0) throw db::DbError("supplier row vanished inside the transaction", 0);
  saved.date = clock::now_stamp();
  const QString author = author_name(request.user);
  conn.execute(QStringLiteral("INSERT INTO supplier_transactions (supplier_name, type, amount, "
                              "note, date, is_synced, balance_after, device_type, "
                              "created_by_name) VALUES (?, ?, ?, ?, ?, 0, ?, 'computer', ?)"),
               {request.supplier_name, kPaymentType, saved.amount, request.note, saved.date,
                saved.new_debt, author});
  saved.ledger_id = conn.last_insert_rowid();
  log_activity(author, kEditAction, kSupplierEntity, request.supplier_name,
               QStringLiteral("سداد دين للمورد: ") + request.supplier_name +
                   QStringLiteral(" (المبلغ: ") + format_currency(saved.amount) + QLatin1Char(')'),
               &conn);
  tx.commit();
  result.saved = saved;
  return result;
}

std::optional<SupplierRecord> find_supplier(db::Connection& conn, const QString& name) {
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT name, phone, debt FROM suppliers WHERE name = ?"), {name});
  if (!row) return std::nullopt;
  return SupplierRecord{(*row)[0].toString(), (*row)[1].toString(), (*row)[2].toDouble()};
}

DebtChange debt_change(const SupplierEdit& edit) {
  if (edit.debt_text == edit.shown_debt_text) return {};
  const auto debt = finite_number(edit.debt_text);
  if (!debt) return {false, std::nullopt};
  return {true, debt};
}

EditResult update_supplier(db::Connection& conn, const SupplierEdit& edit) {
  EditResult result;
  result.new_name = edit.name.trimmed();
  if (result.new_name.isEmpty()) {
    result.refusal = EditRefusal::EmptyName;
    return result;
  }
  const DebtChange change = debt_change(edit);
  if (!change.ok) {
    result.refusal = EditRefusal::DebtNotANumber;
    return result;
  }
  db::WriteTransaction tx(conn);
  const bool renamed = result.new_name != edit.old_name;
  if (renamed &&
      conn.fetch_one(QStringLiteral("SELECT 1 FROM suppliers WHERE name = ?"), {result.new_name})) {
    result.refusal = EditRefusal::NameTaken;
    return result;
  }
  const QString phone = edit.phone.trimmed();
  if (change.debt) {
    conn.execute(QStringLiteral("UPDATE suppliers SET name = ?, phone = ?, debt = ?, is_synced = 0 "
                                "WHERE name = ?"),
                 {result.new_name, phone, *change.debt, edit.old_name});
  } else {
    conn.execute(
        QStringLiteral("UPDATE suppliers SET name = ?, phone = ?, is_synced = 0 WHERE name = ?"),
        {result.new_name, phone, edit.old_name});
  }
  if (conn.changes() == 0) {
    result.refusal = EditRefusal::SupplierGone;
    return result;
  }
  result.debt_written = change.debt.has_value();
  if (renamed) {
    // The cloud learns the new name from the rows sent again.
    conn.execute(QStringLiteral("UPDATE supplier_transactions SET supplier_name = ?, is_synced = 0 "
                                "WHERE supplier_name = ?"),
                 {result.new_name, edit.old_name});
    conn.execute(QStringLiteral("UPDATE purchase_receipts SET supplier_name = ?, is_synced = 0 "
                                "WHERE supplier_name = ?"),
                 {result.new_name, edit.old_name});
  }
  log_activity(author_name(edit.user), kEditAction, kSupplierEntity, result.new_name,
               QStringLiteral("تعديل بيانات المورد: ") + edit.old_name + QStringLiteral(" -> ") +
                   result.new_name,
               &conn);
  tx.commit();
  return result;
}

int recalculate_all_balances(db::Connection& conn) {
  db::WriteTransaction tx(conn);
  int rewritten = 0;
  for (const db::Row& supplier :
       conn.execute(QStringLiteral("SELECT name, debt FROM suppliers ORDER BY id"))) {
    const QString name = supplier[0].toString();
    double running = supplier[1].toDouble();
    struct Step {
      qint64 id;
      double balance;
    };
    std::vector<Step> steps;
    for (const db::Row& r :
         conn.execute(QStringLiteral("SELECT id, type, amount, note FROM supplier_transactions "
                                     "WHERE supplier_name = ? ORDER BY date DESC, id DESC"),
                      {name})) {
      steps.push_back({r[0].toLongLong(), running});
      const QString type = r[1].toString();
      const double amount = r[2].toDouble();
      if (is_purchase_type(type)) {
        running -= amount - note_paid(r[3].toString()).value_or(0);
      } else if (is_payment_type(type)) {
        running += amount;
      }
    }
    for (const Step& s : steps) {
      conn.execute(
          QStringLiteral("UPDATE supplier_transactions SET balance_after = ? WHERE id = ?"),
          {s.balance, s.id});
      ++rewritten;
    }
  }
  tx.commit();
  return rewritten;
}

}  // namespace pos::suppliers
