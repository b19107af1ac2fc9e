// The cart panel's width, the column weights and the product frame's height.
#include "sales/logic/sales_geometry.h"

#include <gtest/gtest.h>

namespace pos::sales {
namespace {

TEST(CartWidth, AutomaticAndStoredWidths) {
  struct Case {
    int window;
    QString stored;
    int expected;
  };
  const std::vector<Case> cases = {
      {1366, "", 382},
      {1000, "", 300},
      {1600, "", 410},
      {1074, "", 300},
      {1465, "", 410},
      {1366, "350", 350},
      {1366, "900", 751},
      {1366, "100", 280},
      // Anything that is not a whole number is the automatic width.
      {1366, "350.5", 382},
      {1366, "abc", 382},
      {1366, "35o", 382},
      // The floor wins over the share on a narrow window.
      {400, "350", 280},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(effective_cart_width(c.window, c.stored), c.expected)
        << c.window << " " << c.stored.toStdString();
  }
}

TEST(CartWidth, ColumnWeightsFollowTheCartWidth) {
  using W = std::array<int, 4>;
  EXPECT_EQ(cart_column_widths(382), (W{127, 42, 67, 76}));
  EXPECT_EQ(cart_column_widths(410), (W{136, 45, 72, 82}));
  EXPECT_EQ(cart_column_widths(300), (W{100, 35, 55, 60}));
  EXPECT_EQ(cart_column_widths(280), (W{93, 35, 55, 60}));
  EXPECT_EQ(summary_column_widths(382, true), (W{127, 42, 67, 76}));
  EXPECT_EQ(summary_column_widths(382, false), (W{76, 67, 42, 127}));
}

TEST(CartWidth, DragFollowsThePointerWithinBounds) {
  // Cart on the right (left to right): pulling the handle left widens it.
  EXPECT_EQ(dragged_cart_width(382, -50, true, 1366), 432);
  EXPECT_EQ(dragged_cart_width(382, 50, false, 1366), 432);
  EXPECT_EQ(dragged_cart_width(382, 50, true, 1366), 332);
  EXPECT_EQ(dragged_cart_width(382, -1000, true, 1366), 751);
  EXPECT_EQ(dragged_cart_width(382, 1000, true, 1366), 280);
}

TEST(ProductsHeight, FillsWhatTheStripsLeave) {
  EXPECT_EQ(fitted_products_height(700, 50, 1, 560), 639);
  EXPECT_EQ(fitted_products_height(700, 50, 1, 638), std::nullopt);  // within 2
  EXPECT_EQ(fitted_products_height(700, 50, 1, 636), 639);
  EXPECT_EQ(fitted_products_height(161, 50, 1, 560), std::nullopt);  // 100 or less
}

}  // namespace
}  // namespace pos::sales
