#pragma once
// The point-of-sale page: the cart panel on the end side, its drag handle, and the products
// side (categories, held orders, product cards) on the start side. The page composes them and
// the flows behind them (cart lines, checkout, held orders, keyboard); the work itself is in
// the logic library.

#include <QFrame>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "core/user.h"
#include "ui/live_scaling.h"

class QLineEdit;

namespace pos {

class ModalWindow;

namespace sales {

class CartFlow;
class CartPanel;
class CartResizer;
class CheckoutFlow;
class HeldOrdersFlow;
class ProductGrid;
class ProductsArea;
class SalesKeys;
class ShiftDialogs;

class SalesTab : public QFrame, public LiveScalingMixin {
  Q_OBJECT

 public:
  // `user_data` none (or an empty record) stands for an employee named "موظف".
  SalesTab(QWidget* parent, std::function<void()> refresh_callback,
           std::optional<UserData> user_data = std::nullopt);
  ~SalesTab() override;

  // What the main window and the other pages call.
  void refresh_current_view();
  void adjust_cart_width(int window_width);
  void apply_grid_columns_setting();
  void bind_global_shortcuts();
  void focus_search_field();

  // The sale: the customer, the products, checkout, held orders and returns.
  void select_customer(const QString& name, const QString& price_type = QString());
  void on_product_search();
  void on_category_select(std::optional<qint64> cat_id);
  void save_sale();
  void hold_current_order(bool silent = false);
  void resume_pending_order(qint64 order_id);
  void open_returns_modal();
  // The cash-register dialogs, made on first use.
  ShiftDialogs* shift_dialogs();
  // The mobile top-up dialog; its confirmed top-up becomes a cart line.
  void open_flexy_dialog();

  // The page's components, for tests.
  CartPanel* cart_panel() const { return cart_panel_; }
  ProductsArea* products_side() const { return products_; }
  ProductGrid* product_grid() const;
  QLineEdit* product_entry() const;
  QFrame* resize_handle() const;
  ModalWindow* returns_dialog() const { return returns_overlay_; }

 signals:
  // A product load reached the grid (its cards are built) or was dropped as stale.
  void products_rendered(int load_token, bool shown);

 private:
  void create_widgets();
  void wire_components();

  std::function<void()> refresh_callback_;
  UserData user_;
  bool is_ltr_ = false;
  std::optional<qint64> current_category_id_;
  QPointer<ModalWindow> returns_overlay_;
  ShiftDialogs* shift_dialogs_ = nullptr;

  CartPanel* cart_panel_ = nullptr;
  ProductsArea* products_ = nullptr;
  CartResizer* resizer_ = nullptr;
  CartFlow* cart_ = nullptr;
  CheckoutFlow* checkout_ = nullptr;
  HeldOrdersFlow* held_ = nullptr;
  SalesKeys* keys_ = nullptr;
};

}  // namespace sales

// The page is known by this name in the main window.
using sales::SalesTab;

}  // namespace pos
