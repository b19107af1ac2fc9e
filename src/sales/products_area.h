#pragma once
// The products side of the sales page: the category strip, the held-orders strip and the grid
// of product cards, top to bottom. The grid takes the height the two strips leave it, fitted
// again whenever the side or a strip changes size.

#include <QFrame>

#include "sales/sales_tab_style.h"

namespace pos::sales {

class CategoryStrip;
class HeldOrdersStrip;
class ProductGrid;

class ProductsArea : public QFrame {
  Q_OBJECT

 public:
  ProductsArea(QWidget* parent, bool is_ltr, int grid_columns, const ScaleRegistrar& scale);

  CategoryStrip* categories() const { return categories_; }
  HeldOrdersStrip* held_orders() const { return held_orders_; }
  ProductGrid* grid() const { return grid_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit_grid_height();

  CategoryStrip* categories_ = nullptr;
  HeldOrdersStrip* held_orders_ = nullptr;
  // None until built: the held orders are first read before it.
  ProductGrid* grid_ = nullptr;
};

}  // namespace pos::sales
