#pragma once
// The value of the stock, one row per product (raw materials and empty stock included): stock
// times the unit cost or the sale price, largest first; equal values keep the table's order.

#include <QString>
#include <optional>

#include "core/db.h"
#include "reports/logic/grouped_reports.h"

namespace pos::reports {

enum class InventoryValuation { purchase, sale };

// The stored page choice ("purchase", "sale").
std::optional<InventoryValuation> inventory_valuation(const QString& value);

GroupedRows inventory_rows(db::Connection& conn, InventoryValuation valuation);

}  // namespace pos::reports
