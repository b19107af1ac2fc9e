/*
 * Adds rows to deleted_records: a table name and remote id alone, or a fuller row for a customer,
 * written in two steps. The INSERT stores what identifies her and her debt, then an UPDATE of that
 * same row may add her columns as JSON. Both steps read her customers row, so it must still exist.
 */
#include "core/tombstone.h"

#include <QStringList>

namespace pos {

void write_tombstone(db::Connection& conn, const QString& table_name, const QString& remote_id) {
  conn.execute(QStringLiteral("INSERT INTO deleted_records (table_name, remote_id) VALUES (?, ?)"),
               {table_name, remote_id});
}

QString customer_item_columns() {
  QStringList columns;
  for (const CustomerItemColumn& c : kCustomerItem) columns << QString::fromLatin1(c.column);
  return columns.join(QStringLiteral(", "));
}

namespace {

// Her row as a JSON object of those columns, for SQLite's json_object.
QString row_object() {
  QStringList pairs;
  // Each column becomes a pair such as 'price_type', c.price_type: the members carry the local
  // column names, not the upload's, and the statement must alias customers as "c".
  for (const QString& column :
       (customer_item_columns() + QStringLiteral(", brought_back")).split(QStringLiteral(", ")))
    pairs << QStringLiteral("'%1', c.%1").arg(column);
  return QStringLiteral("json_object(%1)").arg(pairs.join(QStringLiteral(", ")));
}

}  // namespace

void write_customer_tombstone(db::Connection& conn, const QString& remote_id, const QString& name,
                              qint64 customer_id, double debt_seen) {
  conn.execute(QStringLiteral("INSERT INTO deleted_records (table_name, remote_id, name, "
                              "local_id, debt_seen, service_name) VALUES ('customers', ?, ?, ?, ?, "
                              "(SELECT name FROM customers WHERE id = ? AND (COALESCE(remote_id, "
                              "'') = '' OR is_synced = 1)))"),
               {remote_id.isEmpty() ? name : remote_id, name, customer_id, debt_seen, customer_id});
  // Read before any other insert on this connection can change it.
  const qint64 tombstone = conn.last_insert_rowid();
  // Sales are matched by her name, payments by her row id. When the conditions fail, the subquery
  // yields no row and customer_item becomes NULL.
  static const QString kNeverKnown =
      QStringLiteral(
          "UPDATE deleted_records SET customer_item = (SELECT %1 FROM customers c WHERE c.id = ? "
          "AND COALESCE(c.remote_id, '') = '' AND (c.is_synced = 0 OR c.is_synced IS NULL) AND "
          "(EXISTS (SELECT 1 FROM sales_transactions s WHERE s.customer_name = c.name AND "
          "(s.is_synced = 0 OR s.is_synced IS NULL)) OR EXISTS (SELECT 1 FROM customer_payments p "
          "WHERE p.customer_id = c.id AND (p.is_synced = 0 OR p.is_synced IS NULL)))) WHERE id = ?")
          .arg(row_object());
  conn.execute(kNeverKnown, {customer_id, tombstone});
}

}  // namespace pos
