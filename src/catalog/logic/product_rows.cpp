#include "catalog/logic/product_rows.h"

#include <QRegularExpression>
#include <QStringList>

namespace pos::catalog {

namespace {

void check_names(const ProductColumns& columns) {
  static const QRegularExpression plain(QStringLiteral("^[a-z_]+$"));
  if (columns.empty()) throw db::DbError("no product column to write", 0);
  for (const auto& c : columns) {
    if (!plain.match(c.first).hasMatch())
      throw db::DbError("not a product column: " + c.first.toStdString(), 0);
  }
}

}  // namespace

void insert_product(db::Connection& conn, const ProductColumns& columns) {
  check_names(columns);
  QStringList names, marks;
  db::Params params;
  for (const auto& c : columns) {
    names << c.first;
    marks << QStringLiteral("?");
    params << c.second;
  }
  conn.execute(QStringLiteral("INSERT INTO products (%1, is_synced) VALUES (%2, 0)")
                   .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               params);
}

bool update_product(db::Connection& conn, const QString& barcode, const ProductColumns& columns,
                    Stamp stamp) {
  check_names(columns);
  QStringList sets;
  db::Params params;
  for (const auto& c : columns) {
    sets << c.first + QStringLiteral(" = ?");
    params << c.second;
  }
  sets << QStringLiteral("is_synced = 0");
  if (stamp == Stamp::local_now)
    sets << QStringLiteral("last_updated = (strftime('%Y-%m-%d %H:%M:%S','now','localtime'))");
  params << barcode;
  conn.execute(QStringLiteral("UPDATE products SET %1 WHERE barcode = ?")
                   .arg(sets.join(QStringLiteral(", "))),
               params);
  return conn.changes() > 0;
}

bool delete_product(db::Connection& conn, const QString& barcode) {
  conn.execute(QStringLiteral("DELETE FROM products WHERE barcode=?"), {barcode});
  return conn.changes() > 0;
}

int reassign_category(db::Connection& conn, qint64 from, qint64 to) {
  conn.execute(QStringLiteral("UPDATE products SET category_id = ?, is_synced = 0 "
                              "WHERE category_id = ?"),
               {to, from});
  return conn.changes();
}

void file_raw_materials(db::Connection& conn, std::optional<qint64> category) {
  if (category) {
    conn.execute(QStringLiteral("UPDATE products SET category_id = ? WHERE is_raw_material = 1 "
                                "AND category_id IS NULL"),
                 {*category});
  }
  conn.execute(
      QStringLiteral("UPDATE products SET show_on_website = 0, is_synced = 0 WHERE "
                     "is_raw_material = 1 AND show_on_website != 0"));
}

}  // namespace pos::catalog
