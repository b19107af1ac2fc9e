/*
 * Reads the products list one window at a time and turns each database row into a typed record and
 * then into display texts. load_product_rows decides whether the substring index is worth using,
 * product_rows_statement writes the SQL with its values, and row_from picks the result apart by
 * column position. The column list, the positions in row_from and the order of the bound values
 * therefore have to change together. The text helpers further down work on loaded records alone
 * and run no query.
 */
#include "products/logic/product_rows.h"

#include <array>

#include "core/format.h"
#include "core/product_search.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::products {

namespace {

// Positions 0 to 26 are the columns every reader of the list takes by position; the row's own
// key comes last.
const char* const kColumns =
    "SELECT p.barcode, p.name, p.price, p.cost, p.stock, c.name, p.image_path, "
    "p.price_wholesale, p.price_semi_wholesale, p.price_special, p.min_stock, "
    "p.can_sell_carton, p.carton_cost, p.carton_price, p.carton_price_special, "
    "p.carton_price_wholesale, p.carton_price_semi_wholesale, p.carton_stock, p.unit, "
    "p.carton_image, p.is_discounted, p.discounted_price, p.carton_is_discounted, "
    "p.carton_discounted_price, p.name_en, p.name_fr, p.expiry_date, p.rowid ";

// Takes four placeholders, one per searched column, so the same pattern is bound four times. A
// NULL raw-material flag counts as "not raw"; `= 0` alone would drop those rows, since a
// comparison with NULL is not true.
const char* const kMatches =
    "(p.name LIKE ? OR p.barcode LIKE ? OR p.name_en LIKE ? OR p.name_fr LIKE ?) "
    "AND (p.is_raw_material = 0 OR p.is_raw_material IS NULL)";

// Beyond this many candidates a window is found sooner by reading the products in order,
// where the matches of a common text come early.
constexpr int kIndexedCandidateLimit = 5000;

// Neither NULL, nor zero, nor an empty text.
bool is_set(const QVariant& v) {
  if (v.isNull()) return false;
  // Text is judged by its length alone, so "0" stored as text counts as set while the number 0
  // does not.
  if (v.typeId() == QMetaType::QString) return !v.toString().isEmpty();
  return v.toDouble() != 0.0;
}

// SQLite can hand back text from a numeric column, so text goes through parse_number. NULL stays
// empty instead of becoming 0, because the two can mean different things later: a NULL threshold
// stands for 5 in is_low_stock, a stored 0 for 0.
std::optional<double> number(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  if (v.typeId() == QMetaType::QString) return parse_number(v.toString());
  return v.toDouble();
}

// Zero counts as unset, so a stored 0 and a NULL both end up as "0.00" in amount_or_zero.
bool amount_set(const std::optional<double>& v) { return v && *v != 0.0; }

QString text_or_empty(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The piece and carton columns stand in different orders in kColumns, so the caller passes the
// positions. For example, the piece price (2) comes before its cost (3), but the carton price (13)
// comes after its cost (12).
void read_figures(UnitFigures& unit, const db::Row& r, const std::array<int, 8>& at) {
  unit.price = number(r[at[0]]);
  unit.cost = number(r[at[1]]);
  unit.stock = number(r[at[2]]);
  unit.stock_text = r.is_null(at[2]) ? QString() : value_text(r[at[2]]);
  unit.special = number(r[at[3]]);
  unit.wholesale = number(r[at[4]]);
  unit.semi = number(r[at[5]]);
  unit.is_discounted = is_set(r[at[6]]);
  unit.discounted_price = number(r[at[7]]);
}

ProductRow row_from(const db::Row& r) {
  ProductRow row;
  row.barcode = text_or_empty(r[0]);
  row.name = text_or_empty(r[1]);
  // The LEFT JOIN yields NULL for a product without a category. An empty category name is treated
  // the same way, and row_cells then shows "-".
  if (is_set(r[5])) row.category = r[5].toString();
  row.min_stock = number(r[10]);
  row.unit = text_or_empty(r[18]);
  row.name_en = text_or_empty(r[24]);
  row.name_fr = text_or_empty(r[25]);
  row.expiry_date = is_set(r[26]) ? r[26].toString() : QString();
  row.key = r.integer(27);

  // Positions of price, cost, stock, special, wholesale, semi, discount flag and price.
  read_figures(row.piece, r, {2, 3, 4, 9, 7, 8, 20, 21});
  row.piece.image = text_or_empty(r[6]);
  read_figures(row.carton, r, {13, 12, 17, 14, 15, 16, 22, 23});
  row.carton.enabled = is_set(r[11]);
  // Needs row.unit, just as the image fallback on the next line needs row.piece.image; both must
  // be filled in before this point.
  row.carton.name = carton_name(row.unit);
  row.carton.image = is_set(r[19]) ? r[19].toString() : row.piece.image;
  return row;
}

// "0.00" whatever the decimals setting, as the list has always shown an unset price.
QString amount_or_zero(const std::optional<double>& v) {
  return amount_set(v) ? format_amount(*v) : QStringLiteral("0.00");
}

// Puts the combining stroke U+0336 after each character, which draws a line through it in plain
// text without rich text in the cell. "12" becomes four characters, hence the doubled reserve.
QString struck(const QString& text) {
  QString out;
  out.reserve(text.size() * 2);
  for (const QChar ch : text) {
    out += ch;
    out += QChar(0x0336);
  }
  return out;
}

// Counts the index matches, but the inner LIMIT stops at 5001, so a very common text costs no full
// count. A result of 5000 still uses the index; 5001 means "too many" and the products are read in
// order.
bool use_index_for(db::Connection& conn, const QString& match) {
  try {
    const qint64 candidates =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT rowid FROM product_search "
                                   "WHERE product_search MATCH ? LIMIT %1)")
                        .arg(kIndexedCandidateLimit + 1),
                    {match})
            .toLongLong();
    return candidates <= kIndexedCandidateLimit;
  } catch (const db::DbError&) {
    // A file without a usable index: reading the products still answers.
    return false;
  }
}

}  // namespace

