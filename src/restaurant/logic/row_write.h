#pragma once
// The floor plan's changes of one existing row.

#include <QString>

#include "core/db.h"

namespace pos::restaurant {

// Runs one UPDATE or DELETE on its own connection and commits it only when it changed a row;
// false (nothing stored) when the row is gone.
bool change_one_row(const QString& sql, const db::Params& params);

}  // namespace pos::restaurant
