/*
 * Reads and changes the restaurant_tables rows behind the cards of the floor. Typed numbers are
 * cleaned before they are stored, and compared through number_key, so two spellings of the same
 * digits count as one table. Adding and saving check the other active rows inside the transaction
 * that writes, and a return before commit leaves the row as it was. Deleting and moving a table go
 * through change_one_row, which tells a missing row from a stored change.
 */
#include "restaurant/logic/floor_tables.h"

#include <cmath>

#include "core/db.h"
#include "core/text.h"
#include "restaurant/logic/row_write.h"

namespace pos::restaurant {

namespace {

constexpr qint64 kDefaultSeats = 4;
constexpr double kMissingPosition = 40;

// A stored position that is no place on the floor reads as a missing one.
double position(const db::Row& row, int i) {
  const double v = row.real(i, kMissingPosition);
  return std::isfinite(v) ? v : kMissingPosition;
}

// Characters that take no room: "1\u200B2" looks like "12" and must be the same number.
QString without_zero_width(QString text) {
  text.removeIf([](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x200B && u <= 0x200D) || u == 0x2060 || u == 0xFEFF;
  });
  return text;
}

// A table number as it is stored: without control, direction or zero-width characters.
QString clean_number(const QString& typed) {
  // Trimming comes last because dropping a hidden character can bare a space: a zero-width
  // character followed by " 5" becomes " 5", then "5".
  return without_zero_width(without_control_characters(typed)).trimmed();
}

// Table numbers are told apart with their digits read as numbers: "١٢" and "۱۲" are table 12.
// Rows stored before the zero-width characters were dropped compare without them too.
QString number_key(const QString& number) { return to_ascii_digits(without_zero_width(number)); }

}  // namespace

std::vector<RestaurantTable> load_tables() {
  auto conn = connect_db();
  std::vector<RestaurantTable> out;
  for (const db::Row& row : conn.execute(QStringLiteral(
           "SELECT id, table_number, label, capacity, pos_x, pos_y FROM restaurant_tables "
           "WHERE is_active = 1 ORDER BY id"))) {
    RestaurantTable t;
    t.id = row.integer(0);
    t.table_number = row.text(1);
    t.label = row.text(2);
    if (!row.is_null(3)) t.capacity = row.integer(3);
    t.pos_x = position(row, 4);
    t.pos_y = position(row, 5);
    out.push_back(std::move(t));
  }
  return out;
}

QString next_table_number(const QStringList& taken) {
  QStringList keys;
  // Taken numbers are compared as keys, so with "1", "٢" and "4" taken the search passes 1 and 2
  // and stops at 3.
  for (const QString& t : taken) keys << number_key(t);
  qint64 n = 1;
  while (keys.contains(QString::number(n))) ++n;
  return QString::number(n);
}

// The remainder picks the column and the quotient the row: count 7 gives column 1, row 1, which is
// (180, 160).
QPointF grid_slot(int count) { return QPointF(40 + (count % 6) * 140, 40 + (count / 6) * 120); }

AddedTable add_table(int loaded_count) {
  auto conn = connect_db();
  // Opened before the taken numbers are read, so the choice of a number and its insert belong to
  // one transaction.
  db::WriteTransaction tx(conn);
  QStringList taken;
  for (const db::Row& row : conn.execute(
           QStringLiteral("SELECT table_number FROM restaurant_tables WHERE is_active = 1")))
    taken << row.text(0);
  AddedTable added;
  added.table_number = next_table_number(taken);
  const QPointF slot = grid_slot(loaded_count);
  conn.execute(
      QStringLiteral("INSERT INTO restaurant_tables (table_number, capacity, pos_x, pos_y) "
                     "VALUES (?, ?, ?, ?)"),
      {added.table_number, kDefaultSeats, slot.x(), slot.y()});
  added.id = conn.last_insert_rowid();
  tx.commit();
  return added;
}

TableSave save_table(qint64 id, const QString& number_text, const QString& seats_text) {
  const QString number = clean_number(number_text);
  if (number.isEmpty()) return TableSave::number_required;
  // Measured after cleaning, so characters that are dropped do not count towards the limit.
  if (number.size() > kMaxTableNumber) return TableSave::number_too_long;
  const QString seats_typed = seats_text.trimmed();
  qint64 seats = kDefaultSeats;
  if (!seats_typed.isEmpty()) {
    const std::optional<qint64> parsed = parse_int(seats_typed);
    if (!parsed) return TableSave::seats_invalid;
    seats = *parsed;
  }
  auto conn = connect_db();
  db::WriteTransaction tx(conn);
  // The table's own row is left out, otherwise saving new seats under an unchanged number would be
  // refused as taken.
  for (const db::Row& other : conn.execute(QStringLiteral("SELECT table_number FROM "
                                                          "restaurant_tables WHERE is_active = 1 "
                                                          "AND id != ?"),
                                           {id})) {
    if (number_key(other.text(0)) == number_key(number)) return TableSave::number_taken;
  }
  conn.execute(
      QStringLiteral("UPDATE restaurant_tables SET table_number = ?, capacity = ? WHERE id = ?"),
      {number, seats, id});
  // Zero changed rows means no row has this id; changes() has to be read before another statement
  // runs on the connection.
  if (conn.changes() == 0) return TableSave::table_gone;
  tx.commit();
  return TableSave::saved;
}

// Clearing is_active also frees the number, since add_table and save_table look at active rows
// only.
bool delete_table(qint64 id) {
  return change_one_row(QStringLiteral("UPDATE restaurant_tables SET is_active = 0 WHERE id = ?"),
                        {id});
}

FloorWrite persist_position(qint64 id, double pos_x, double pos_y) {
  if (!std::isfinite(pos_x) || !std::isfinite(pos_y)) return FloorWrite::not_finite;
  return change_one_row(
             QStringLiteral("UPDATE restaurant_tables SET pos_x = ?, pos_y = ? WHERE id = ?"),
             {pos_x, pos_y, id})
             ? FloorWrite::stored
             : FloorWrite::gone;
}

}  // namespace pos::restaurant