// The placeholders are positional, so values are appended in the order the SQL names them: the
// index match if used, four patterns, then key and limit; or the category if given, then key and
// limit. `use_index` is only a wish: when product_search_query has no answer for the text, the
// plain LIKE form is built.
RowsStatement product_rows_statement(const ProductsQuery& query, qint64 after_key, int limit,
                                     bool use_index) {
  RowsStatement st;
  // Continues by key and not by offset: with key 120 and limit 50 it takes the first 50 matching
  // rows whose rowid is above 120. Rows added or deleted before that point do not shift the
  // window.
  const QString window = QStringLiteral(" AND p.rowid > ? ORDER BY p.rowid LIMIT ?");
  const QString joined = QStringLiteral("LEFT JOIN categories c ON p.category_id = c.id ");
  if (query.filtered) {
    // Every product, raw materials included; a NULL stock or threshold counts as in the list's
    // low-stock mark.
    QString where = QStringLiteral("WHERE 1");
    // "WHERE 1" is always true, so each filter can add its own AND whether or not another one is
    // present.
    if (query.low_stock_only)
      where += QStringLiteral(" AND COALESCE(p.stock, 0) <= COALESCE(p.min_stock, 5)");
    // The name comes from the LEFT JOIN, so products without a category have NULL here and drop
    // out.
    if (query.category_name) {
      where += QStringLiteral(" AND c.name = ?");
      st.params << *query.category_name;
    }
    st.sql = QString::fromLatin1(kColumns) + QStringLiteral("FROM products p ") + joined + where +
             window;
  } else {
    const QString pattern = QStringLiteral("%") + query.search + QStringLiteral("%");
    const auto match = use_index ? product_search_query(query.search) : std::nullopt;
    if (match) {
      // The index names the candidates; each is fetched by its key and still given the LIKE
      // test. CROSS JOIN keeps the candidates as the outer loop.
      st.sql = QStringLiteral(
                   "WITH m(barcode) AS MATERIALIZED (SELECT k.barcode FROM product_search s "
                   "JOIN product_search_keys k ON k.doc = s.rowid WHERE product_search MATCH ?) ") +
               QString::fromLatin1(kColumns) +
               QStringLiteral("FROM m CROSS JOIN products p ON p.barcode = m.barcode ") + joined +
               QStringLiteral("WHERE ") + QString::fromLatin1(kMatches) + window;
      st.params << *match;
    } else {
      st.sql = QString::fromLatin1(kColumns) + QStringLiteral("FROM products p ") + joined +
               QStringLiteral("WHERE ") + QString::fromLatin1(kMatches) + window;
    }
    st.params << pattern << pattern << pattern << pattern;
  }
  st.params << after_key << limit;
  return st;
}

