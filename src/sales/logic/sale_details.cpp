#include "sales/logic/sale_details.h"

#include "core/text.h"

namespace pos::sales {

std::vector<DetailLine> detail_lines(const QString& items_detail) {
  QList<QStringList> records = split_line_records(items_detail);
  if (records.size() == 1 && !items_detail.contains(QStringLiteral(" | ")) &&
      items_detail.contains(QLatin1Char('|'))) {
    records.clear();
    for (const QString& record : items_detail.split(QLatin1Char('|')))
      records << record.split(QLatin1Char('#'));
  }
  std::vector<DetailLine> lines;
  for (const QStringList& f : records) {
    if (f.size() < 3) continue;
    const auto qty = parse_number(f[1]);
    const auto price = parse_number(f[2]);
    if (!qty || !price) continue;
    double total = *qty * *price;
    if (f.size() >= 4) {
      const auto stored = parse_number(f[3]);
      if (!stored) continue;
      total = *stored;
    }
    lines.push_back({f[0], f[1], *qty, *price, total, f.size() > 4 ? f[4] : QString()});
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
  return SaleDetails{r->integer(0), r->text(1), r->text(2), r->text(3), r->real(4),
                     r->real(5),    r->real(6), r->real(7), detail_lines(r->text(8))};
}

printing::InvoiceSale details_invoice_sale(db::Connection& conn, const SaleDetails& sale,
                                           const QString& customer_label) {
  printing::InvoiceSale out;
  out.id = QString::number(sale.id);
  out.date = sale.date;
  out.customer = printing::stored_invoice_customer(conn, sale.customer_name, customer_label);
  for (const DetailLine& l : sale.lines)
    out.lines.push_back({l.name, l.qty, l.price, l.line_total, l.barcode});
  out.totals = {sale.total, sale.paid, 0.0, sale.remaining};
  out.payment_label = sale.payment_method;
  out.price_text = printing::PriceText::Shortest;
  return out;
}

}  // namespace pos::sales
