#include "core/product_search.h"

#include <sqlite3.h>

#include <QStringList>
#include <algorithm>

namespace pos {

namespace {

// Documents only, no positions: a fifth of the size, and the query below needs none.
const char* const kIndexTable =
    "product_search USING fts5(name, barcode, name_en, name_fr, tokenize='trigram', "
    "detail='none')";

// The key table gives each product its number in the index: products are keyed by their
// barcode, and their own row numbers may change when the file is compacted. A ranking numbers
// every product below zero in grid order, so that the index hands out matches in the order the
// grid lists them; products added or changed afterwards get numbers above zero from
// AUTOINCREMENT, which never gives one twice and never one below 1.
const char* const kCreate[] = {
    "CREATE TABLE IF NOT EXISTS product_search_keys ("
    "doc INTEGER PRIMARY KEY AUTOINCREMENT, barcode TEXT UNIQUE)",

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

    // The grid's order, so the first products of a search or of the whole list are read in
    // order and the read stops after them.
    "CREATE INDEX IF NOT EXISTS idx_products_grid ON products(is_pinned DESC, name, barcode)",
};

// Only a change of a searched column or of the grid order, and only when a value really
// changes: stock and price updates, and a form saved as it was, leave the index alone. Kept
// apart so that a file with an older form of it gets this one.
const char* const kUpdateTrigger =
    "products_search_update "
    "AFTER UPDATE OF name, barcode, name_en, name_fr, is_pinned ON products "
    "WHEN old.name IS NOT new.name OR old.barcode IS NOT new.barcode "
    "OR old.name_en IS NOT new.name_en OR old.name_fr IS NOT new.name_fr "
    "OR old.is_pinned IS NOT new.is_pinned BEGIN "
    "DELETE FROM product_search WHERE rowid IN "
    "(SELECT doc FROM product_search_keys WHERE barcode IN (old.barcode, new.barcode)); "
    "DELETE FROM product_search_keys WHERE barcode IN (old.barcode, new.barcode); "
    "INSERT INTO product_search_keys (barcode) VALUES (new.barcode); "
    "INSERT INTO product_search (rowid, name, barcode, name_en, name_fr) "
    "VALUES (last_insert_rowid(), new.name, new.barcode, new.name_en, new.name_fr); "
    "END";

// More products added or changed since the last ranking than this, or than this share of the
// shop when that is more, and the index is ranked again.
constexpr qint64 kRankAfterChanges = 2000;
constexpr qint64 kRankAfterShare = 20;  // a twentieth

void ensure_update_trigger(db::Connection& conn) {
  const QString body = QString::fromUtf8(kUpdateTrigger);
  const QVariant stored = conn.scalar(QStringLiteral(
      "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = 'products_search_update'"));
  if (stored.toString() == QStringLiteral("CREATE TRIGGER ") + body) return;
  conn.execute(QStringLiteral("DROP TRIGGER IF EXISTS products_search_update"));
  conn.execute(QStringLiteral("CREATE TRIGGER ") + body);
}

// Numbers every product by its place in the grid order, below zero, and indexes it again. The
// index is made anew rather than emptied: rows deleted from it stay behind as markers that
// every later query steps over, until it is merged.
void refill(db::Connection& conn) {
  conn.execute(QStringLiteral("DROP TABLE IF EXISTS product_search"));
  conn.execute(QStringLiteral("CREATE VIRTUAL TABLE ") + QLatin1String(kIndexTable));
  conn.execute(QStringLiteral("DELETE FROM product_search_keys"));
  conn.execute(QStringLiteral("INSERT INTO product_search_keys (doc, barcode) "
                              "SELECT ROW_NUMBER() OVER (ORDER BY ") +
               QLatin1String(kProductGridOrder) +
               QStringLiteral(") - (SELECT COUNT(*) FROM products) - 1, barcode FROM products"));
  conn.execute(
      QStringLiteral("INSERT INTO product_search (rowid, name, barcode, name_en, name_fr) "
                     "SELECT k.doc, p.name, p.barcode, p.name_en, p.name_fr "
                     "FROM product_search_keys k JOIN products p ON p.barcode = k.barcode "
                     "ORDER BY k.doc"));
  // One segment instead of the many a bulk insert leaves: each query opens one list per piece.
  conn.execute(QStringLiteral("INSERT INTO product_search (product_search) VALUES ('optimize')"));
}

// How far a check of the index looks: whether the engine can open it and read its record of
// segments (a moment), or the whole index against the products' texts (reads all of it).
enum class IndexCheck { kOpens, kWhole };

// Whether the index passes the check. Damage is the only failure taken for an answer; any other
// (memory, disk) reaches the caller. A failed statement undoes only itself.
bool index_sound(db::Connection& conn, IndexCheck check) {
  // The check is written as an insert, which opens a transaction of its own outside one; it
  // changes nothing, and that transaction is ended here.
  const bool outside = !conn.in_transaction();
  bool sound = true;
  try {
    if (check == IndexCheck::kWhole) {
      conn.execute(
          QStringLiteral("INSERT INTO product_search (product_search) VALUES ('integrity-check')"));
    } else {
      conn.scalar(
          QStringLiteral("SELECT COUNT(*) FROM (SELECT rowid FROM product_search WHERE "
                         "product_search MATCH '\"abc\"' LIMIT 1)"));
    }
  } catch (const db::DbError& e) {
    if (outside && conn.in_transaction()) conn.rollback();
    if (e.code() != SQLITE_CORRUPT) throw;
    sound = false;
  }
  if (outside && conn.in_transaction()) conn.rollback();
  return sound;
}

// Drops a damaged index. With its own record of segments damaged the engine cannot even open the
// table, so that record is first replaced by the one of a new, empty index that the engine makes
// beside it.
void drop_damaged_index(db::Connection& conn) {
  try {
    conn.execute(QStringLiteral("DROP TABLE product_search"));
    return;
  } catch (const db::DbError& e) {
    if (e.code() != SQLITE_CORRUPT) throw;
  }
  const QString columns = QString::fromLatin1(kIndexTable).section(QLatin1String(" USING "), 1);
  conn.execute(QStringLiteral("CREATE VIRTUAL TABLE temp.product_search_blank USING ") + columns);
  conn.execute(QStringLiteral("DELETE FROM main.product_search_idx"));
  conn.execute(QStringLiteral("DELETE FROM main.product_search_data"));
  conn.execute(
      QStringLiteral("INSERT INTO main.product_search_data (id, block) "
                     "SELECT id, block FROM temp.product_search_blank_data"));
  conn.execute(QStringLiteral("DROP TABLE temp.product_search_blank"));
  conn.execute(QStringLiteral("DROP TABLE product_search"));
}

// Builds the index anew when it fails the check; true when it did.
bool rebuild_if_damaged(db::Connection& conn, IndexCheck check) {
  if (index_sound(conn, check)) return false;
  drop_damaged_index(conn);
  refill(conn);
  return true;
}

// A ranking rewrites the whole index, so a large shop waits for changes to a share of it.
bool ranking_due(db::Connection& conn) {
  const qint64 products = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong();
  const qint64 rank_after = std::max(kRankAfterChanges, products / kRankAfterShare);
  return products_changed_since_ranking(conn, rank_after + 1) > rank_after;
}

}  // namespace

void create_product_search_index(db::Connection& conn) {
  db::Savepoint savepoint(conn, QStringLiteral("product_search_index"));
  conn.execute(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS ") + QLatin1String(kIndexTable));
  for (const char* sql : kCreate) conn.execute(QString::fromUtf8(sql));
  ensure_update_trigger(conn);
  const auto counts = conn.fetch_one(QStringLiteral(
      "SELECT (SELECT COUNT(*) FROM products), (SELECT COUNT(*) FROM product_search_keys)"));
  // An index the engine cannot open fails every later change of a product, whatever its counts
  // say. The whole check is the background ranking's: it reads all of the index.
  if (!rebuild_if_damaged(conn, IndexCheck::kOpens) &&
      (!counts || counts->integer(0) != counts->integer(1))) {
    refill(conn);
  }
  savepoint.release();
}

std::vector<SchemaCode> product_search_code() {
  // The schema keeps a statement from its object's name on, behind "CREATE TRIGGER " or
  // "CREATE VIRTUAL TABLE ".
  const auto stored = [](const QString& kind, const QString& from_name) {
    return SchemaCode{from_name.section(QLatin1Char(' '), 0, 0), kind + from_name};
  };
  const QString trigger = QStringLiteral("CREATE TRIGGER ");
  const QString if_missing = QStringLiteral("CREATE TRIGGER IF NOT EXISTS ");
  const QString update = QString::fromUtf8(kUpdateTrigger);
  // The first index changed its entries on every change of a searched column, the same way.
  const QString first_update =
      QStringLiteral("products_search_update AFTER UPDATE OF name, barcode, name_en, name_fr ON "
                     "products") +
      update.mid(update.indexOf(QLatin1String(" BEGIN ")));
  std::vector<SchemaCode> out{
      stored(QStringLiteral("CREATE VIRTUAL TABLE "), QString::fromUtf8(kIndexTable)),
      stored(trigger, update), stored(trigger, first_update)};
  for (const char* sql : kCreate) {
    const QString s = QString::fromUtf8(sql);
    if (s.startsWith(if_missing)) out.push_back(stored(trigger, s.mid(if_missing.size())));
  }
  return out;
}

bool rebuild_product_search_if_damaged(db::Connection& conn) {
  return rebuild_if_damaged(conn, IndexCheck::kWhole);
}

bool rank_product_search_if_due(db::Connection& conn) {
  // Damage that SQLite's own check does not see; read before the lock is taken, as the counts.
  if (!index_sound(conn, IndexCheck::kWhole)) {
    db::WriteTransaction tx(conn);
    rebuild_product_search_if_damaged(conn);
    tx.commit();
    return true;
  }
  // Counted before the lock is taken, so a start with nothing due writes nothing.
  if (!ranking_due(conn)) return false;
  db::WriteTransaction tx(conn);
  // Another window's job may have ranked it in the meantime.
  if (!ranking_due(conn)) return false;
  refill(conn);
  tx.commit();
  return true;
}

qint64 products_changed_since_ranking(db::Connection& conn, qint64 cap) {
  return conn
      .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM product_search_keys "
                             "WHERE doc > 0 LIMIT ?)"),
              {cap})
      .toLongLong();
}

qint64 indexed_candidates(db::Connection& conn, const QString& match, qint64 cap) {
  return conn
      .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT rowid FROM product_search "
                             "WHERE product_search MATCH ? LIMIT ?)"),
              {match, cap})
      .toLongLong();
}

std::optional<QString> product_search_query(const QString& text, PieceCover cover) {
  if (text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_'))) return std::nullopt;
  const auto chars = text.toUcs4();
  if (chars.size() < 3) return std::nullopt;
  // Side by side: pieces side by side, the last one ending with the text, so every character is
  // in one. Overlapping: every piece, once each.
  const qsizetype step = cover == PieceCover::kSideBySide ? 3 : 1;
  QStringList terms;
  const qsizetype last = chars.size() - 3;
  for (qsizetype i = 0;; i += step) {
    const qsizetype at = std::min(i, last);
    QString piece = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + at), 3);
    piece.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QString term = QLatin1Char('"') + piece + QLatin1Char('"');
    if (!terms.contains(term)) terms << term;
    if (at == last) break;
  }
  return terms.join(QStringLiteral(" AND "));
}

}  // namespace pos
