/*
 * Keeps rows of sales_transactions in step with the service, through single SQL statements that
 * carry their own conditions. The id functions share one prefix and tell an own upload from an id
 * the service gave; the others link, insert, rename, correct or delete a row. The guards rest on
 * is_synced: 1 is synced, 0 waits to go up, and kResendOnceListed waits for the sales list. For
 * those last rows, settle_rename_resend must see each listed sale before end_rename_resends clears
 * the rest.
 */
#include "sales/logic/remote_sales.h"

#include "core/customer_names.h"
#include "sales/logic/sold_lines.h"

namespace pos::sales {

namespace {

const QString kOwnUploadPrefix = QStringLiteral("st_");

}  // namespace

bool is_service_sale_id(const QString& remote_id) {
  return !remote_id.isEmpty() && !is_own_upload_id(remote_id);
}

bool is_own_upload_id(const QString& remote_id) { return remote_id.startsWith(kOwnUploadPrefix); }

QString own_upload_id(qint64 id) { return kOwnUploadPrefix + QString::number(id); }

std::optional<qint64> sale_of_own_upload_id(const QString& remote_id) {
  if (!is_own_upload_id(remote_id)) return std::nullopt;
  bool ok = false;
  // "st_12" gives 12; "st_" and "st_x" fail the conversion and give nullopt, though
  // is_own_upload_id accepts both.
  const qint64 id = remote_id.mid(kOwnUploadPrefix.size()).toLongLong(&ok);
  return ok ? std::optional<qint64>(id) : std::nullopt;
}

QString holds_no_service_sale_id(const QString& column) {
  // The column name is pasted into the SQL, not bound, so it must come from code and never from
  // data. substr compares the prefix literally; in a LIKE pattern its underscore would match any
  // character.
  return QStringLiteral("(COALESCE(%1, '') = '' OR substr(%1, 1, %2) = '%3')")
      .arg(column)
      .arg(kOwnUploadPrefix.size())
      .arg(kOwnUploadPrefix);
}

bool link_remote_sale(db::Connection& conn, qint64 id, const QVariant& remote_id,
                      bool only_unlinked) {
  conn.execute(only_unlinked ? QStringLiteral("UPDATE sales_transactions SET remote_id = ? WHERE "
                                              "id = ? AND remote_id IS NULL")
                             : QStringLiteral("UPDATE sales_transactions SET remote_id = ? WHERE "
                                              "id = ?"),
               {remote_id, id});
  return conn.changes() > 0;
}

bool follow_remote_customer(db::Connection& conn, qint64 id, const QString& customer_name,
                            bool left_its_customer) {
  // A sale of a customer never moves onto the cash, online-store or walk-in name.
  if (customer_name.isEmpty() || is_reserved_customer_name(customer_name)) return false;
  // Only is_synced = 1 matches, not kSyncedSale: a sale still waiting for the list keeps its local
  // name, which settle_rename_resend compares with the listed one. IS NOT leaves a sale already
  // under the given name unmatched, so the result is then false, and it also matches a stored
  // NULL.
  conn.execute(
      QStringLiteral("UPDATE sales_transactions SET customer_name = ? WHERE id = ? AND is_synced = "
                     "1 AND customer_name IS NOT ? AND (? OR EXISTS (SELECT 1 FROM customers "
                     "WHERE name = ?)) AND NOT EXISTS (SELECT 1 FROM customers c WHERE c.name = "
                     "sales_transactions.customer_name AND (c.is_synced = 0 OR c.is_synced IS "
                     "NULL))"),
      {customer_name, id, customer_name, left_its_customer ? 1 : 0, customer_name});
  return conn.changes() > 0;
}

void insert_remote_sale(db::Connection& conn, const RemoteSaleRow& row) {
  conn.execute(QStringLiteral("INSERT INTO sales_transactions (customer_name, total_amount, "
                              "paid_amount, remaining_debt, payment_method, items_detail, date, "
                              "due_date, remote_id, is_synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "1)"),
               {row.customer_name, row.total_amount, row.paid_amount, row.remaining_debt,
                row.payment_method, row.items_detail, row.date, row.due_date, row.remote_id});
}

bool delete_synced_sale(db::Connection& conn, qint64 id) {
  // kSyncedSale also covers a sale waiting for the list after a rename, so that one can be
  // deleted; one with is_synced 0 is kept.
  conn.execute(QStringLiteral("DELETE FROM sales_transactions WHERE id = ? AND ") + kSyncedSale,
               {id});
  return conn.changes() > 0;
}

namespace {

// As SQLite's IS compares the stored value with the one bound, numbers as numbers; a text that
// reads as a number counts as differing here and is left to the statement's own test.
bool same_value(const QVariant& stored, const QVariant& given) {
  if (stored.isNull() || given.isNull()) return stored.isNull() == given.isNull();
  const auto numeric = [](const QVariant& v) {
    const int type = v.typeId();
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int ||
           type == QMetaType::ULongLong || type == QMetaType::UInt;
  };
  // An integer 5 equals a real 5.0 here, while the text "5" against the number 5 falls through to
  // the next line and differs.
  if (numeric(stored) && numeric(given)) return stored.toDouble() == given.toDouble();
  return !numeric(stored) && !numeric(given) && stored.toString() == given.toString();
}

// The same lines, whatever form their numbers are written in ("2" or "2.0").
bool same_lines(const QVariant& stored, const QVariant& given) {
  if (stored.isNull() || given.isNull()) return stored.isNull() == given.isNull();
  const std::vector<SoldLine> a = sold_lines(stored.toString(), LineBars::spaced_else_bare);
  const std::vector<SoldLine> b = sold_lines(given.toString(), LineBars::spaced_else_bare);
  if (a.size() != b.size()) return false;
  const auto same_number = [](const std::optional<double>& x, const std::optional<double>& y) {
    return x.has_value() == y.has_value() && (!x || *x == *y);
  };
  // Lines are compared by position, so the same lines in another order count as different. The raw
  // quantity text matters only where the quantity could not be read.
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].barcode != b[i].barcode || a[i].fields != b[i].fields ||
        !same_number(a[i].qty, b[i].qty) || !same_number(a[i].price, b[i].price) ||
        !same_number(a[i].total, b[i].total) || (!a[i].qty && a[i].qty_text != b[i].qty_text))
      return false;
  }
  return true;
}

}  // namespace

