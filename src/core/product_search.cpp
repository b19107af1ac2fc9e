#include "core/product_search.h"

#include <QStringList>
#include <algorithm>

namespace pos {

namespace {

// The key table gives each product a number that never changes: products are keyed by their
// barcode, and their own row numbers may change when the file is compacted. AUTOINCREMENT, so a
// number is never given twice.
const char* const kCreate[] = {
    "CREATE TABLE IF NOT EXISTS product_search_keys ("
    "doc INTEGER PRIMARY KEY AUTOINCREMENT, barcode TEXT UNIQUE)",

    // Documents only, no positions: a fifth of the size, and the query below needs none.
    "CREATE VIRTUAL TABLE IF NOT EXISTS product_search USING fts5("
    "name, barcode, name_en, name_fr, tokenize='trigram', detail='none')",

    // Also covers INSERT OR REPLACE, whose removal of the old row fires no delete trigger.
    "CREATE TRIGGER IF NOT EXISTS products_search_insert AFTER INSERT ON products BEGIN "
    "DELETE FROM product_search WHERE rowid IN "
    "(SELECT doc FROM product_search_keys WHERE barcode = new.barcode); "
    "DELETE FROM product_search_keys WHERE barcode = new.barcode; "
    "INSERT INTO product_search_keys (barcode) VALUES (new.barcode); "
    "INSERT INTO product_search (rowid, name, barcode, name_en, name_fr) "
    "VALUES (last_insert_rowid(), new.name, new.barcode, new.name_en, new.name_fr); "
    "END",

    "CREATE TRIGGER IF NOT EXISTS products_search_delete AFTER DELETE ON products BEGIN "
    "DELETE FROM product_search WHERE rowid IN "
    "(SELECT doc FROM product_search_keys WHERE barcode = old.barcode); "
    "DELETE FROM product_search_keys WHERE barcode = old.barcode; "
    "END",

    // Only a change of a searched column: stock and price updates leave the index alone.
    "CREATE TRIGGER IF NOT EXISTS products_search_update "
    "AFTER UPDATE OF name, barcode, name_en, name_fr ON products BEGIN "
    "DELETE FROM product_search WHERE rowid IN "
    "(SELECT doc FROM product_search_keys WHERE barcode IN (old.barcode, new.barcode)); "
    "DELETE FROM product_search_keys WHERE barcode IN (old.barcode, new.barcode); "
    "INSERT INTO product_search_keys (barcode) VALUES (new.barcode); "
    "INSERT INTO product_search (rowid, name, barcode, name_en, name_fr) "
    "VALUES (last_insert_rowid(), new.name, new.barcode, new.name_en, new.name_fr); "
    "END",

    // The grid's order, so the first products of a search or of the whole list are read in
    // order and the read stops after them.
    "CREATE INDEX IF NOT EXISTS idx_products_grid ON products(is_pinned DESC, name, barcode)",
};

void refill(db::Connection& conn) {
  conn.execute(QStringLiteral("DELETE FROM product_search"));
  conn.execute(QStringLiteral("DELETE FROM product_search_keys"));
  conn.execute(QStringLiteral(
      "INSERT INTO product_search_keys (barcode) SELECT barcode FROM products ORDER BY barcode"));
  conn.execute(
      QStringLiteral("INSERT INTO product_search (rowid, name, barcode, name_en, name_fr) "
                     "SELECT k.doc, p.name, p.barcode, p.name_en, p.name_fr "
                     "FROM products p JOIN product_search_keys k ON k.barcode = p.barcode"));
}

}  // namespace

void create_product_search_index(db::Connection& conn) {
  db::Savepoint savepoint(conn, QStringLiteral("product_search_index"));
  for (const char* sql : kCreate) conn.execute(QString::fromUtf8(sql));
  const qint64 missing = conn.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM products) - "
                                                    "(SELECT COUNT(*) FROM product_search_keys)"))
                             .toLongLong();
  if (missing != 0) refill(conn);
  savepoint.release();
}

std::optional<QString> product_search_query(const QString& text) {
  if (text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_'))) return std::nullopt;
  const auto chars = text.toUcs4();
  if (chars.size() < 3) return std::nullopt;
  // Pieces side by side, the last one ending with the text: every character is in one, and
  // few pieces are cheaper to intersect than every overlapping one.
  QStringList terms;
  const qsizetype last = chars.size() - 3;
  for (qsizetype i = 0;; i += 3) {
    const qsizetype at = std::min(i, last);
    QString piece = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + at), 3);
    piece.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    terms << QLatin1Char('"') + piece + QLatin1Char('"');
    if (at == last) break;
  }
  return terms.join(QStringLiteral(" AND "));
}

}  // namespace pos