// The index is probed again for each window of a search; the filtered list has no search text to
// look up and skips the probe. Both SQL forms sort by rowid, so `after_key` means the same to
// either.
std::vector<ProductRow> load_product_rows(db::Connection& conn, const ProductsQuery& query,
                                          qint64 after_key, int limit) {
  bool use_index = false;
  if (!query.filtered) {
    if (const auto match = product_search_query(query.search))
      use_index = use_index_for(conn, *match);
  }
  const RowsStatement st = product_rows_statement(query, after_key, limit, use_index);
  const auto rows = conn.execute(st.sql, st.params);
  std::vector<ProductRow> out;
  out.reserve(rows.size());
  for (const db::Row& r : rows) out.push_back(row_from(r));
  return out;
}

// "box|12" gives "box", "|12" gives an empty name, and "box" without a bar gives the translated
// word.
QString carton_name(const QString& unit) {
  if (!unit.isEmpty() && unit.contains(QLatin1Char('|')))
    return unit.section(QLatin1Char('|'), 0, 0);
  return _(QStringLiteral("carton"));
}

bool is_low_stock(const ProductRow& row) {
  // The defaults 0 and 5 repeat those of the low-stock filter in product_rows_statement; changed
  // in one place only, the mark and the filter would disagree. With no threshold, a stock of 5 is
  // low and 6 is not.
  return row.piece.stock.value_or(0.0) <= row.min_stock.value_or(5.0);
}

QString display_name(const ProductRow& row, const QString& lang) {
  if (lang == QLatin1String("en") && !row.name_en.isEmpty()) return row.name_en;
  if (lang == QLatin1String("fr") && !row.name_fr.isEmpty()) return row.name_fr;
  return row.name;
}

QString price_text(const UnitFigures& unit) {
  const QString plain = format_amount(unit.price.value_or(0.0));
  // The flag alone is not enough: without a discounted price above zero the plain price is shown.
  // A price of 10 discounted to 8 shows a struck 10, two spaces and 8.
  if (unit.is_discounted && unit.discounted_price && *unit.discounted_price > 0)
    return struck(plain) + QStringLiteral("  ") + format_amount(*unit.discounted_price);
  return plain;
}

QStringList row_cells(const ProductRow& row, Unit unit, const QString& lang) {
  const UnitFigures& figures =
      unit == Unit::piece ? row.piece : static_cast<const UnitFigures&>(row.carton);
  // The cells follow column_defs entry by entry, so a column moved or added there has to move here
  // too. Name, barcode, category and expiry belong to the product and are the same for both units.
  return {
      figures.stock_text,
      amount_or_zero(figures.semi),
      amount_or_zero(figures.wholesale),
      amount_or_zero(figures.special),
      amount_or_zero(figures.cost),
      price_text(figures),
      unit == Unit::piece ? _(QStringLiteral("piece")) : row.carton.name,
      display_name(row, lang),
      row.barcode,
      row.category.value_or(QStringLiteral("-")),
      _(figures.image.isEmpty() ? QStringLiteral("pt_no_image") : QStringLiteral("pt_view_image")),
      row.expiry_date.isEmpty() ? QStringLiteral("-") : row.expiry_date,
  };
}

}  // namespace pos::products
