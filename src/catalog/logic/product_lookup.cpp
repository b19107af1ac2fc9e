#include "catalog/logic/product_lookup.h"

#include "catalog/logic/product_catalog.h"
#include "core/product_names.h"
#include "core/product_search.h"
#include "core/text.h"

namespace pos::catalog {

namespace {

std::optional<double> optional_real(const db::Row& row, int i) {
  const QVariant& v = row[i];
  if (v.isNull()) return std::nullopt;
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok) return std::nullopt;
  return d;
}

std::optional<QString> optional_text(const db::Row& row, int i) {
  if (row.is_null(i)) return std::nullopt;
  return row.text(i);
}

bool flag(const db::Row& row, int i) { return row.integer(i, 0) != 0; }

// Columns shared by the search and the category load, in this order.
const QString kGridColumns = QStringLiteral(
    "SELECT barcode, name, price, price_special, price_wholesale, price_semi_wholesale, "
    "image_path, is_pinned, is_discounted, discounted_price, name_en, name_fr FROM products ");
const QString kSellable = QStringLiteral("(is_raw_material = 0 OR is_raw_material IS NULL)");
// The barcode settles equal names, so every way of reading lists the same products in the same
// order.
const QString kGridOrder = QStringLiteral(" ORDER BY ") + QLatin1String(kProductGridOrder);
// Above this many index matches the search reads the products in grid order instead.
constexpr qint64 kIndexedCandidateLimit = 12000;

// The products the index matches, read through it, with the LIKE test and the sellable filter
// on the products' own columns; `docs` picks the ranked or the unranked part of the index.
QString indexed_matches(const QString& docs) {
  return QStringLiteral(
             "SELECT p.barcode, p.name, p.price, p.price_special, p.price_wholesale, "
             "p.price_semi_wholesale, p.image_path, p.is_pinned, p.is_discounted, "
             "p.discounted_price, p.name_en, p.name_fr "
             "FROM product_search s CROSS JOIN product_search_keys k CROSS JOIN products p "
             "WHERE product_search MATCH ?1 AND ") +
         docs +
         QStringLiteral(
             " AND k.doc = s.rowid AND p.barcode = k.barcode "
             "AND (p.name LIKE ?2 OR p.barcode LIKE ?2 OR p.name_en LIKE ?2 OR p.name_fr LIKE ?2) "
             "AND (p.is_raw_material = 0 OR p.is_raw_material IS NULL)");
}

// The first matches among the ranked products come out of the index in grid order, so their
// read stops at the limit however many products match; the products changed since the
// ranking are few, and all their matches are read. The two are sorted together.
QString ranked_search_sql(int limit, bool with_changed) {
  const QString ranked = indexed_matches(QStringLiteral("s.rowid < 0")) +
                         QStringLiteral(" ORDER BY s.rowid LIMIT %1").arg(limit);
  if (!with_changed) return ranked;
  return QStringLiteral("SELECT * FROM (SELECT * FROM (") + ranked +
         QStringLiteral(") UNION ALL ") + indexed_matches(QStringLiteral("s.rowid > 0")) +
         QStringLiteral(")") + kGridOrder + QStringLiteral(" LIMIT %1").arg(limit);
}

std::vector<PreparedProduct> prepare_rows(const std::vector<db::Row>& rows,
                                          const QString& price_type) {
  std::vector<PreparedProduct> out;
  out.reserve(rows.size());
  int index = 0;
  for (const auto& row : rows) {
    PreparedProduct p;
    p.barcode = row.text(0);
    p.display_name =
        get_localized_product_name(row.text(1), optional_text(row, 10), optional_text(row, 11));
    p.price = price_by_type({optional_real(row, 2), optional_real(row, 3), optional_real(row, 4),
                             optional_real(row, 5)},
                            price_type);
    p.image_path = row.text(6);
    p.index = index++;
    p.is_pinned = flag(row, 7);
    p.is_discounted = flag(row, 8);
    p.discounted_price = optional_real(row, 9);
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

int price_type_index(const QString& price_type) {
  if (price_type == QString::fromUtf8(kSpecial)) return 1;
  if (price_type == QString::fromUtf8(kWholesale)) return 2;
  if (price_type == QString::fromUtf8(kSemiWholesale)) return 3;
  return 0;
}

std::optional<double> price_by_type(const PriceQuad& prices, const QString& price_type) {
  std::optional<double> candidate;
  if (price_type == QString::fromUtf8(kSpecial)) {
    candidate = prices.special;
  } else if (price_type == QString::fromUtf8(kWholesale)) {
    candidate = prices.wholesale;
  } else if (price_type == QString::fromUtf8(kSemiWholesale)) {
    candidate = prices.semi_wholesale;
  } else {
    return prices.retail;
  }
  if (!candidate || !(*candidate > 0)) return std::nullopt;
  return candidate;
}

std::optional<ScannedProduct> scan_lookup(db::Connection& conn, const QString& text,
                                          const QString& price_type) {
  const QString code = text.trimmed();
  if (code.isEmpty()) return std::nullopt;
  static const QString kColumns = QStringLiteral(
      "SELECT name, price, price_special, price_wholesale, price_semi_wholesale, name_en, "
      "name_fr, barcode FROM products ");
  // The barcode is the table's key, so a scan costs one index probe; names come second.
  auto row = conn.fetch_one(kColumns + QStringLiteral("WHERE barcode = ?"), {code});
  if (!row) {
    row = conn.fetch_one(kColumns + QStringLiteral("WHERE name = ? OR name_en = ? OR name_fr = ?"),
                         {code, code, code});
  }
  if (!row) return std::nullopt;
  ScannedProduct found;
  found.barcode = row->text(7);
  found.display_name =
      get_localized_product_name(row->text(0), optional_text(*row, 5), optional_text(*row, 6));
  found.price = price_by_type({optional_real(*row, 1), optional_real(*row, 2),
                               optional_real(*row, 3), optional_real(*row, 4)},
                              price_type);
  return found;
}

bool discount_applies(const PreparedProduct& product) {
  return product.is_discounted && product.discounted_price && *product.discounted_price > 0;
}

std::optional<double> card_price(const PreparedProduct& product) {
  if (!product.price) return std::nullopt;
  if (discount_applies(product)) return product.discounted_price;
  return product.price;
}

std::vector<PreparedProduct> search_products(db::Connection& conn, const QString& text,
                                             const QString& price_type) {
  const QString query = text.trimmed();
  const QString limit = QStringLiteral(" LIMIT %1").arg(kSearchLimit);
  if (query.isEmpty()) {
    return prepare_rows(
        conn.execute(kGridColumns + QStringLiteral("WHERE ") + kSellable + kGridOrder + limit),
        price_type);
  }
  const QString pattern = QStringLiteral("%") + query + QStringLiteral("%");
  const QString matches =
      QStringLiteral("(name LIKE ? OR barcode LIKE ? OR name_en LIKE ? OR name_fr LIKE ?) AND ");
  const db::Params params{pattern, pattern, pattern, pattern};

  // A text the index can answer is looked up through it. While few products changed since the
  // index was ranked, the index lists them in grid order. Otherwise a text matched by few
  // enough products is still looked up through the index; a common one is better served by
  // reading the products in grid order, where the first 30 matches come early.
  if (const auto match = product_search_query(query)) {
    try {
      const qint64 changed = products_changed_since_ranking(conn, kIndexedCandidateLimit + 1);
      if (changed <= kIndexedCandidateLimit) {
        // Every match passed costs a read of its row, and the read in grid order passes them
        // all up to the 30th true one: every piece keeps the others out.
        return prepare_rows(
            conn.execute(ranked_search_sql(kSearchLimit, changed > 0),
                         {*product_search_query(query, PieceCover::kOverlapping), pattern}),
            price_type);
      }
      const qint64 candidates = indexed_candidates(conn, *match, kIndexedCandidateLimit + 1);
      if (candidates <= kIndexedCandidateLimit) {
        db::Params indexed{*match};
        indexed.append(params);
        return prepare_rows(
            conn.execute(
                kGridColumns +
                    QStringLiteral("WHERE barcode IN (SELECT k.barcode FROM product_search s "
                                   "JOIN product_search_keys k ON k.doc = s.rowid "
                                   "WHERE product_search MATCH ?) AND ") +
                    matches + kSellable + kGridOrder + limit,
                indexed),
            price_type);
      }
    } catch (const db::DbError&) {
      // No usable index in this file (it could not be built): the full read still answers.
    }
  }
  return prepare_rows(conn.execute(kGridColumns + QStringLiteral("WHERE ") + matches + kSellable +
                                       kGridOrder + limit,
                                   params),
                      price_type);
}

std::vector<PreparedProduct> load_category_products(db::Connection& conn,
                                                    std::optional<qint64> category_id,
                                                    const QString& price_type) {
  if (category_id && *category_id != 0) {
    // The category's products through the category index and the pinned ones of other
    // categories through the grid-order index, then sorted: the cost follows the category, not
    // the size of the shop.
    return prepare_rows(
        conn.execute(kGridColumns + QStringLiteral("WHERE category_id = ? AND ") + kSellable +
                         QStringLiteral(" UNION ALL ") + kGridColumns +
                         QStringLiteral("WHERE is_pinned = 1 AND category_id IS NOT ? AND ") +
                         kSellable + kGridOrder,
                     {*category_id, *category_id}),
        price_type);
  }
  return prepare_rows(
      conn.execute(kGridColumns + QStringLiteral("NOT INDEXED WHERE ") + kSellable + kGridOrder),
      price_type);
}

namespace {

const QString kLineColumns = QStringLiteral(
    "SELECT barcode, unit, name, name_en, name_fr, price, cost, stock FROM products ");

ProductRef product_ref(const db::RowCursor& p) {
  return {utf8_text(p.utf8(0)),
          utf8_text(p.utf8(1)),
          {utf8_text(p.utf8(2)), utf8_text(p.utf8(3)), utf8_text(p.utf8(4))},
          p.real(5),
          p.real(6),
          p.real(7)};
}

// The first product the read of kLineColumns with `where` gives, or none.
std::optional<ProductRef> first_product(db::Connection& conn, const QString& where,
                                        const db::Params& params) {
  std::optional<ProductRef> found;
  conn.each_row(kLineColumns + where, params, [&found](const db::RowCursor& p) {
    if (!found) found = product_ref(p);
  });
  return found;
}

}  // namespace

std::optional<ProductRef> product_by_barcode(db::Connection& conn, const QString& barcode) {
  if (barcode.isEmpty()) return std::nullopt;
  return first_product(conn, QStringLiteral("WHERE barcode = ?"), {barcode});
}

std::optional<ProductRef> first_product_named(db::Connection& conn, const QString& name) {
  return first_product(conn, QStringLiteral("WHERE name = ? ORDER BY rowid LIMIT 1"), {name});
}

std::optional<ProductRef> line_product(db::Connection& conn, const QString& barcode,
                                       const QString& name) {
  if (!barcode.isEmpty()) return product_by_barcode(conn, barcode);
  // An old line without a barcode: the product the reports give it.
  const ProductCatalog catalog(conn, std::vector<LineKey>{{name, QString()}});
  const ProductEntry* product = catalog.find(name.toStdString(), {});
  if (!product) return std::nullopt;
  return product_by_barcode(conn, QString::fromStdString(product->barcode));
}

QHash<QString, ProductRef> products_by_barcodes(db::Connection& conn, const QStringList& barcodes) {
  QHash<QString, ProductRef> found;
  if (barcodes.isEmpty()) return found;
  // A sale reads its lines' products on every save: the text is made in one buffer, and the
  // rows are read off the cursor.
  QString sql;
  sql.reserve(kLineColumns.size() + 24 + 2 * barcodes.size());
  sql += kLineColumns;
  sql += QLatin1String("WHERE barcode IN (");
  sql += db::placeholders(barcodes.size());
  sql += QLatin1Char(')');
  db::Params params;
  params.reserve(barcodes.size());
  for (const QString& b : barcodes) params << b;
  found.reserve(barcodes.size());
  conn.each_row(sql, params, [&found](const db::RowCursor& p) {
    ProductRef ref = product_ref(p);
    const QString barcode = ref.barcode;
    found.insert(barcode, std::move(ref));
  });
  return found;
}

std::optional<UnitPrices> find_unit_prices(db::Connection& conn, const QString& barcode,
                                           const QString& name) {
  static const QString columns = QStringLiteral(
      "SELECT price, price_special, price_wholesale, price_semi_wholesale, can_sell_carton, "
      "carton_price, carton_price_special, carton_price_wholesale, "
      "carton_price_semi_wholesale, unit, barcode, unit_en, unit_fr FROM products ");
  const auto row =
      barcode.isEmpty()
          ? conn.fetch_one(columns + QStringLiteral("WHERE name = ? ORDER BY rowid LIMIT 1"),
                           {name})
          : conn.fetch_one(columns + QStringLiteral("WHERE barcode = ?"), {barcode});
  if (!row) return std::nullopt;
  UnitPrices p;
  for (int i = 0; i < 4; ++i) {
    if (!row->is_null(i)) p.piece_prices[i] = row->real(i);
    if (!row->is_null(5 + i)) p.carton_prices[i] = row->real(5 + i);
  }
  p.can_sell_carton = row->integer(4) != 0;
  p.unit = row->text(9);
  p.barcode = row->text(10);
  p.unit_names = unit_names(p.unit, row->text(11), row->text(12));
  return p;
}

}  // namespace pos::catalog
