/*
 * Stacks the category strip, the held-orders strip and the card grid in one column and gives the
 * grid a fixed height computed from what the two strips need. The height is set in
 * fit_grid_height, reached from a delayed first call, from resizeEvent, from a refresh of the held
 * orders and from layout requests of the category strip. The grid is created last, so a fit that
 * arrives during construction finds no grid and does nothing.
 */
#include "sales/products_area.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/safe_after.h"
#include "sales/category_strip.h"
#include "sales/held_orders_strip.h"
#include "sales/logic/sales_geometry.h"
#include "sales/product_grid.h"

namespace pos::sales {

ProductsArea::ProductsArea(QWidget* parent, bool is_ltr, int grid_columns,
                           const ScaleRegistrar& scale)
    : QFrame(parent) {
  setObjectName(QStringLiteral("center_panel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  categories_ = new CategoryStrip(this, is_ltr, scale);
  layout->addSpacing(5);
  layout->addWidget(categories_);
  layout->addSpacing(5);
  categories_->reload();

  held_orders_ = new HeldOrdersStrip(this, is_ltr);
  connect(held_orders_, &HeldOrdersStrip::refreshed, this, [this] { fit_grid_height(); });
  layout->addWidget(held_orders_);
  held_orders_->refresh();

  grid_ = new ProductGrid(this, grid_columns, scale);
  layout->addWidget(grid_);
  layout->addStretch(1);

  categories_->installEventFilter(this);
  _safe_after(this, 50, guarded([this] { fit_grid_height(); }));
}

bool ProductsArea::eventFilter(QObject* watched, QEvent* event) {
  // The category buttons grow with the screen's scale after the grid was fitted: fit again.
  if (watched == categories_ && event->type() == QEvent::LayoutRequest) {
    // Posted to a later turn of the event loop, so the strip has handled the layout request itself
    // before its height is measured.
    QTimer::singleShot(0, this, guarded([this] { fit_grid_height(); }));
  }
  return QFrame::eventFilter(watched, event);
}

void ProductsArea::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  run_guarded([this] { fit_grid_height(); });
}

void ProductsArea::fit_grid_height() {
  if (!grid_) return;
  // What the categories and the held orders need, not what a crowded layout left them.
  const auto needed = [](const QWidget* w) {
    return std::max({w->height(), w->minimumHeight(), w->minimumSizeHint().height()});
  };
  const auto height = fitted_products_height(this->height(), needed(categories_),
                                             needed(held_orders_), grid_->height());
  // Without a result the grid keeps the height it already has.
  if (height) grid_->setFixedHeight(*height);
}

}  // namespace pos::sales
