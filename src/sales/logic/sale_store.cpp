#include "sales/logic/sale_store.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "catalog/logic/product_lookup.h"
#include "catalog/logic/stock_move.h"
#include "core/activity_log.h"
#include "core/clock.h"
#include "core/device_id.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "customers/accounts/logic/customer_debt.h"
#include "sales/logic/customer_lookup.h"
#include "sales/logic/remote_sales.h"

namespace pos::sales {

namespace {

// The products behind the lines, read in one statement.
QHash<QString, catalog::ProductRef> stock_products(db::Connection& conn,
                                                   const QList<CartLine>& lines) {
  QStringList barcodes;
  for (const CartLine& line : lines) {
    const QString& b = line.barcode;
    if (!b.isEmpty() && !barcodes.contains(b)) barcodes << b;
  }
  return catalog::products_by_barcodes(conn, barcodes);
}

// Stock leaves by the barcode on the line, in pieces: a carton line moves its cartons times the
// pieces per carton, and the carton count of a product sold by the carton follows the pieces.
void lower_stock(db::Connection& conn, const CartLine& line,
                 const QHash<QString, catalog::ProductRef>& products, const QString& stamp) {
  const auto product = products.constFind(line.barcode);
  if (product == products.cend()) return;  // a top-up line, a deleted product, no barcode
  const double factor = stock_factor(line.line_name(), product->names, product->unit);
  const double pieces = line.quantity * factor;
  catalog::move_stock(conn, product.key(), -pieces, product->unit, stamp);
}

}  // namespace

SaveSaleResult save_sale(const ConnectionFactory& connect, const SaleRequest& request) {
  SaveSaleResult result;
  if (request.lines.isEmpty()) {
    result.refusal = SaleRefusal::EmptyCart;
    return result;
  }
  SavedSale sale;
  sale.total = cart_total(request.lines);
  for (const CartLine& line : request.lines) {
    if (!amount_in_range(line.quantity) || !amount_in_range(line.unit_price)) {
      result.refusal = SaleRefusal::AmountOutOfRange;
      return result;
    }
  }
  db::Connection conn = connect();
  // The account, its limit and the debt the paid amount may settle are read under the write
  // lock, so no other sale can move the debt between the checks and the write.
  db::WriteTransaction tx(conn);
  const CustomerAccount account = read_customer_account(conn, request.customer);
  sale.allow_credit = account.allow_credit;
  sale.previous_debt = account.debt;

  double typed = sale.total;
  if (sale.allow_credit) {
    const QString text = request.paid_text.trimmed();
    if (!text.isEmpty()) {
      const auto paid = parse_amount(text);
      if (!paid || *paid < 0) {
        result.refusal = SaleRefusal::InvalidPaidAmount;
        return result;
      }
      typed = *paid;
    }
  }
  const SaleDebt debt = sale_debt(account.debt, sale.total, typed);
  sale.paid = debt.paid;
  sale.unpaid = debt.unpaid;
  if (!amount_in_range(sale.total) || !amount_in_range(account.debt + sale.unpaid)) {
    result.refusal = SaleRefusal::AmountOutOfRange;
    return result;
  }

  if (request.credit_payment && !sale.allow_credit) {
    result.refusal = SaleRefusal::CreditNotAllowed;
    return result;
  }
  if (sale.allow_credit && sale.unpaid > 0 && account.credit_limit > 0 &&
      account.debt + sale.unpaid > account.credit_limit && !request.credit_limit_confirmed) {
    result.refusal = SaleRefusal::CreditLimitQuestion;
    result.limit_debt = account.debt + sale.unpaid;
    result.credit_limit = account.credit_limit;
    return result;
  }
  if (sale.unpaid > 0 && sale.allow_credit) {
    sale.due_date = request.due_date_text.trimmed();
    if (!sale.due_date.isEmpty() && !clock::valid_date_text(sale.due_date)) {
      result.refusal = SaleRefusal::InvalidDueDate;
      return result;
    }
  }

  sale.date = clock::now_stamp();
  const auto products = stock_products(conn, request.lines);
  for (const CartLine& line : request.lines) lower_stock(conn, line, products, sale.date);

  if (sale.allow_credit) {
    // The debt read back inside the same transaction, so the row carries what this sale left.
    std::optional<double> after;
    if (sale.unpaid > 0) {
      after = customers::add_to_debt(conn, request.customer, sale.unpaid);
    } else if (debt.overpaid > 0) {
      after = customers::settle_debt(conn, request.customer, debt.overpaid);
    } else {
      after = customers::debt_of(conn, request.customer);
    }
    if (!after) throw db::DbError("customer debt: no row changed", 0);
    sale.debt_after = *after;
  }

  const QString employee = request.employee_name.isEmpty() ? QString::fromUtf8(kDefaultEmployeeName)
                                                           : request.employee_name;
  static const IdentifiedInsert insert = identified_insert(
      ServiceTable::SalesTransactions,
      QStringLiteral("customer_name, total_amount, paid_amount, remaining_debt, payment_method, "
                     "items_detail, date, due_date, device_type, created_by_name, employee_id, "
                     "is_synced, customer_debt_after, shift_id"),
      // The drawer's open shift counts this sale's cash.
      QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, 'computer', ?, ?, 0, ?, (SELECT id FROM shifts "
                     "WHERE status = 'open' ORDER BY id DESC LIMIT 1)"));
  sale.id = insert_identified_row(
      conn, insert,
      {request.customer, sale.total, sale.paid, sale.unpaid, request.payment_label,
       items_detail_text(request.lines), sale.date,
       sale.due_date.isEmpty() ? QVariant() : QVariant(sale.due_date), employee,
       request.employee_id ? QVariant(*request.employee_id) : QVariant(),
       sale.allow_credit ? QVariant(sale.debt_after) : QVariant()});

  log_activity(employee, QStringLiteral("بيع"), QStringLiteral("فاتورة"), QString::number(sale.id),
               QStringLiteral("عملية بيع للعميل: ") + request.customer +
                   QStringLiteral(" (إجمالي: ") + format_currency(sale.total) + QLatin1Char(')'),
               &conn);
  tx.commit();
  result.sale = sale;
  return result;
}

QString sale_message(const SavedSale& sale) {
  QString msg = _("save_success", {format_currency(sale.total), format_currency(sale.paid)});
  if (sale.unpaid > 0) msg += _("debt_added", {format_currency(sale.unpaid)});
  if (sale.allow_credit) msg += _("total_debt", {format_currency(sale.debt_after)});
  return msg;
}

printing::InvoiceSale invoice_sale(const SaleRequest& request, const SavedSale& sale) {
  printing::InvoiceSale out;
  out.id = QString::number(sale.id);
  out.date = sale.date;
  out.customer.name = request.customer;
  for (const CartLine& line : request.lines)
    out.lines.push_back(
        {line.line_name(), line.quantity, line.unit_price, line.total(), line.barcode});
  out.totals = {sale.total, sale.paid, sale.previous_debt,
                sale.allow_credit ? sale.debt_after : 0.0};
  out.payment_label = request.payment_label;
  return out;
}

void rename_sales_customer(db::Connection& conn, const QString& old_name, const QString& name) {
  conn.execute(QStringLiteral("UPDATE sales_transactions SET customer_name=? WHERE "
                              "customer_name=?"),
               {name, old_name});
}

void take_service_rename_of_sales(db::Connection& conn, const QString& old_name,
                                  const QString& name) {
  // Own sales carry the identity they were made with and come back, if at all, under their
  // upload's id; a sale pulled from the service carries the service's id. Sent as they are, one
  // the service no longer holds would be made again there: the sales pull looks first.
  conn.execute(QStringLiteral("UPDATE sales_transactions SET customer_name = ?, is_synced = CASE "
                              "WHEN is_synced = 1 AND service_key <> '' AND %1 THEN ? ELSE "
                              "is_synced END WHERE customer_name = ?")
                   .arg(holds_no_service_sale_id(QStringLiteral("remote_id"))),
               {name, kResendOnceListed, old_name});
}

}  // namespace pos::sales
