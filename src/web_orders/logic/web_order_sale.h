#pragma once
// Turning a web order into a local cash sale: the lines that carry a SKU, their stock, the sale
// row and its activity row in one write transaction. The row keeps the order number, so an
// order becomes a sale at most once, however often or however fast Save is pressed.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/db.h"
#include "web_orders/logic/web_order.h"

namespace pos::web_orders {

using ConnectionFactory = std::function<db::Connection()>;

struct SaleLine {
  QString barcode;  // the SKU, trimmed
  QString name;
  double qty = 0;
  double price = 0;
  double total = 0;  // qty x price when the order gives none (or the number 0)
};

// The order's lines with a SKU, in order. Throws WebOrderError for an item that is not an
// object, or for a figure read_number or checked_figure refuses: a quantity, price or total
// below zero or beyond kMaxAmount, and a line or the sale whose total would be.
std::vector<SaleLine> sale_lines(const WebOrder& order);
// The stored line text, the form every sale keeps.
QString items_detail(const std::vector<SaleLine>& lines);

struct WebSale {
  enum class Outcome {
    Saved,
    NoLines,          // no line carries a SKU: nothing written
    AlreadyRecorded,  // an earlier sale holds this order: nothing written
  };
  Outcome outcome = Outcome::NoLines;
  qint64 invoice_id = 0;  // the new sale, or the earlier one
  double total = 0;
};

// Writes and commits on one connection from `connect`. Database failures (a refused activity
// row included) throw and leave nothing behind. Throws WebOrderError before opening the
// database for unreadable lines.
WebSale save_as_invoice(const ConnectionFactory& connect, const WebOrder& order,
                        const QString& employee_name);

}  // namespace pos::web_orders
