// Reads through the wrapper.
#include "core/db.h"

QString name_of(pos::db::Row& row) { return row.text(0); }
