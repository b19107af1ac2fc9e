#pragma once
// Sizes of the sales screen that follow the window: the cart panel's width, the weights of the
// cart columns and summary rows, the dragged width, the height of the product grid's frame.

#include <QString>
#include <array>
#include <optional>

namespace pos::sales {

// A share of the window within 300..410.
int compute_cart_width(int window_width);
// The width the cashier dragged (the stored setting text), kept within 280 and 0.55 of the
// window; the automatic width when nothing usable is stored.
int effective_cart_width(int window_width, const QString& stored);
// The candidate width while the handle is dragged `delta` screen pixels from the press.
int dragged_cart_width(int start_width, int delta, bool is_ltr, int window_width);

// Weights of the columns "name", "qty", "price", "total" for a cart width.
std::array<int, 4> cart_column_widths(int cart_width);
// The same in display order (reversed right to left), for the summary rows' grid.
std::array<int, 4> summary_column_widths(int cart_width, bool is_ltr);

// The product frame's new height, or none when it should stay as it is.
std::optional<int> fitted_products_height(int center_height, int categories_height,
                                          int pending_height, int current_height);

}  // namespace pos::sales
