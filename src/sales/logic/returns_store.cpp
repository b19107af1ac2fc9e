/*
 * Takes a return from lookup to stored rows. find_sale_for_return merges a sale's lines by stored
 * name and subtracts earlier returns; make_return_line matches the typed text against that result
 * and checks it together with the lines already chosen; record_return repeats the lookup inside
 * its transaction before it inserts rows and moves stock. The stored name is the key throughout,
 * while shown names and barcodes only help to find it.
 */
#include "sales/logic/returns_store.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "catalog/logic/product_catalog.h"
#include "catalog/logic/product_lookup.h"
#include "catalog/logic/stock_move.h"
#include "core/clock.h"
#include "core/text.h"
#include "sales/logic/cart.h"
#include "sales/logic/sold_lines.h"

namespace pos::sales {

FoundSale find_sale_for_return(db::Connection& conn, const QString& invoice_text) {
  FoundSale found;
  const QString number = invoice_text.trimmed();
  if (number.isEmpty()) return found;
  const auto sale = conn.fetch_one(
      QStringLiteral("SELECT id, total_amount, date, items_detail FROM sales_transactions "
                     "WHERE id=?"),
      {number});
  if (!sale) {
    found.status = FindStatus::NotFound;
    return found;
  }
  found.id = sale->integer(0);
  found.total_amount = sale->real(1);
  found.date = sale->text(2);

  QHash<QString, double> returned;
  const auto rows =
      conn.execute(QStringLiteral("SELECT product_name, SUM(quantity), date FROM sales_returns "
                                  "WHERE sale_id=? GROUP BY product_name"),
                   {found.id});
  for (const db::Row& row : rows) returned[row.text(0)] = row.real(1);
  if (!rows.empty()) found.last_return_date = rows.back().text(2);

  double total_sold = 0;
  // Records of fewer than two fields are no line; an unreadable quantity stops the search.
  for (const SoldLine& line : sold_lines(sale->text(3))) {
    if (line.fields < 2) continue;
    // One unreadable quantity would leave the sold total too low, so the whole search throws
    // instead of giving a partial answer.
    if (!line.qty) {
      throw ReturnSearchError(line.qty_text);
    }
    total_sold += *line.qty;
    // Lines of one name share an entry, which keeps the price and barcode of the first. Lines of 3
    // and 2 with 1 already returned give 5 sold and 4 returnable.
    auto it = std::find_if(found.names.begin(), found.names.end(),
                           [&](const ReturnableName& n) { return n.name == line.name; });
    if (it == found.names.end()) {
      found.names.push_back(
          {.name = line.name, .shown = {}, .price = line.price, .barcode = line.barcode});
      // push_back may move the vector's storage, so the iterator has to be taken again before it
      // is used.
      it = found.names.end() - 1;
    }
    it->sold += *line.qty;
  }
  // The names the receipt printed, which the cashier reads and types back.
  std::vector<catalog::LineKey> keys;
  keys.reserve(found.names.size());
  for (const ReturnableName& n : found.names) keys.push_back({n.name, n.barcode});
  const QStringList shown = catalog::shown_line_names(conn, keys);
  bool any_returnable = false;
  for (size_t i = 0; i < found.names.size(); ++i) {
    ReturnableName& n = found.names[i];
    n.shown = shown.value(static_cast<qsizetype>(i), n.name);
    n.returnable = std::max(0.0, n.sold - returned.value(n.name, 0.0));
    any_returnable = any_returnable || n.returnable > 0;
  }
  // A sale without any sold quantity has nothing returnable either, but it is reported as Found,
  // not as fully returned.
  found.status = !any_returnable && total_sold > 0 ? FindStatus::FullyReturned : FindStatus::Found;
  return found;
}

const ReturnableName* sale_name_for(const std::vector<ReturnableName>& sale, const QString& text) {
  const QString typed = text.trimmed();
  // Without this, an empty text would match any entry that has no barcode.
  if (typed.isEmpty()) return nullptr;
  const auto first = [&](const auto& matches) -> const ReturnableName* {
    for (const ReturnableName& n : sale) {
      if (matches(n)) return &n;
    }
    return nullptr;
  };
  const auto same = [&](const QString& a) { return a.compare(typed, Qt::CaseInsensitive) == 0; };
  // A product's piece and carton lines share its barcode: a scan takes the first one left.
  const std::function<bool(const ReturnableName&)> tries[] = {
      [&](const ReturnableName& n) { return n.name == typed; },
      [&](const ReturnableName& n) { return n.shown == typed; },
      [&](const ReturnableName& n) { return n.barcode == typed && n.returnable > 0; },
      [&](const ReturnableName& n) { return n.barcode == typed; },
      [&](const ReturnableName& n) { return same(n.name) || same(n.shown); },
  };
  // Each test runs over the whole sale before the next one starts, so an exact name on the last
  // line wins over a barcode on the first. The barcode test without a quantity check still finds a
  // fully returned name, which make_return_line then refuses as ExceedsQuantity instead of
  // NotOnSale. The pointer refers into `sale` and lasts only as long as that vector is unchanged.
  for (const auto& matches : tries) {
    if (const ReturnableName* found = first(matches)) return found;
  }
  return nullptr;
}

LineResult make_return_line(db::Connection& conn, const std::vector<ReturnableName>& sale,
                            const std::vector<ReturnLine>& chosen, const QString& name_text,
                            const QString& qty_text) {
  LineResult result;
  if (name_text.trimmed().isEmpty()) {
    result.refusal = LineRefusal::EmptyName;
    return result;
  }
  const auto qty = parse_amount(qty_text);
  if (!qty || *qty <= 0) {
    result.refusal = LineRefusal::InvalidQty;
    return result;
  }
  const ReturnableName* bound = sale_name_for(sale, name_text);
  if (!bound) {
    result.refusal = LineRefusal::NotOnSale;
    return result;
  }
  const QString& name = bound->name;
  double already = 0;
  for (const ReturnLine& c : chosen) {
    if (c.name == name) already += c.qty;
  }
  // With 5 returnable and 3 chosen, typing 3 makes 6 and is refused with 2 remaining.
  if (*qty + already > bound->returnable) {
    result.refusal = LineRefusal::ExceedsQuantity;
    result.returnable = bound->returnable;
    result.remaining = bound->returnable - already;
    return result;
  }
  // Factor 1 and the empty barcode stay when no product is found; record_return then stores the
  // row and moves no stock.
  ReturnLine line{name, *qty, 0, 0, QString(), 1, QString()};
  // By its barcode; rows written before lines carried one, by the catalogue's one rule.
  const std::optional<catalog::ProductRef> product =
      catalog::line_product(conn, bound->barcode, name);
  // The price recorded on the sale comes first, then the product's current price, then 0.
  line.price = bound->price.value_or(product ? product->price : 0.0);
  if (product) {
    line.barcode = product->barcode;
    line.factor = stock_factor(name, product->names, product->unit);
    line.unit_text = product->unit;
  }
  line.total = line.qty * line.price;
  result.line = line;
  return result;
}

std::optional<QString> chosen_reason(const QString& custom_text, const QString& combo_text,
                                     const QString& prompt) {
  // Typed text is returned trimmed, the combo entry as it stands; either one equal to the prompt
  // counts as no reason.
  QString reason = custom_text.trimmed();
  if (reason.isEmpty()) reason = combo_text;
  if (reason.trimmed().isEmpty() || reason == prompt) return std::nullopt;
  return reason;
}

bool record_return(db::Connection& conn, qint64 sale_id, const std::vector<ReturnLine>& lines,
                   const QString& reason) {
  // What is still returnable is read again under the write lock: another till may have taken
  // back some of the same sale since the dialog looked.
  db::WriteTransaction tx(conn);
  const FoundSale now_found = find_sale_for_return(conn, QString::number(sale_id));
  for (const ReturnableName& name : now_found.names) {
    // Summed per name, since two lines of 3 each pass against 5 returnable but together do not.
    // The check covers all names before the first insert, so a refusal leaves nothing written.
    double asked = 0;
    for (const ReturnLine& line : lines) {
      if (line.name == name.name) asked += line.qty;
    }
    if (asked > name.returnable) return false;
  }
  const QString now = clock::now_stamp();
  for (const ReturnLine& line : lines) {
    // The row must carry the stored name: find_sale_for_return subtracts returns by exactly that
    // text.
    conn.execute(QStringLiteral("INSERT INTO sales_returns (sale_id, product_name, quantity, "
                                "price, total, reason) VALUES (?, ?, ?, ?, ?, ?)"),
                 {sale_id, line.name, line.qty, line.price, line.total, reason});
    if (line.barcode.isEmpty()) continue;
    // Stock is counted in pieces: 2 returned units with a factor of 12 bring back 24.
    const double pieces = line.qty * line.factor;
    catalog::move_stock(conn, line.barcode, pieces, line.unit_text, now);
  }
  tx.commit();
  return true;
}

}  // namespace pos::sales
