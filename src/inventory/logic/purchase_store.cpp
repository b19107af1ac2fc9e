/*
 * Saves a purchase in one write transaction: product stock and costs, the receipt, the supplier's
 * ledger entry and the activity log. Checks that need no database come first, before a connection
 * is opened. The supplier's debt is then read under the write lock and the new debt worked out
 * from it. Each refusal returns before the commit, and the result carries the saved purchase only
 * after it. purchase_total gives the sum that is saved, and preview_new_debt uses the same debt
 * formula for a typed payment.
 */
#include "inventory/logic/purchase_store.h"

#include <QHash>
#include <QStringList>

#include "catalog/logic/product_lookup.h"
#include "catalog/logic/stock_move.h"
#include "core/activity_log.h"
#include "core/clock.h"
#include "core/device_id.h"
#include "core/format.h"
#include "core/text.h"
#include "products_editor/logic/product_store.h"
#include "suppliers/logic/supplier_writes.h"

namespace pos::inventory {

namespace {

// The unit texts of the products on the list, read in one statement.
QHash<QString, QString> product_units(db::Connection& conn, const QList<PurchaseLine>& lines) {
  // A product can stand on several lines, so each barcode is asked for once; lines without one are
  // left out.
  QStringList barcodes;
  for (const PurchaseLine& l : lines) {
    if (!l.barcode.isEmpty() && !barcodes.contains(l.barcode)) barcodes << l.barcode;
  }
  QHash<QString, QString> units;
  const auto products = catalog::products_by_barcodes(conn, barcodes);
  for (auto it = products.cbegin(); it != products.cend(); ++it) units.insert(it.key(), it->unit);
  return units;
}

// One UPDATE per line: the stock move, the cost, the sale prices when the line carries them and
// the expiry when it has one. False when no product row has the barcode.
bool update_product(db::Connection& conn, const PurchaseLine& line, const QString& unit,
                    const QString& stamp) {
  catalog::StockReceipt receipt;
  receipt.barcode = line.barcode;
  receipt.pieces = line.stock_increase();
  receipt.unit_text = unit;
  // The cost of one piece, not of the unit bought: a box of 12 at 600 passes 50.
  receipt.piece_cost = line.piece_cost;
  if (line.carries_prices())
    receipt.prices =
        catalog::StockReceipt::Prices{line.price, line.special, line.wholesale, line.semi};
  receipt.expiry_date = line.expiry_date;
  return catalog::receive_stock(conn, receipt, stamp);
}

}  // namespace

double purchase_total(const QList<PurchaseLine>& lines) {
  double total = 0;
  for (const PurchaseLine& l : lines) total += l.total;
  return total;
}

// Text that is no number counts as 0 here, so the preview can follow half-typed input, while
// save_purchase refuses it. With a debt of 1000, a total of 1200 and 500 paid the result is 1700.
double preview_new_debt(double previous_debt, double total, const QString& paid_text) {
  const double paid = parse_number(paid_text).value_or(0.0);
  return previous_debt + (total - paid);
}

// Expected problems come back as a refusal. Database errors are not caught here and reach the
// caller as exceptions.
SavePurchaseResult save_purchase(const ConnectionFactory& connect, const PurchaseRequest& request) {
  SavePurchaseResult result;
  if (request.lines.isEmpty()) {
    result.refusal = PurchaseRefusal::EmptyList;
    return result;
  }
  if (request.supplier_text.trimmed().isEmpty()) {
    result.refusal = PurchaseRefusal::NoSupplier;
    return result;
  }
  // A blank field means nothing was paid, so the whole total goes onto the debt. Unreadable or
  // negative text is refused.
  double paid = 0;
  if (!request.paid_text.trimmed().isEmpty()) {
    const auto typed = parse_amount(request.paid_text);
    if (!typed || *typed < 0) {
      result.refusal = PurchaseRefusal::InvalidPaid;
      return result;
    }
    paid = *typed;
  }

  // The total is tested as well, since a quantity and a cost that are each in range can still
  // multiply out of it.
  for (const PurchaseLine& l : request.lines) {
    if (!amount_in_range(l.qty) || !amount_in_range(l.cost) || !amount_in_range(l.total)) {
      result.refusal = PurchaseRefusal::AmountOutOfRange;
      return result;
    }
  }
  SavedPurchase saved;
  saved.total = purchase_total(request.lines);
  saved.paid = paid;
  db::Connection conn = connect();
  // From the debt read to the commit under the write lock: the new debt is written as an
  // absolute value, so no payment or pull may land in between.
  db::WriteTransaction tx(conn);
  const auto supplier =
      suppliers::purchase_supplier(conn, request.supplier_id, request.supplier_text.trimmed());
  // An unknown supplier does not stop the purchase: the typed name is kept, the previous debt
  // counts as 0 and the ledger entry gets no supplier id.
  saved.known_supplier = supplier.has_value();
  saved.supplier_name = supplier ? supplier->name : request.supplier_text.trimmed();
  saved.previous_debt = supplier ? supplier->debt : 0.0;
  // Paying more than the total lowers the debt: 1000 + (300 - 500) = 800.
  saved.new_debt = saved.previous_debt + (saved.total - saved.paid);
  // The sum and the new debt are known only now, and are tested before the first write.
  if (!amount_in_range(saved.total) || !amount_in_range(saved.new_debt)) {
    result.refusal = PurchaseRefusal::AmountOutOfRange;
    return result;
  }

  // One stamp for all product rows of this purchase. The receipt and the ledger share a second
  // one, taken after the stock updates.
  const QString product_stamp = clock::now_stamp();
  const auto units = product_units(conn, request.lines);
  for (int i = 0; i < request.lines.size(); ++i) {
    const PurchaseLine& line = request.lines[i];
    // A line without a barcode moves no stock, but still counts in the total, the items and the
    // note.
    if (line.barcode.isEmpty()) continue;
    // Earlier lines may already be updated inside the transaction, so this must return without
    // committing, or half a purchase would stand. The index and name let the form point at the
    // line.
    if (!update_product(conn, line, units.value(line.barcode), product_stamp)) {
      result.refusal = PurchaseRefusal::ProductGone;
      result.line_index = i;
      result.line_name = line.name;
      return result;
    }
  }

  saved.date = clock::now_stamp();
  saved.items_json = suppliers::purchase_items_json(request.lines);
  // No value, rather than 0, tells the note that the supplier is unknown and not merely free of
  // debt.
  saved.note =
      suppliers::purchase_note(supplier ? std::optional<double>(saved.previous_debt) : std::nullopt,
                               saved.paid, saved.new_debt, request.lines);
  const UserData* user = request.user ? &*request.user : nullptr;
  // Stored as NULL when there is no user or the id is not positive; the creator's name is written
  // in either case.
  const QVariant employee_id = user && user->id > 0 ? QVariant(user->id) : QVariant();
  const QString creator = products::activity_user_name(user);
  // remaining_debt is the unpaid part of this purchase alone, 700 for a total of 1200 with 500
  // paid, not the supplier's whole debt. The values follow the column order.
  conn.execute(QStringLiteral("INSERT INTO purchase_receipts (supplier_name, total_amount, "
                              "paid_amount, remaining_debt, items_json, date, employee_id, "
                              "device_type, created_by_name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {saved.supplier_name, saved.total, saved.paid, saved.total - saved.paid,
                saved.items_json, saved.date, employee_id, QStringLiteral("computer"), creator});
  // Read straight after the INSERT, because a later insert on this connection, such as the
  // ledger's, would change it. The ledger entry needs this id, so the receipt has to be written
  // first.
  saved.receipt_id = conn.last_insert_rowid();
  stamp_service_key(conn, ServiceTable::PurchaseReceipts, saved.receipt_id);
  saved.ledger_id = suppliers::record_purchase(
      conn, {supplier ? std::optional<qint64>(supplier->id) : std::nullopt, saved.supplier_name,
             saved.total, saved.new_debt, saved.note, saved.date, saved.items_json, employee_id,
             creator, saved.receipt_id});
  // Given this connection, so the log entry is written within the same transaction as the
  // purchase.
  log_activity(creator, QStringLiteral("شراء"), QStringLiteral("مورد"), saved.supplier_name,
               QStringLiteral("عملية شراء من المورد: ") + saved.supplier_name +
                   QStringLiteral(" (إجمالي: ") + format_currency(saved.total) + QLatin1Char(')'),
               &conn);
  tx.commit();
  // Set after the commit, so a commit that throws reports no saved purchase.
  result.saved = saved;
  return result;
}

}  // namespace pos::inventory
