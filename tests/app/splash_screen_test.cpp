#include "app/splash_screen.h"

#include <gtest/gtest.h>

namespace pos {
namespace {

TEST(SplashScreen, CentredOnTheScreenRoundedDown) {
  EXPECT_EQ(app::splash_position(1920, 1080), QPoint(310, 115));
  EXPECT_EQ(app::splash_position(1366, 768), QPoint(33, -41));
  EXPECT_EQ(app::splash_position(1280, 720), QPoint(-10, -65));
}

}  // namespace
}  // namespace pos
