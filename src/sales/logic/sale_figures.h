#pragma once
// A sale's figures and lines written over what it holds: by a correction here, or from the
// service for a synced sale that another computer or the phone corrected. Either way the sale's
// record of the customer's debt after it moves with its remaining debt. No stock moves here:
// a correction moves it itself, and a product's stock comes from the service as its whole figure.

#include <QVariant>
#include <optional>

#include "core/db.h"

namespace pos::sales {

// Each in the column of its name; one not given keeps what is stored.
struct SaleFigures {
  std::optional<QVariant> total_amount;
  std::optional<QVariant> paid_amount;
  std::optional<QVariant> remaining_debt;
  std::optional<QVariant> items_detail;
  std::optional<QVariant> payment_method;
  std::optional<QVariant> due_date;
};

enum class FiguresFrom {
  correction,  // made here: the sale waits to go up
  service,     // only a sale with no edit waiting here, and only when a value differs
};

// True when the row changed.
bool write_sale_figures(db::Connection& conn, qint64 id, const SaleFigures& figures,
                        FiguresFrom from);

}  // namespace pos::sales
