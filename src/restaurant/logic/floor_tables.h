#pragma once
// The restaurant tables of the floor plan: loading the active ones, adding one with the next free
// number at the next grid slot, saving a table's number and seats, deleting it and storing where
// its card was dropped. Each write is one transaction on its own connection; a database failure
// throws db::DbError with nothing stored.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <vector>

#include "restaurant/logic/floor_plan.h"

namespace pos::restaurant {

// The active tables in id order.
std::vector<RestaurantTable> load_tables();

// The longest table number: it is shown on a card and asks the service for the table's QR code.
inline constexpr int kMaxTableNumber = 20;

// The smallest positive whole number whose plain decimal text is none of `taken`, digits compared
// as numbers ("١" takes 1), the rest as exact text ("01" does not take 1).
QString next_table_number(const QStringList& taken);

// Where the card of a new table goes when `count` tables are loaded: six slots a row, 140 px
// apart, rows 120 px apart, the first at (40, 40).
QPointF grid_slot(int count);

struct AddedTable {
  qint64 id = 0;
  QString table_number;
};
// Adds a table of 4 seats with the next free number at the slot after `loaded_count` tables.
AddedTable add_table(int loaded_count);

enum class TableSave {
  saved,
  number_required,  // the number is empty once trimmed
  number_too_long,  // longer than kMaxTableNumber
  seats_invalid,    // the seats are not a whole number
  number_taken,     // another active table has the number, its digits read as numbers
  table_gone,       // the row no longer exists
};
// The number as typed without control characters and trimmed, the seats as typed; empty seats
// count as 4.
TableSave save_table(qint64 id, const QString& number_text, const QString& seats_text);

// Marks the table deleted (its row stays); false when the row no longer exists.
bool delete_table(qint64 id);

// Stores where the card was dropped.
FloorWrite persist_position(qint64 id, double pos_x, double pos_y);

}  // namespace pos::restaurant
