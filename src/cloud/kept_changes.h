#pragma once
// Whether a change made here to a row the service already holds stays on this computer. The
// pushes know it, from what they sent and the request the row makes now, and define it beside
// those requests (cloud/pushes.cpp); a pull asks it through this header alone, so that no pull
// includes a push.

#include <QString>

#include "core/db.h"

namespace pos::cloud {

// True for a row of a POST-only kind ("customer_payments", "supplier_transactions",
// "expenses", "wage_transactions") that the service acknowledged and that has changed here
// since: its change stays on this computer, so a pull keeps its values.
bool change_kept_local(db::Connection& conn, const QString& table, qint64 row_id);

}  // namespace pos::cloud
