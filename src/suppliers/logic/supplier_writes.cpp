/*
 * Writes supplier payments, purchases and edits to the database and keeps the debt and the
 * ledger's running balances in step. Payments and edits check their input first, then open a write
 * transaction, and a refusal returns before the commit. A purchase is different: it joins the
 * transaction its caller has opened and leaves the commit to it. The supplier's debt is the
 * anchor, each new ledger row storing the balance after it, and the recalculation works those
 * balances out again backwards from the current debt.
 */
#include "suppliers/logic/supplier_writes.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/device_id.h"
#include "core/format.h"
#include "core/text.h"
#include "suppliers/logic/supplier_ledger.h"

namespace pos::suppliers {

namespace {

const QString kPaymentType = QStringLiteral("سداد دين");
const QString kEditAction = QStringLiteral("تعديل");
const QString kSupplierEntity = QStringLiteral("مورد");

// Refuses infinity and NaN along with unreadable text, so neither can reach a debt column.
std::optional<double> finite_number(const QString& text) {
  const auto v = parse_amount(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace

double total_suppliers_debt(db::Connection& conn) {
  try {
    const QVariant sum = conn.scalar(QStringLiteral("SELECT SUM(debt) FROM suppliers"));
    // SUM over no rows, or over nothing but NULL debts, is NULL and not 0.
    if (sum.isNull() || !sum.isValid()) return 0.0;
    return sum.toDouble();
  } catch (const std::exception&) {
    return 0.0;
  }
}

// The connection is opened inside the try, so a database that cannot be opened also gives 0.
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

// Checks the text, then reads the debt and writes the new one inside a single write transaction. A
// debt of 500 and a payment of 120 store 380 both on the supplier and as the ledger row's balance.
PaymentResult record_supplier_payment(db::Connection& conn, const PaymentRequest& request) {
  PaymentResult result;
  // Tested ahead of the parse, so an amount that is too large gets its own refusal and not
  // NotANumber.
  if (amount_text_out_of_range(request.amount_text)) {
    result.refusal = PaymentRefusal::AmountOutOfRange;
    return result;
  }
  const auto amount = finite_number(request.amount_text);
  if (!amount) {
    result.refusal = PaymentRefusal::NotANumber;
    return result;
  }
  if (*amount <= 0) {
    result.refusal = PaymentRefusal::NotPositive;
    return result;
  }
  // Opened before the debt is read, so that no other writer can change it between the read and the
  // UPDATE.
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
  // The result is checked as well as the amount, because two values in range can still give a debt
  // outside it.
  if (!amount_in_range(saved.new_debt)) {
    result.refusal = PaymentRefusal::AmountOutOfRange;
    return result;
  }
  // The payment's ledger row carries it to the service; the supplier's details are not pending
  // because of it, so no stale copy of them goes with it.
  conn.execute(QStringLiteral("UPDATE suppliers SET debt = ? WHERE name = ?"),
               {saved.new_debt, request.supplier_name});
  if (conn.changes() == 0) throw db::DbError("supplier row vanished inside the transaction", 0);
  saved.date = clock::now_stamp();
  const QString author = author_name(request.user);
  conn.execute(QStringLiteral("INSERT INTO supplier_transactions (supplier_name, type, amount, "
                              "note, date, is_synced, balance_after, device_type, "
                              "created_by_name) VALUES (?, ?, ?, ?, ?, 0, ?, 'computer', ?)"),
               {request.supplier_name, kPaymentType, saved.amount, request.note, saved.date,
                saved.new_debt, author});
  // Must be read directly after the INSERT, before the calls below can insert rows of their own.
  saved.ledger_id = conn.last_insert_rowid();
  stamp_service_key(conn, ServiceTable::SupplierTransactions, saved.ledger_id);
  // Passing the connection puts the log row into this transaction, so the payment and its log
  // entry are committed together.
  log_activity(author, kEditAction, kSupplierEntity, request.supplier_name,
               QStringLiteral("سداد دين للمورد: ") + request.supplier_name +
                   QStringLiteral(" (المبلغ: ") + format_currency(saved.amount) + QLatin1Char(')'),
               &conn);
  tx.commit();
  // Set after the commit, so a commit that throws never reports a saved payment.
  result.saved = saved;
  return result;
}

std::optional<PurchaseSupplier> purchase_supplier(db::Connection& conn, std::optional<qint64> id,
                                                  const QString& name) {
  std::optional<db::Row> row;
  if (id) {
    row =
        conn.fetch_one(QStringLiteral("SELECT id, name, debt FROM suppliers WHERE id = ?"), {*id});
  }
  // Also reached when an id was given but no row has it any more; the name then decides.
  if (!row) {
    row = conn.fetch_one(QStringLiteral("SELECT id, name, debt FROM suppliers WHERE name = ?"),
                         {name});
  }
  if (!row) return std::nullopt;
  return PurchaseSupplier{row->integer(0), row->text(1), row->real(2)};
}

// Neither opens nor commits a transaction. `balance_after` is written as the caller worked it out,
// not added to the debt, so the debt behind it must have been read in the same transaction.
qint64 record_purchase(db::Connection& conn, const LedgerPurchase& p) {
  if (p.supplier_id) {
    // Carried by the receipt and its ledger row, as a payment is.
    conn.execute(QStringLiteral("UPDATE suppliers SET debt = ? WHERE id = ?"),
                 {p.balance_after, *p.supplier_id});
    // Throwing keeps a ledger row from being added for a debt that was not stored.
    if (conn.changes() == 0) throw db::DbError("supplier row vanished inside the transaction", 0);
  }
  // The type is written in its English form while payments are written in Arabic; the ledger
  // readers accept both.
  conn.execute(QStringLiteral("INSERT INTO supplier_transactions (supplier_name, type, amount, "
                              "note, date, balance_after, items_json, employee_id, device_type, "
                              "created_by_name, receipt_id) "
                              "VALUES (?, 'purchase', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {p.supplier_name, p.amount, p.note, p.date, p.balance_after, p.items_json,
                p.employee_id, QStringLiteral("computer"), p.created_by_name, p.receipt_id});
  const qint64 id = conn.last_insert_rowid();
  stamp_service_key(conn, ServiceTable::SupplierTransactions, id);
  return id;
}

std::optional<SupplierRecord> find_supplier(db::Connection& conn, const QString& name) {
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT name, phone, debt FROM suppliers WHERE name = ?"), {name});
  if (!row) return std::nullopt;
  return SupplierRecord{(*row)[0].toString(), (*row)[1].toString(), (*row)[2].toDouble()};
}

// Compares texts, not numbers: "100" changed to "100.0" counts as an edit. An untouched field is
// not parsed or written back, so a debt changed by a payment while the dialog was open survives.
DebtChange debt_change(const SupplierEdit& edit) {
  if (edit.debt_text == edit.shown_debt_text) return {};
  const auto debt = finite_number(edit.debt_text);
  if (!debt) return {false, std::nullopt};
  return {true, debt};
}

// The row is found by its old name, so a supplier renamed or removed in the meantime ends as
// SupplierGone. A changed debt overwrites the column without adding a ledger row.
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
  // Asked only for a new name, since an unchanged one would find the supplier's own row and be
  // refused.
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
  // Looks at the supplier UPDATE just run, so it has to stay ahead of any further statement.
  if (conn.changes() == 0) {
    result.refusal = EditRefusal::SupplierGone;
    return result;
  }
  result.debt_written = change.debt.has_value();
  // Ledger rows and receipts refer to the supplier by name; without these updates the history
  // under the new name would be empty.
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

namespace {

// The note's paid part read on the stored bytes, as note_paid reads it.
double paid_in_note(std::string_view note) {
  const size_t first = note.find('|');
  if (first == std::string_view::npos) return 0;
  const size_t second = note.find('|', first + 1);
  const size_t end = second == std::string_view::npos ? note.size() : second;
  return parse_number(note.substr(first + 1, end - first - 1)).value_or(0);
}

}  // namespace

// Works backwards from the current debt. With a debt of 300 and a payment of 100 as the newest
// row, that row gets 300 and the running value becomes 400. An older purchase of 500 with 200 paid
// then gets 400, and the running value drops by 300 to 100.
int recalculate_all_balances(db::Connection& conn) {
  db::WriteTransaction tx(conn);
  // Every supplier's running balance, walked in one pass over the ledger newest first along
  // the date index; a NULL debt or amount counts as 0.
  std::unordered_map<std::string, double> running;
  conn.each_row(QStringLiteral("SELECT name, debt FROM suppliers"), {},
                [&](const db::RowCursor& r) {
                  if (!r.is_null(0)) running.emplace(std::string(r.utf8(0)), r.real(1));
                });
  struct Step {
    qint64 id;
    double balance;
  };
  // The new balances are collected first and written after the reading, so the table is not
  // changed while a statement is still walking it.
  std::vector<Step> steps;
  std::string name;
  const auto visit = [&](const db::RowCursor& r) {
    if (r.is_null(1)) return;
    // One string is reused for the lookups, as the map is keyed by std::string and a new one per
    // row would be wasteful.
    name.assign(r.utf8(1));
    const auto it = running.find(name);
    if (it == running.end()) return;  // a row of no supplier is left as it is
    // Recorded before the step below: the running value is the balance after this row, and the
    // step turns it into the balance before it, which belongs to the next older row.
    steps.push_back({r.integer(0), it->second});
    const std::string_view type = r.utf8(2);
    const double amount = r.real(3);
    // A row of any other type gets its balance but leaves the running value as it is.
    if (type == "purchase" || type == "شراء مشتريات") {
      it->second -= amount - paid_in_note(r.utf8(4));
    } else if (type == "سداد دين" || type == "payment") {
      it->second += amount;
    }
  };
  // Dated rows newest first, then the undated ones, which sort last in that order too.
  conn.each_row(QStringLiteral("SELECT id, supplier_name, type, amount, note FROM "
                               "supplier_transactions WHERE date IS NOT NULL "
                               "ORDER BY date DESC, id DESC"),
                {}, visit);
  conn.each_row(QStringLiteral("SELECT id, supplier_name, type, amount, note FROM "
                               "supplier_transactions WHERE date IS NULL ORDER BY id DESC"),
                {}, visit);
  const QString update =
      QStringLiteral("UPDATE supplier_transactions SET balance_after = ? WHERE id = ?");
  // Only the balance is written; the rows' sync marks and the suppliers' debts stay as they are.
  for (const Step& s : steps) conn.execute(update, {s.balance, s.id});
  tx.commit();
  return static_cast<int>(steps.size());
}

}  // namespace pos::suppliers
