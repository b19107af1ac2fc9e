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

class CartTable;
class CustomerSearch;
class HeldOrdersStrip;

// Product pictures made once per path for the cards. The loading workers ask whether a path
// is already here while the user-interface thread adds pictures, so every access is locked.
class SharedImageCache {
 public:
  bool contains(const QString& path) const;
  std::optional<QPixmap> get(const QString& path) const;
  // Keeps the picture already stored under the path.
  void insert_if_missing(const QString& path, const QPixmap& picture);
  int size() const;

 private:
  mutable QMutex mutex_;
  QHash<QString, QPixmap> pictures_;
};

// One product of a finished load, with the picture its worker decoded (null when none).
struct PreparedRow {
  PreparedProduct product;
  QImage thumbnail;
};

// One card on the grid, in grid order.
struct ProductCard {
  QString name;
  std::optional<double> price;  // what a click charges; none when not sold at this price type
  QPointer<QFrame> card;
  QString barcode;
  QString image_path;
};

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

  // Construction and layout.
  void create_widgets();

  // Keyboard.
  void bind_global_shortcuts();
  void focus_search_field();
  bool on_f1_pressed();
  bool on_return_pressed();
  void open_returns_modal();

  // Cart panel width.
  int _compute_cart_width(int window_width) const;
  int _get_effective_cart_width(int window_width) const;
  void _apply_cart_column_widths(int cart_width);
  void adjust_cart_width(int window_width);
  void _fit_products_area_height();
  void _on_drag_start(int x_root);
  void _on_drag_motion(int x_root);
  void _on_drag_release();

  // Customer.
  void select_customer(const QString& name, const QString& price_type = QString());
  CustomerSearch* customer_search() const { return customer_search_; }

  // Product entry.
  void on_barcode_scan();
  void on_barcode_key_release();
  void on_product_search();
  std::optional<double> get_product_price_by_type(const PriceQuad& product_data) const;
  void load_categories_with_images();
  void on_category_select(std::optional<qint64> cat_id);
  void _render_category_products(int load_token, const std::vector<PreparedRow>& prepared,
                                 QLabel* loading_lbl);
  void create_product_card(const PreparedProduct& product);
  std::optional<QPixmap> _get_placeholder_image();
  void refresh_current_view();
  void apply_grid_columns_setting();
  void _sync_flexy_button_visibility();
  void update_debt_labels();

  // Cart rows.
  void on_item_double_click();
  void edit_cart_item();
  void delete_cart_item();
  void delete_selected_item();
  void increase_qty();
  void decrease_qty();
  void navigate_cart_up();
  void navigate_cart_down();
  void print_invoice();

  // The cart, checkout, held orders and quick-add (cart_page, held_orders_strip, quick_add_keys).
  void add_to_cart(const QString& name, std::optional<double> price, const QString& barcode);
  // `edit_row`: the cart row being edited, whose quantity the typed one replaces.
  void open_qty_price_dialog(const QString& name, double price, const QString& barcode,
                             const std::optional<QString>& edit_row = std::nullopt);
  void add_to_cart_final(const QString& name, double qty, double price, const QString& barcode);
  void update_total();
  bool select_product_and_input_qty();
  bool navigate_products_up();
  bool navigate_products_down();
  bool navigate_products_left();
  bool navigate_products_right();
  void highlight_product();
  void add_first_product();
  void add_nth_product(int n);
  void save_sale();
  void reset_ui();
  void reset_ui_after_save();
  void hold_current_order(bool silent = false);
  void resume_pending_order(qint64 order_id);
  void delete_pending_order(qint64 order_id);
  void refresh_pending_orders_strip();
  HeldOrdersStrip* held_orders_strip() const { return pending_strip_; }
  void send_to_printer(const printing::InvoiceDocument& doc);
  void show_shortcuts_help();
  // The returns panel (its own component) inside its dialog.
  void build_returns_panel(ModalWindow* dialog);

  // Shifts and mobile top-up.
  void open_cash_register_dialog();
  void show_shift_history_dialog();
  void open_flexy_dialog();

  // For tests: the cards on the grid, the highlighted one (-1: none), the newest load, the
  // pictures kept for the cards, the open returns dialog.
  const std::vector<ProductCard>& cards() const { return product_buttons; }
  int highlighted_card() const { return selected_product_index; }
  int products_load_token() const { return _products_load_token; }
  const SharedImageCache& card_pictures() const { return *image_cache; }
  ModalWindow* returns_dialog() const;

  // Widgets.
  QFrame* left_panel = nullptr;
  QFrame* cart_resize_handle = nullptr;
  QFrame* center_panel = nullptr;
  QLabel* cart_title_lbl = nullptr;
  QPushButton* cash_register_btn = nullptr;
  QPushButton* shift_history_btn = nullptr;
  QLineEdit* barcode_entry = nullptr;
  QFrame* cart_frame = nullptr;
  CustomTreeTable* cart_tree = nullptr;
  std::unique_ptr<CartTable> cart;
  QFrame* summary_frame = nullptr;
  QFrame* total_row = nullptr;
  ArabicLabel* total_lbl = nullptr;
  QFrame* prev_frame = nullptr;
  ArabicLabel* prev_debt_lbl = nullptr;
  QFrame* paid_field_frame = nullptr;
  QLabel* paid_lbl = nullptr;
  QLineEdit* paid_ent = nullptr;
  QFrame* new_frame = nullptr;
  ArabicLabel* new_debt_lbl = nullptr;
  QFrame* due_date_frame = nullptr;
  QLabel* due_date_lbl = nullptr;
  QLineEdit* due_date_ent = nullptr;
  QComboBox* pay_method = nullptr;
  QFrame* btn_frame = nullptr;
  QPushButton* return_btn = nullptr;
  QPushButton* clear_btn = nullptr;
  QPushButton* hold_btn = nullptr;
  QPushButton* pay_btn = nullptr;
  QPushButton* print_btn = nullptr;
  QFrame* cat_frame = nullptr;
  QFrame* products_area_frame = nullptr;
  QScrollArea* products_scroll = nullptr;
  QWidget* products_grid_widget = nullptr;
  QGridLayout* products_grid = nullptr;
  std::vector<QPointer<QShortcut>> global_shortcuts;

 signals:
  // A product load reached the grid (its cards are built) or was dropped as stale.
  void products_rendered(int load_token, bool shown);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The page's state.
  std::function<void()> refresh_callback;
  UserData user_data;
  std::vector<ProductCard> product_buttons;
  int selected_product_index = -1;
  QString last_search_query;
  std::shared_ptr<SharedImageCache> image_cache;
  QHash<QString, QPixmap> category_image_cache;
  bool is_ltr = false;
  QString SIDE_START;
  QString SIDE_END;
  QString ANCHOR_START;
  int product_grid_columns = 5;
  QHash<QString, QPixmap> icons;  // null pixmap for an icon that could not be read

  std::optional<double> last_total;
  int _products_load_token = 0;
  std::optional<qint64> current_category_id;
  QPointer<ModalWindow> returns_overlay;
  QPointer<QPushButton> flexy_btn;
  std::optional<QPixmap> _placeholder_ctk_image;
  QHash<QString, int> _cart_drag_state;

  void _load_icons();
  void build_cart_panel();
  void build_cart_table(int cart_width);
  void build_summary(int cart_width);
  void build_buttons();
  void build_products_area();
  std::pair<QFrame*, ArabicLabel*> _debt_row(QWidget* parent, const QString& label_text,
                                             int font_size = 13, bool bold = false,
                                             const QString& color = QString());
  void place_summary_row(QFrame* row, bool shown);
  void _start_products_load(std::function<std::vector<PreparedProduct>()> query);
  QLabel* make_loading_label();
  void clear_product_cards();
  void apply_grid_column_weights();
  bool filter_event(QObject* watched, QEvent* event);
  bool barcode_key_press(QKeyEvent* event);
  bool cart_key_press(QKeyEvent* event);
  bool entry_overrides_shortcut(QObject* watched, QKeyEvent* event) const;
  void select_cart_row(const QString& iid);

  QVBoxLayout* cart_layout_ = nullptr;
  QVBoxLayout* summary_layout_ = nullptr;
  QHBoxLayout* cat_layout_ = nullptr;
  HeldOrdersStrip* pending_strip_ = nullptr;
  CustomerSearch* customer_search_ = nullptr;
};

}  // namespace sales

// The page is known by this name in the main window.
using sales::SalesTab;

}  // namespace pos
