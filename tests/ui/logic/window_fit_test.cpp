// A restored window never opens larger than the free area of its screen.
#include "ui/logic/window_fit.h"

#include <gtest/gtest.h>

namespace pos {
namespace {

struct FitCase {
  const char* what;
  QSize wanted;
  QRect available;
  QRect expected;
};

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, FitsAndCentres) {
  EXPECT_EQ(fitted_window_rect(GetParam().wanted, GetParam().available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowFit,
    ::testing::Values(
        // 1366 x 768 with a 40-px task bar at the bottom: the height is cut, the width kept.
        FitCase{"small", {1300, 850}, {0, 0, 1366, 728}, {33, 0, 1300, 728}},
        FitCase{"large", {1300, 850}, {0, 0, 1920, 1040}, {310, 95, 1300, 850}},
        FitCase{"smaller than wanted both ways", {1300, 850}, {0, 0, 1280, 680}, {0, 0, 1280, 680}},
        // A second screen to the right, its task bar on top.
        FitCase{"offset", {1300, 850}, {1920, 30, 1366, 738}, {1953, 30, 1300, 738}},
        FitCase{"no screen", {1300, 850}, {}, {0, 0, 1300, 850}}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// With its title bar and borders the frame, not only the inside, keeps to the free area: the
// title bar of a window as tall as the screen would be off its top.
TEST(WindowFit, TheFrameWithItsDecorationsFitsTheArea) {
  const QMargins frame(4, 30, 4, 4);
  struct Case {
    const char* what;
    QSize wanted;
    QRect available;
  } cases[] = {
      {"cut both ways", {1300, 850}, {0, 0, 1280, 680}},
      {"cut in height", {1300, 850}, {0, 0, 1366, 728}},
      {"fits", {1300, 850}, {0, 0, 1920, 1040}},
      {"second screen", {1300, 850}, {1920, 30, 1366, 738}},
  };
  for (const Case& c : cases) {
    const QRect inside = fitted_window_rect(c.wanted, c.available, frame);
    EXPECT_TRUE(c.available.contains(inside.marginsAdded(frame))) << c.what;
    EXPECT_LE(inside.width(), c.wanted.width()) << c.what;
    EXPECT_LE(inside.height(), c.wanted.height()) << c.what;
  }
  EXPECT_EQ(fitted_window_rect({1300, 850}, {0, 0, 1920, 1040}, frame), QRect(310, 108, 1300, 850));
}

}  // namespace
}  // namespace pos
