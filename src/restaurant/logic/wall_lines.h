#pragma once
// The wall lines of the floor plan: their statements and the hit test that finds the line under
// a press. Writes throw db::DbError with nothing stored.

#include <optional>
#include <vector>

#include "restaurant/logic/floor_plan.h"

namespace pos::restaurant {

// Every stored line in id order (the drawing order); an end stored at no place on the floor
// reads as (0, 0).
std::vector<WallLine> load_lines();
// Stores a new line and returns its id; none, and nothing stored, for an end that is no place on
// the floor.
std::optional<qint64> add_line(double x1, double y1, double x2, double y2);
// False when the line no longer exists.
bool delete_line(qint64 id);
// Rewrites one end of the line.
FloorWrite persist_line_endpoint(qint64 id, LineEnd end, double x, double y);

// Distance from the point to the segment; past either end it is the distance to that end.
double point_segment_distance(double px, double py, double x1, double y1, double x2, double y2);
// The line within LINE_HIT_TOLERANCE of the point (the bound included); among equally near
// lines the last in the list, which is drawn on top.
std::optional<qint64> find_line_at(const std::vector<WallLine>& lines, double x, double y);

}  // namespace pos::restaurant
