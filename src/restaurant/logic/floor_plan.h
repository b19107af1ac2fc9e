#pragma once
// What the restaurant floor plan stores and shows: the table and wall-line rows as loaded, and
// the sizes every part of the floor agrees on.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace pos::restaurant {

// Whole pixels of the floor.
inline constexpr int TABLE_WIDTH = 110;
inline constexpr int TABLE_HEIGHT = 95;
// Greatest move along each axis at which a press on a card is still a click.
inline constexpr int DRAG_THRESHOLD = 4;
// Greatest distance at which a press still hits a wall line.
inline constexpr int LINE_HIT_TOLERANCE = 8;
inline constexpr int HANDLE_RADIUS = 7;

// An active row of restaurant_tables.
struct RestaurantTable {
  qint64 id = 0;
  QString table_number;
  QString label;
  std::optional<qint64> capacity;  // none for a stored NULL
  double pos_x = 40;
  double pos_y = 40;
};

// A row of restaurant_wall_lines, in floor pixels.
struct WallLine {
  qint64 id = 0;
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};

// Which end of a wall line: start is (x1, y1), end is (x2, y2).
enum class LineEnd { start, end };

// How a change of a row on the floor went.
enum class FloorWrite {
  stored,
  not_finite,  // a position that is no place on the floor: nothing stored
  gone,        // the row no longer exists
};

}  // namespace pos::restaurant
