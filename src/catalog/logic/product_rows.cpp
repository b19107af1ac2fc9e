/*
 * Builds and runs the writes to the products table: single-row insert, update and delete, the
 * import's upsert text and two bulk changes. Values travel as bound parameters, but column names
 * are pasted into the SQL text, so the functions that take a column list check its names first.
 * The columns is_synced and pending_stock_only together record what a row still has to upload. The
 * SET terms for them come from two builders, which other writers splice into their own UPDATE.
 */
#include "catalog/logic/product_rows.h"

#include <QRegularExpression>
#include <QStringList>

namespace pos::catalog {

namespace {

void check_names(const ProductColumns& columns) {
  static const QRegularExpression plain(QStringLiteral("^[a-z_]+$"));
  // An empty list would leave the insert with "(, is_synced)", which does not parse.
  if (columns.empty()) throw db::DbError("no product column to write", 0);
  for (const auto& c : columns) {
    if (!plain.match(c.first).hasMatch())
      throw db::DbError("not a product column: " + c.first.toStdString(), 0);
  }
}

}  // namespace

QString whole_row_unsent() { return QStringLiteral("is_synced = 0, pending_stock_only = 0"); }

QString stock_move_unsent(const QString& same_fields) {
  // SQLite reads every SET expression on the old row: the CASE sees the mark before this write.
  // A move of the stock alone (the sale's) needs no test of the other fields.
  const QString changed = same_fields == QLatin1String("1")
                              ? QString()
                              : QStringLiteral("WHEN NOT (%1) THEN 0 ").arg(same_fields);
  // With "1", a synced row (is_synced = 1) becomes pending_stock_only = 1; a row already waiting
  // keeps its mark, so 0 stays 0 and its other fields still upload. The condition must not yield
  // NULL, since NOT NULL is NULL and the WHEN would be skipped: compare with IS, not =.
  return QStringLiteral(
             "pending_stock_only = CASE %1WHEN is_synced = 0 OR is_synced IS NULL THEN "
             "COALESCE(pending_stock_only, 0) ELSE 1 END, is_synced = 0")
      .arg(changed);
}

void insert_product(db::Connection& conn, const ProductColumns& columns, Marking marking) {
  check_names(columns);
  QStringList names, marks;
  db::Params params;
  for (const auto& c : columns) {
    names << c.first;
    marks << QStringLiteral("?");
    params << c.second;
  }
  // A new row waits whole; pending_stock_only keeps its default.
  conn.execute(QStringLiteral("INSERT INTO products (%1, is_synced) VALUES (%2, %3)")
                   .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                        marking == Marking::unsent ? QStringLiteral("0") : QStringLiteral("1")),
               params);
}

bool update_product(db::Connection& conn, const QString& barcode, const ProductColumns& columns,
                    Stamp stamp, Marking marking) {
  check_names(columns);
  QStringList sets;
  db::Params params;
  for (const auto& c : columns) {
    sets << c.first + QStringLiteral(" = ?");
    params << c.second;
  }
  // under_stock_move adds neither term, so both marks stay as they were.
  if (marking == Marking::unsent)
    sets << whole_row_unsent();
  else if (marking == Marking::from_cloud)
    sets << QStringLiteral("is_synced = 1, pending_stock_only = 0");
  if (stamp == Stamp::local_now)
    sets << QStringLiteral("last_updated = (strftime('%Y-%m-%d %H:%M:%S','now','localtime'))");
  // Bound last because its placeholder ends the statement.
  params << barcode;
  conn.execute(QStringLiteral("UPDATE products SET %1 WHERE barcode = ?")
                   .arg(sets.join(QStringLiteral(", "))),
               params);
  // SQLite counts matched rows, so rewriting equal values still gives true.
  return conn.changes() > 0;
}

bool delete_product(db::Connection& conn, const QString& barcode) {
  conn.execute(QStringLiteral("DELETE FROM products WHERE barcode=?"), {barcode});
  return conn.changes() > 0;
}

// For barcode and name the text takes three values: barcode, name, then the stamp. The conflict
// branch skips barcode, which already matches.
QString import_upsert_sql(const QStringList& columns) {
  ProductColumns named;
  for (const QString& c : columns) named.emplace_back(c, QVariant());
  check_names(named);
  QStringList names = columns, marks, updates;
  for (const QString& name : columns) {
    marks << QStringLiteral("?");
    if (name != QLatin1String("barcode")) updates << name + QStringLiteral(" = excluded.") + name;
  }
  names << QStringLiteral("is_synced") << QStringLiteral("last_updated");
  marks << QStringLiteral("0") << QStringLiteral("?");
  updates << whole_row_unsent() << QStringLiteral("last_updated = excluded.last_updated");
  return QStringLiteral(
             "INSERT INTO products (%1) VALUES (%2) ON CONFLICT(barcode) DO UPDATE SET "
             "%3 RETURNING can_sell_carton, unit")
      .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
           updates.join(QStringLiteral(", ")));
}

int reassign_category(db::Connection& conn, qint64 from, qint64 to) {
  conn.execute(QStringLiteral("UPDATE products SET category_id = ?, ") + whole_row_unsent() +
                   QStringLiteral(" WHERE category_id = ?"),
               {to, from});
  return conn.changes();
}

void file_raw_materials(db::Connection& conn, std::optional<qint64> category) {
  if (category) {
    conn.execute(QStringLiteral("UPDATE products SET category_id = ? WHERE is_raw_material = 1 "
                                "AND category_id IS NULL"),
                 {*category});
  }
  // The show_on_website test keeps rows already hidden from being marked unsent again on each
  // call.
  conn.execute(QStringLiteral("UPDATE products SET show_on_website = 0, ") + whole_row_unsent() +
               QStringLiteral(" WHERE is_raw_material = 1 AND show_on_website != 0"));
}

}  // namespace pos::catalog