bool take_service_figures(db::Connection& conn, qint64 id, const db::Row& stored, int first,
                          const SaleFigures& figures) {
  // Same order as kFigureColumns, since stored[first + i] is matched with given[i]; index 3 must
  // stay items_detail, which is compared line by line and not as one text.
  const std::optional<QVariant>* given[] = {&figures.total_amount,   &figures.paid_amount,
                                            &figures.remaining_debt, &figures.items_detail,
                                            &figures.payment_method, &figures.due_date};
  bool differs = false;
  for (int i = 0; i < 6 && !differs; ++i) {
    // An empty optional means the figure was not given and is skipped; an optional holding a null
    // QVariant is a given value and differs from a stored non-null one.
    if (!*given[i]) continue;
    const QVariant& was = stored[first + i];
    differs = i == 3 ? !same_lines(was, **given[i]) : !same_value(was, **given[i]);
  }
  return differs && write_sale_figures(conn, id, figures, FiguresFrom::service);
}

StoredAmounts stored_amounts(const db::Row& stored, int first) {
  return {.total_amount = stored[first],
          .paid_amount = stored[first + 1],
          .remaining_debt = stored[first + 2]};
}

void settle_rename_resend(db::Connection& conn, qint64 id, const QVariant& listed_name) {
  // Stored name "B" listed as "A" sets 0, so the sale goes up again; listed as "B" it sets 1. The
  // last condition leaves sales in the other two states untouched.
  conn.execute(QStringLiteral("UPDATE sales_transactions SET is_synced = CASE WHEN customer_name "
                              "IS NOT ? THEN 0 ELSE 1 END WHERE id = ? AND is_synced = ?"),
               {listed_name, id, kResendOnceListed});
}

bool rename_resends_waiting(db::Connection& conn) {
  return conn
      .scalar(
          QStringLiteral("SELECT EXISTS (SELECT 1 FROM sales_transactions WHERE is_synced = ?)"),
          {kResendOnceListed})
      .toBool();
}

// Run before the listed sales are settled, this would set them all to 1, and settle_rename_resend
// would then match none of them.
void end_rename_resends(db::Connection& conn) {
  conn.execute(QStringLiteral("UPDATE sales_transactions SET is_synced = 1 WHERE is_synced = ?"),
               {kResendOnceListed});
}

}  // namespace pos::sales
