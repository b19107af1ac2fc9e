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

// The three amounts a sale holds now (null where it holds none).
struct StoredAmounts {
  QVariant total_amount;
  QVariant paid_amount;
  QVariant remaining_debt;
};

// Why a sale cannot hold its amounts.
enum class FiguresFault {
  not_a_number,  // none, a text that is no number, NaN
  out_of_range,  // infinite, or beyond any amount the till takes (kMaxAmount)
  negative,
  do_not_add_up,  // the remaining debt is not max(0, total - paid) in cents, as printed
};

// The one check of a sale's amounts, before any of them is stored. Each amount given must be a
// number from 0 to kMaxAmount (a text counts as the number it reads as, as the column stores
// it), and the remaining debt must be the total less the paid amount in cents, each rounded as
// a statement prints it (half to even), and 0 where more was paid than the total (an
// overpayment, which a sale here may hold): over the three
// given, or, where some are left out, over them with the ones `stored` holds, when those add
// up. None: the figures may stand.
std::optional<FiguresFault> figures_fault(const SaleFigures& figures,
                                          const StoredAmounts& stored = {});

enum class FiguresFrom {
  correction,  // made here: the sale waits to go up
  service,     // only a sale with no edit waiting here, and only when a value differs
};

// True when the row changed. Figures that figures_fault refuses over the row's own are never
// written: false, and the row stays as it was.
bool write_sale_figures(db::Connection& conn, qint64 id, const SaleFigures& figures,
                        FiguresFrom from);

}  // namespace pos::sales
