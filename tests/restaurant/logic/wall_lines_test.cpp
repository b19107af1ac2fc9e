// Wall lines: the hit test's distance, tolerance and ties, and the stored rows.
#include "restaurant/logic/wall_lines.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos::restaurant {
namespace {

TEST(PointSegmentDistance, RightAnglesInsideEndPointsOutside) {
  struct Case {
    double px, py, x1, y1, x2, y2, distance;
  };
  const std::vector<Case> cases{
      {50, 8, 0, 0, 100, 0, 8},      // at right angles
      {108, 0, 0, 0, 100, 0, 8},     // past the end, along the line
      {-6, -8, 0, 0, 100, 0, 10},    // before the start
      {3, 4, 0, 0, 0, 0, 5},         // a line of length zero
      {60, 50, 50, 0, 50, 100, 10},  // upright line
      {0, 0, 10, 10, 20, 20, std::hypot(10, 10)},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(point_segment_distance(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.distance)
        << c.px << "," << c.py;
}

TEST(FindLineAt, ToleranceBoundAndTies) {
  const std::vector<WallLine> lines{
      {3, 0, 100, 200, 100}, {7, 100, 0, 100, 200}, {9, 300, 300, 300, 300}};
  struct Case {
    double x, y;
    std::optional<qint64> hit;
  };
  const std::vector<Case> cases{
      {50, 108, 3},      // exactly 8 px hits
      {50, 108.01, {}},  // just beyond misses
      {100, 100, 7},     // both at 0: the higher id
      {104, 104, 7},     // both at 4: the higher id
      {101, 103, 7},     // nearer the upright line
      {103, 101, 3},     // nearer the flat line
      {208, 100, 3},     // 8 px past the end
      {209, 100, {}},    // 9 px past the end
      {305, 300, 9},     // a line of length zero is found
      {400, 400, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(find_line_at(lines, c.x, c.y), c.hit) << c.x << "," << c.y;
  EXPECT_EQ(find_line_at({}, 0, 0), std::nullopt);
}

class WallLinesTest : public ::testing::Test {
 protected:
  test::TempProgramDir dir;
};

TEST_F(WallLinesTest, EachEndRewritesItsOwnPairOnly) {
  const qint64 id = add_line(10, 20, 30, 40).value();
  ASSERT_EQ(persist_line_endpoint(id, LineEnd::start, 0, 5), FloorWrite::stored);
  auto lines = load_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(std::vector<double>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
            std::vector<double>({0, 5, 30, 40}));
  ASSERT_EQ(persist_line_endpoint(id, LineEnd::end, 900, 700), FloorWrite::stored);
  lines = load_lines();
  EXPECT_EQ(std::vector<double>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
            std::vector<double>({0, 5, 900, 700}));
}

TEST_F(WallLinesTest, NewLinesGetHigherIdsAfterDeletions) {
  const qint64 a = add_line(0, 0, 1, 1).value();
  const qint64 b = add_line(0, 0, 2, 2).value();
  ASSERT_TRUE(delete_line(b));
  const qint64 c = add_line(0, 0, 3, 3).value();
  EXPECT_GT(c, b);
  std::vector<qint64> ids;
  for (const WallLine& l : load_lines()) ids.push_back(l.id);
  EXPECT_EQ(ids, (std::vector<qint64>{a, c}));
}

TEST_F(WallLinesTest, ALineThatIsGoneIsAFailure) {
  const qint64 id = add_line(0, 0, 1, 1).value();
  ASSERT_TRUE(delete_line(id));
  EXPECT_FALSE(delete_line(id));
  EXPECT_EQ(persist_line_endpoint(id, LineEnd::end, 5, 5), FloorWrite::gone);
  EXPECT_TRUE(load_lines().empty());
}

TEST_F(WallLinesTest, EndsThatAreNoPlaceOnTheFloorAreRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(add_line(0, 0, inf, 1));
  EXPECT_FALSE(add_line(nan, 0, 1, 1));
  const qint64 id = add_line(0, 0, 1, 1).value();
  EXPECT_EQ(persist_line_endpoint(id, LineEnd::end, -inf, 5), FloorWrite::not_finite);
  EXPECT_EQ(persist_line_endpoint(id, LineEnd::start, 5, nan), FloorWrite::not_finite);
  const auto lines = load_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(std::vector<double>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
            std::vector<double>({0, 0, 1, 1}));
  // One stored by an earlier version is drawn from the floor's corner.
  {
    auto c = connect_db();
    c.execute("UPDATE restaurant_wall_lines SET x2 = ? WHERE id = ?", {inf, id});
    c.commit();
  }
  EXPECT_EQ(load_lines().at(0).x2, 0);
}

}  // namespace
}  // namespace pos::restaurant
