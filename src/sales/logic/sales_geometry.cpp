/*
 * Integer arithmetic on pixel sizes, with no state and no widgets. The automatic width has its own
 * range, while a stored or dragged width goes through one shared limit, so a drag and the later
 * reading of its setting agree.
 */
#include "sales/logic/sales_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "core/text.h"

namespace pos::sales {

namespace {

constexpr int kMinCart = 280;

int bounded(int window_width, qint64 wanted) {
  const qint64 share = static_cast<qint64>(window_width * 0.55);
  // The floor wins over the share on very narrow windows.
  return static_cast<int>(std::max<qint64>(kMinCart, std::min(share, wanted)));
}

}  // namespace

int compute_cart_width(int window_width) {
  // A window of 1200 gives 336; one of 1920 would give 537 and is held at 410.
  const int w = static_cast<int>(window_width * 0.28);
  return std::max(300, std::min(410, w));
}

int effective_cart_width(int window_width, const QString& stored) {
  if (stored.isEmpty()) return compute_cart_width(window_width);
  const auto saved = parse_int(stored);
  if (!saved) return compute_cart_width(window_width);
  return bounded(window_width, *saved);
}

int dragged_cart_width(int start_width, int delta, bool is_ltr, int window_width) {
  // The handle sits on the cart's inner edge: pulling it toward the products widens the cart.
  const int candidate = is_ltr ? start_width - delta : start_width + delta;
  return bounded(window_width, candidate);
}

std::array<int, 4> cart_column_widths(int cart_width) {
  const double ratio = cart_width / 450.0;
  // At a cart width of 450 the bases stand as they are; at 270 the ratio is 0.6 and the four
  // minimums apply: 90, 35, 55, 60.
  auto w = [ratio](int base, int minimum) {
    return std::max(minimum, static_cast<int>(base * ratio));
  };
  return {w(150, 90), w(50, 35), w(80, 55), w(90, 60)};
}

std::array<int, 4> summary_column_widths(int cart_width, bool is_ltr) {
  auto w = cart_column_widths(cart_width);
  if (!is_ltr) std::reverse(w.begin(), w.end());
  return w;
}

std::optional<int> fitted_products_height(int center_height, int categories_height,
                                          int pending_height, int current_height) {
  const int remaining = center_height - (categories_height + 10 + pending_height);
  // With a center of 700, categories 60 and pending 40, 590 remain: a current height of 560
  // becomes 590, one of 589 stays.
  if (remaining > 100 && std::abs(remaining - current_height) > 2) return remaining;
  return std::nullopt;
}

}  // namespace pos::sales
