#pragma once

struct CartLine final {
  double price = 0;
};

// double line_total(const CartLine& line);
