/*
 * Looks up suppliers and products for the form with LIKE queries, and works out which result row
 * the keys select. A product search first asks the substring index how many candidates the text
 * has, then either narrows the query with them or reads the table directly. Each path ends in the
 * same LIKE test and the same row mapping. The two highlight functions work on an index and a
 * count alone, with -1 for no highlight.
 */
#include "inventory/logic/purchase_search.h"

#include "core/product_search.h"
#include "core/text.h"

namespace pos::inventory {

// The text is bound as a parameter, not pasted into the SQL. An empty text makes the pattern "%%",
// which fits any name that is not NULL, so up to five suppliers still come back.
std::vector<SupplierMatch> search_suppliers(db::Connection& conn, const QString& text) {
  const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
  std::vector<SupplierMatch> out;
  for (const db::Row& r : conn.execute(QStringLiteral("SELECT id, name, debt FROM suppliers "
                                                      "WHERE name LIKE ? OR phone LIKE ? LIMIT 5"),
                                       {pattern, pattern})) {
    out.push_back({r.integer(0), r.text(1), r.real(2)});
  }
  return out;
}

double supplier_debt(db::Connection& conn, qint64 supplier_id) {
  const auto row =
      conn.fetch_one(QStringLiteral("SELECT debt FROM suppliers WHERE id=?"), {supplier_id});
  return row ? row->real(0) : 0.0;
}

QString PurchaseProduct::display_name(const QString& lang) const {
  if (lang == QLatin1String("en") && !name_en.isEmpty()) return name_en;
  if (lang == QLatin1String("fr") && !name_fr.isEmpty()) return name_fr;
  return name;
}

namespace {

// Past this many index candidates the plain read is the quicker one.
constexpr int kIndexedCandidates = 500;

// product_rows reads these columns by position, so their order must change together with it. The
// text stops at WHERE for the conditions to be appended.
const QString kColumns = QStringLiteral(
    "SELECT barcode, name, cost, price, stock, price_special, price_wholesale, "
    "price_semi_wholesale, unit, name_en, name_fr FROM products WHERE ");
// The parentheses matter once the index condition is put in front with AND: without them it would
// bind to the first LIKE only, and the other three would match outside the candidates.
const QString kMatches =
    QStringLiteral("(name LIKE ? OR barcode LIKE ? OR name_en LIKE ? OR name_fr LIKE ?) LIMIT 5");

std::vector<PurchaseProduct> product_rows(const std::vector<db::Row>& rows) {
  std::vector<PurchaseProduct> out;
  out.reserve(rows.size());
  for (const db::Row& r : rows) {
    // Values go in by position and must follow the field order of PurchaseProduct. A NULL stock
    // becomes "0".
    out.push_back({r.text(0), r.text(1), r.real(2), r.real(3),
                   r.is_null(4) ? QStringLiteral("0") : value_text(r[4]), r.real(5), r.real(6),
                   r.real(7), r.text(8), r.text(9), r.text(10)});
  }
  return out;
}

}  // namespace

std::vector<PurchaseProduct> search_purchase_products(db::Connection& conn, const QString& text) {
  const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
  const db::Params params{pattern, pattern, pattern, pattern};
  // A text few products hold is looked up through the index; a common one is found quickly by
  // the plain read, which stops at the fifth match.
  if (const auto match = product_search_query(text)) {
    try {
      // Asks for one more than the limit, so a count capped at 501 still tells "too many" from
      // exactly 500.
      const qint64 candidates = indexed_candidates(conn, *match, kIndexedCandidates + 1);
      if (candidates > kIndexedCandidates) {
        return product_rows(conn.execute(kColumns + kMatches, params));
      }
      // The index query's placeholder comes first in the SQL, so its value must precede the four
      // patterns.
      db::Params indexed{*match};
      indexed.append(params);
      return product_rows(
          conn.execute(kColumns +
                           QStringLiteral("barcode IN (SELECT k.barcode FROM product_search s "
                                          "JOIN product_search_keys k ON k.doc = s.rowid "
                                          "WHERE product_search MATCH ?) AND ") +
                           kMatches,
                       indexed));
    } catch (const db::DbError&) {
      // A file without a usable index: the plain read still answers.
    }
  }
  // Reached when the text gives no index query or the indexed attempt threw. An error in this read
  // goes up to the caller.
  return product_rows(conn.execute(kColumns + kMatches, params));
}

// With 5 rows, Down from 4 gives 5 % 5 = 0. Up from 0 gives -1, whose remainder in C++ is still
// -1, so count is added to reach 4. With no rows the index is returned unchanged, which also
// avoids a remainder by zero.
int step_highlight(int index, int count, bool down) {
  if (count <= 0) return index;
  const int next = down ? index + 1 : index - 1;
  return ((next % count) + count) % count;
}

// An index past the end, left from a longer list, counts as no highlight: index 4 with one row
// chooses row 0, with three rows nothing.
std::optional<int> return_choice(int index, int count) {
  if (index >= 0 && index < count) return index;
  if (count == 1) return 0;
  return std::nullopt;
}

}  // namespace pos::inventory
