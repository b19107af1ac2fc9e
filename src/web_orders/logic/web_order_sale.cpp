#include "web_orders/logic/web_order_sale.h"

#include "catalog/logic/product_lookup.h"
#include "catalog/logic/stock_move.h"
#include "core/activity_log.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/text.h"
#include "sales/logic/web_order_sales.h"

namespace pos::web_orders {

namespace {

// The stored cash label, whatever the interface language.
constexpr const char* kCashLabel = "نقد";
constexpr const char* kDefaultEmployee = "موظف";

// A line total given as the number 0 or not at all is worked out; a text "0" is kept. To the
// cent, as the sale stores it.
double line_total(const QJsonValue& total, double qty, double price) {
  const bool given =
      total.isString() ? !total.toString().isEmpty() : total.isDouble() && !is_empty_value(total);
  return to_cents(given ? read_number(total) : checked_figure(qty * price));
}

}  // namespace

std::vector<SaleLine> sale_lines(const WebOrder& order) {
  std::vector<SaleLine> lines;
  for (const WebOrderItem& item : order.items()) {
    const QString sku = item.sku();
    if (sku.isEmpty()) continue;
    SaleLine line{sku, item.name(), read_number(item.qty()), read_number(item.price()), 0};
    line.total = line_total(item.total(), line.qty, line.price);
    lines.push_back(line);
  }
  // The sale's total is checked with its lines, before anything is written.
  double total = 0;
  for (const SaleLine& line : lines) total = checked_figure(total + line.total);
  return lines;
}

QString items_detail(const std::vector<SaleLine>& lines) {
  QList<QStringList> records;
  for (const SaleLine& line : lines) {
    records << QStringList{line.name, number_text(line.qty), number_text(line.price),
                           number_text(line.total), line.barcode};
  }
  return join_line_records(records);
}

WebSale save_as_invoice(const ConnectionFactory& connect, const WebOrder& order,
                        const QString& employee_name) {
  WebSale result;
  const std::vector<SaleLine> lines = sale_lines(order);
  if (lines.empty()) return result;
  const QString number = order.order_number();

  db::Connection conn = connect();
  // The check of an earlier sale and the write are one transaction, so two saves racing give
  // one sale.
  db::WriteTransaction tx(conn);
  if (const auto earlier = sales::web_order_sale_id(conn, number)) {
    result.outcome = WebSale::Outcome::AlreadyRecorded;
    result.invoice_id = *earlier;
    return result;
  }
  const QString stamp = clock::now_stamp();
  for (const SaleLine& line : lines) {
    result.total = to_cents(result.total + line.total);
    const auto product = catalog::product_by_barcode(conn, line.barcode);
    // A SKU without a product stays in the sale and moves no stock.
    if (!product) continue;
    catalog::move_stock(conn, line.barcode, -line.qty, product->unit, stamp);
  }
  const QString customer = order.customer_or_walk_in();
  result.invoice_id = sales::insert_web_order_sale(
      conn,
      {number, customer, result.total, QString::fromUtf8(kCashLabel), items_detail(lines), stamp});
  log_activity(employee_name.isEmpty() ? QString::fromUtf8(kDefaultEmployee) : employee_name,
               QStringLiteral("بيع"), QStringLiteral("فاتورة"), QString::number(result.invoice_id),
               QStringLiteral("فاتورة بيع من طلبية إلكترونية #") + number +
                   QStringLiteral(" للعميل: ") + customer + QStringLiteral(" (إجمالي: ") +
                   format_currency(result.total) + QLatin1Char(')'),
               &conn);
  tx.commit();
  result.outcome = WebSale::Outcome::Saved;
  return result;
}

}  // namespace pos::web_orders
