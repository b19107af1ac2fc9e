#pragma once
// The point-of-sale page: the cart panel with the customer and product entries, the cart
// table and its summary, a drag handle, and the products area with the category strip, the
// held-orders strip and the grid of product cards. The work behind it is in product_lookup and
// customer_lookup; this class reads widgets, calls them and shows the results.

#include <QFrame>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/user.h"
#include "printing/logic/invoice_document.h"
#include "sales/logic/customer_lookup.h"
#include "sales/logic/product_lookup.h"
#include "ui/live_scaling.h"

class QComboBox;
class QKeyEvent;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QShortcut;
class QVBoxLayout;

namespace pos {

class ArabicLabel;
class CustomTreeTable;
class ModalWindow;

namespace sales {

class CartPanel;
class CartTable;
class CategoryStrip;
class ProductGrid;
class CustomerSearch;
class ShiftDialogs;
class HeldOrdersStrip;

class SalesTab : public QFrame, public LiveScalingMixin {
  Q_OBJECT

 public:
  // The operators offered by the top-up dialog.
  static const std::array<std::pair<const char*, const char*>, 3> FLEXY_OPERATOR_LABELS;

  // `user_data` none (or an empty record) stands for an employee named "موظف".
  SalesTab(QWidget* parent, std::function<void()> refresh_callback,
           std::optional<UserData> user_data = std::nullopt);
  ~SalesTab() override;

  // The name recorded with sales, shifts and top-ups.
  QString employee_name() const;
  QString get_store_setting(const QString& key) const;

  // What the main window and the other pages call.
  void refresh_current_view();
  void adjust_cart_width(int window_width);
  void apply_grid_columns_setting();
  void bind_global_shortcuts();
  void focus_search_field();

  // The sale: the customer, the products, the cart, checkout and held orders.
  void select_customer(const QString& name, const QString& price_type = QString());
  void on_product_search();
  void on_category_select(std::optional<qint64> cat_id);
  void add_to_cart_final(const QString& name, double qty, double price, const QString& barcode);
  void update_total();
  void edit_cart_item();
  void navigate_cart_up();
  void navigate_cart_down();
  void save_sale();
  void hold_current_order(bool silent = false);
  void resume_pending_order(qint64 order_id);
  void delete_pending_order(qint64 order_id);
  void open_returns_modal();

  // Shifts and mobile top-up.
  void open_cash_register_dialog();
  void show_shift_history_dialog();
  // The cash-register dialogs, made on first use.
  ShiftDialogs* shift_dialogs();
  void open_flexy_dialog();

  // The dragged cart width.
  void _on_drag_start(int x_root);
  void _on_drag_motion(int x_root);
  void _on_drag_release();

  // The page's components and the widgets of its own, for tests.
  CartPanel* cart_panel() const { return cart_panel_; }
  CustomerSearch* customer_search() const { return customer_search_; }
  HeldOrdersStrip* held_orders_strip() const { return pending_strip_; }
  ProductGrid* product_grid() const { return grid_; }
  QLineEdit* product_entry() const { return barcode_entry; }
  QFrame* products_side() const { return center_panel; }
  QFrame* resize_handle() const { return cart_resize_handle; }
  ModalWindow* returns_dialog() const;

 signals:
  // A product load reached the grid (its cards are built) or was dropped as stale.
  void products_rendered(int load_token, bool shown);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The page's state.
  std::function<void()> refresh_callback;
  UserData user_data;
  QString last_search_query;
  bool is_ltr = false;
  QString SIDE_START;
  QString SIDE_END;
  QString ANCHOR_START;
  QHash<QString, QPixmap> icons;  // null pixmap for an icon that could not be read

  std::optional<qint64> current_category_id;
  QPointer<ModalWindow> returns_overlay;
  ShiftDialogs* shift_dialogs_ = nullptr;
  QHash<QString, int> _cart_drag_state;

  void create_widgets();
  void _load_icons();
  void wire_cart_panel();
  void build_products_area();
  int _compute_cart_width(int window_width) const;
  int _get_effective_cart_width(int window_width) const;
  void _fit_products_area_height();

  // Product entry and the category strip.
  bool on_f1_pressed();
  bool on_return_pressed();
  void on_barcode_scan();
  void on_barcode_key_release();
  std::optional<double> get_product_price_by_type(const PriceQuad& product_data) const;
  void update_debt_labels();

  // Cart lines.
  void on_item_double_click();
  void delete_cart_item();
  void delete_selected_item();
  void increase_qty();
  void decrease_qty();
  void print_invoice();
  void select_cart_row(const QString& iid);
  void add_to_cart(const QString& name, std::optional<double> price, const QString& barcode);
  // `edit_row`: the cart row being edited, whose quantity the typed one replaces.
  void open_qty_price_dialog(const QString& name, double price, const QString& barcode,
                             const std::optional<QString>& edit_row = std::nullopt);

  // Cards by the keyboard (quick_add_keys).
  bool select_product_and_input_qty();
  bool navigate_products_up();
  bool navigate_products_down();
  bool navigate_products_left();
  bool navigate_products_right();
  void add_first_product();
  void add_nth_product(int n);
  void show_shortcuts_help();

  // After a sale, a hold or the clear button.
  void reset_ui();
  void reset_ui_after_save();
  void refresh_pending_orders_strip();
  void send_to_printer(const printing::InvoiceDocument& doc);
  // The returns panel (its own component) inside its dialog.
  void build_returns_panel(ModalWindow* dialog);

  // Keys of the product entry and the cart table.
  bool filter_event(QObject* watched, QEvent* event);
  bool barcode_key_press(QKeyEvent* event);
  bool cart_key_press(QKeyEvent* event);
  bool entry_overrides_shortcut(QObject* watched, QKeyEvent* event) const;

  QFrame* cart_resize_handle = nullptr;
  QFrame* center_panel = nullptr;
  CategoryStrip* categories_ = nullptr;
  std::vector<QPointer<QShortcut>> global_shortcuts;
  CartPanel* cart_panel_ = nullptr;
  // The panel's own, kept at hand for the page's keys.
  QLineEdit* barcode_entry = nullptr;
  CustomTreeTable* cart_tree = nullptr;
  CartTable* cart = nullptr;
  HeldOrdersStrip* pending_strip_ = nullptr;
  CustomerSearch* customer_search_ = nullptr;
  ProductGrid* grid_ = nullptr;
};

}  // namespace sales

// The page is known by this name in the main window.
using sales::SalesTab;

}  // namespace pos
