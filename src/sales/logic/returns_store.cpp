#include "sales/logic/returns_store.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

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
    if (!line.qty) {
      throw ReturnSearchError(line.qty_text);
    }
    total_sold += *line.qty;
    auto it = std::find_if(found.names.begin(), found.names.end(),
                           [&](const ReturnableName& n) { return n.name == line.name; });
    if (it == found.names.end()) {
      found.names.push_back({line.name, 0, 0, line.price, line.barcode});
      it = found.names.end() - 1;
    }
    it->sold += *line.qty;
  }
  bool any_returnable = false;
  for (ReturnableName& n : found.names) {
    n.returnable = std::max(0.0, n.sold - returned.value(n.name, 0.0));
    any_returnable = any_returnable || n.returnable > 0;
  }
  found.status = !any_returnable && total_sold > 0 ? FindStatus::FullyReturned : FindStatus::Found;
  return found;
}

LineResult make_return_line(db::Connection& conn, const std::vector<ReturnableName>& sale,
                            const std::vector<ReturnLine>& chosen, const QString& name_text,
                            const QString& qty_text) {
  LineResult result;
  const QString name = name_text.trimmed();
  if (name.isEmpty()) {
    result.refusal = LineRefusal::EmptyName;
    return result;
  }
  const auto qty = parse_amount(qty_text);
  if (!qty || *qty <= 0) {
    result.refusal = LineRefusal::InvalidQty;
    return result;
  }
  ReturnLine line{name, *qty, 0, 0, QString(), 1, QString()};
  const auto bound = std::find_if(sale.begin(), sale.end(),
                                  [&](const ReturnableName& n) { return n.name == name; });
  std::optional<catalog::ProductRef> product;
  if (bound != sale.end()) {
    double already = 0;
    for (const ReturnLine& c : chosen) {
      if (c.name == name) already += c.qty;
    }
    if (*qty + already > bound->returnable) {
      result.refusal = LineRefusal::ExceedsQuantity;
      result.returnable = bound->returnable;
      result.remaining = bound->returnable - already;
      return result;
    }
    // By its barcode; rows written before lines carried one, by the catalogue's one rule.
    product = catalog::line_product(conn, bound->barcode, name);
    line.price = bound->price.value_or(product ? product->price : 0.0);
  } else {
    product = catalog::product_by_barcode(conn, name);
    if (!product) product = catalog::first_product_named(conn, name);
    line.price = product ? product->price : 0.0;
  }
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
    double asked = 0;
    for (const ReturnLine& line : lines) {
      if (line.name == name.name) asked += line.qty;
    }
    if (asked > name.returnable) return false;
  }
  const QString now = clock::now_stamp();
  for (const ReturnLine& line : lines) {
    conn.execute(QStringLiteral("INSERT INTO sales_returns (sale_id, product_name, quantity, "
                                "price, total, reason) VALUES (?, ?, ?, ?, ?, ?)"),
                 {sale_id, line.name, line.qty, line.price, line.total, reason});
    if (line.barcode.isEmpty()) continue;
    const double pieces = line.qty * line.factor;
    catalog::move_stock(conn, line.barcode, pieces, line.unit_text, now);
  }
  tx.commit();
  return true;
}

}  // namespace pos::sales
