/*
 * Reads a saved sale for display and turns it into an invoice for reprinting. load_sale_details
 * parses the items text through detail_lines, and the totals are worked out from the row's amounts
 * when asked for. Product names are a separate step: details_invoice_sale copies the names its
 * lines hold at that moment, so show_product_names has to run on the sale's lines before it or on
 * the invoice's lines after it.
 */
#include "sales/logic/sale_details.h"

#include <cstdio>
#include <exception>

#include "catalog/logic/product_catalog.h"
#include "sales/logic/sold_lines.h"

namespace pos::sales {

// The 0.005 keeps rounding in the subtraction from rejecting a good row. With a total of 100 and
// 60 paid, a debt after of 70 gives 30 before the sale, while a debt after of 0 gives none.
std::optional<printing::InvoiceTotals> SaleDetails::totals_as_made() const {
  // A customer's debt never falls below 0, so a debt after the sale smaller than what the sale
  // left unpaid was never recorded.
  if (debt_after < total - paid - 0.005) return std::nullopt;
  return printing::InvoiceTotals{total, paid, previous_debt(), debt_after};
}

printing::InvoiceTotals SaleDetails::shown_totals() const {
  return totals_as_made().value_or(printing::InvoiceTotals{total, paid, 0.0, remaining});
}

std::vector<DetailLine> detail_lines(const QString& items_detail) {
  std::vector<DetailLine> lines;
  for (const SoldLine& l : sold_lines(items_detail, LineBars::spaced_else_bare)) {
    if (l.fields < 3 || !l.qty || !l.price) continue;
    // Without a stored total the line is quantity x price; one that does not read leaves it out.
    if (l.fields >= 4 && !l.total) continue;
    // A stored total is used even where it differs from quantity x price.
    const double total = l.fields >= 4 ? *l.total : *l.qty * *l.price;
    lines.push_back({l.name, l.qty_text, *l.qty, *l.price, total, l.barcode});
  }
  return lines;
}

std::optional<SaleDetails> load_sale_details(db::Connection& conn, qint64 sale_id) {
  const auto r = conn.fetch_one(
      QStringLiteral("SELECT id, customer_name, date, payment_method, total_amount, paid_amount, "
                     "remaining_debt, customer_debt_after, items_detail FROM sales_transactions "
                     "WHERE id = ?"),
      {sale_id});
  if (!r) return std::nullopt;
  // Filled by position, so the order here must follow the members of SaleDetails. Two swapped
  // amounts would still compile.
  return SaleDetails{r->integer(0), r->text(1), r->text(2),
                     r->text(3),    r->real(4), r->real(5),
                     r->real(6),    r->real(7), detail_lines(r->text(8))};
}

namespace {

// Serves both line types, which share the members name and barcode. The names come back by index,
// one for each key in the same order, and are assigned only after the lookup has returned, so a
// lookup that throws leaves the lines as they were.
template <class Line>
void show_names(db::Connection& conn, std::vector<Line>& lines) {
  std::vector<catalog::LineKey> keys;
  keys.reserve(lines.size());
  for (const Line& l : lines) keys.push_back({l.name, l.barcode});
  const QStringList shown = catalog::shown_line_names(conn, keys);
  for (size_t i = 0; i < lines.size(); ++i) lines[i].name = shown[static_cast<qsizetype>(i)];
}

}  // namespace

void show_product_names(db::Connection& conn, std::vector<DetailLine>& lines) {
  show_names(conn, lines);
}

void show_product_names(db::Connection& conn, std::vector<printing::InvoiceLine>& lines) {
  show_names(conn, lines);
}

void show_product_names_or_keep(std::vector<printing::InvoiceLine>& lines) {
  try {
    // Opened inside the try, so a failed connection also ends with the stored names.
    auto conn = connect_db();
    show_names(conn, lines);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error reading product names: %s\n", e.what());
  }
}

printing::InvoiceSale details_invoice_sale(db::Connection& conn, const SaleDetails& sale,
                                           const QString& customer_label) {
  printing::InvoiceSale out;
  out.id = QString::number(sale.id);
  out.date = sale.date;
  out.customer = printing::stored_invoice_customer(conn, sale.customer_name, customer_label);
  for (const DetailLine& l : sale.lines)
    out.lines.push_back({l.name, l.qty, l.price, l.line_total, l.barcode});
  out.totals = sale.shown_totals();
  out.payment_label = sale.payment_method;
  return out;
}

}  // namespace pos::sales
