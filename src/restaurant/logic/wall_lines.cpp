/*
 * Stores the wall lines and finds the one under a press. Coordinates are checked for being finite
 * before a write and replaced by 0 on loading, so the geometry below works on finite input. The
 * hit test runs on the loaded list, not on the database, so callers reload after a change.
 */
#include "restaurant/logic/wall_lines.h"

#include <algorithm>
#include <cmath>

#include "core/db.h"
#include "restaurant/logic/row_write.h"

namespace pos::restaurant {

namespace {

bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

std::vector<WallLine> load_lines() {
  auto conn = connect_db();
  std::vector<WallLine> out;
  // Each coordinate is checked by itself: an infinite x beside a y of 50 loads as (0, 50).
  const auto at = [](const db::Row& row, int i) {
    const double v = row.real(i);
    return std::isfinite(v) ? v : 0.0;
  };
  for (const db::Row& row : conn.execute(
           QStringLiteral("SELECT id, x1, y1, x2, y2 FROM restaurant_wall_lines ORDER BY id")))
    out.push_back({row.integer(0), at(row, 1), at(row, 2), at(row, 3), at(row, 4)});
  return out;
}

std::optional<qint64> add_line(double x1, double y1, double x2, double y2) {
  if (!finite({x1, y1, x2, y2})) return std::nullopt;
  auto conn = connect_db();
  db::WriteTransaction tx(conn);
  conn.execute(
      QStringLiteral("INSERT INTO restaurant_wall_lines (x1, y1, x2, y2) VALUES (?, ?, ?, ?)"),
      {x1, y1, x2, y2});
  const qint64 id = conn.last_insert_rowid();
  tx.commit();
  return id;
}

bool delete_line(qint64 id) {
  return change_one_row(QStringLiteral("DELETE FROM restaurant_wall_lines WHERE id = ?"), {id});
}

FloorWrite persist_line_endpoint(qint64 id, LineEnd end, double x, double y) {
  if (!finite({x, y})) return FloorWrite::not_finite;
  // The column names come only from these two fixed pairs.
  const QString sql =
      end == LineEnd::start
          ? QStringLiteral("UPDATE restaurant_wall_lines SET x1 = ?, y1 = ? WHERE id = ?")
          : QStringLiteral("UPDATE restaurant_wall_lines SET x2 = ?, y2 = ? WHERE id = ?");
  return change_one_row(sql, {x, y, id}) ? FloorWrite::stored : FloorWrite::gone;
}

double point_segment_distance(double px, double py, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double length_sq = dx * dx + dy * dy;
  // A line whose ends coincide has no direction; without this the division below would be by zero.
  if (length_sq == 0) return std::hypot(px - x1, py - y1);
  // t is the foot of the perpendicular as a share of the line. For (0, 0) to (10, 0), the point
  // (5, 3) gives 0.5 and distance 3; (14, 3) gives 1.4, held to 1, and distance 5.
  double t = ((px - x1) * dx + (py - y1) * dy) / length_sq;
  t = std::max(0.0, std::min(1.0, t));
  return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

std::optional<qint64> find_line_at(const std::vector<WallLine>& lines, double x, double y) {
  std::optional<qint64> best;
  double best_distance = LINE_HIT_TOLERANCE;
  for (const WallLine& line : lines) {
    const double d = point_segment_distance(x, y, line.x1, line.y1, line.x2, line.y2);
    // Starting from the tolerance, <= both admits a line at exactly 8 px and lets a later, equally
    // near line replace an earlier one.
    if (d <= best_distance) {
      best = line.id;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace pos::restaurant
