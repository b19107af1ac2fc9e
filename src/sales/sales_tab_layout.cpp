// The layout of the sales page: the cart panel on the end side, its drag handle, and the
// products area on the start side; every side is chosen here from the language, so Qt never
// mirrors the page itself.
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "sales/barcode_focus.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/held_orders_strip.h"
#include "sales/logic/sales_geometry.h"
#include "sales/sales_tab.h"
#include "sales/sales_tab_style.h"
#include "ui/arabic_label.h"
#include "ui/custom_tree_table.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"

namespace pos::sales {

namespace {

const QStringList kCartColumns = {"name", "qty", "price", "total", "barcode"};

QPushButton* icon_button(QWidget* parent, const QString& text, const QPixmap& icon, bool ltr) {
  auto* button = new QPushButton(text, parent);
  if (!icon.isNull()) {
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(20, 20));
    // The icon stands on the reading start of its text.
    button->setLayoutDirection(ltr ? Qt::LeftToRight : Qt::RightToLeft);
  }
  return button;
}

}  // namespace

void SalesTab::create_widgets() {
  // 1. Cart width from the window, or the screen before the window is laid out.
  int window_width = window()->width();
  if (window_width < 300) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    window_width = screen ? screen->size().width() : 1366;
  }
  const int cart_width = _get_effective_cart_width(window_width);

  auto* page_layout = new QHBoxLayout(this);
  page_layout->setContentsMargins(0, 0, 0, 0);
  page_layout->setSpacing(0);

  left_panel = new QFrame(this);
  style_frame(left_panel, QStringLiteral("left_panel"), {"#ffffff", "#242424"}, 15);
  left_panel->setFixedWidth(cart_width);
  cart_layout_ = new QVBoxLayout(left_panel);
  cart_layout_->setContentsMargins(0, 0, 0, 0);
  cart_layout_->setSpacing(0);
  build_cart_panel();

  build_cart_table(cart_width);
  build_summary(cart_width);
  build_buttons();
  cart_layout_->addWidget(cart_frame, 1);
  cart_layout_->addWidget(summary_frame);
  cart_layout_->addWidget(btn_frame);
  cart_layout_->addWidget(pay_btn);
  cart_layout_->setContentsMargins(0, 0, 0, 5);

  cart_resize_handle = new QFrame(this);
  style_frame(cart_resize_handle, QStringLiteral("cart_resize_handle"), {"#d0d0d0", "#3a3a3a"});
  cart_resize_handle->setFixedWidth(6);
  cart_resize_handle->setCursor(Qt::SizeHorCursor);
  cart_resize_handle->installEventFilter(this);
  _cart_drag_state.clear();

  center_panel = new QFrame(this);
  center_panel->setObjectName(QStringLiteral("center_panel"));
  build_products_area();

  // Cart at the end side, handle on its inner edge, products on the start side.
  auto add_with_margins = [page_layout](QWidget* w, int h, int v, int stretch = 0) {
    auto* holder = new QVBoxLayout();
    holder->setContentsMargins(h, v, h, v);
    holder->addWidget(w);
    page_layout->addLayout(holder, stretch);
  };
  if (is_ltr) {
    add_with_margins(center_panel, 10, 10, 1);
    add_with_margins(cart_resize_handle, 0, 10);
    add_with_margins(left_panel, 10, 10);
  } else {
    add_with_margins(left_panel, 10, 10);
    add_with_margins(cart_resize_handle, 0, 10);
    add_with_margins(center_panel, 10, 10, 1);
  }

  center_panel->installEventFilter(this);
  new BarcodeFocus(this, barcode_entry);
  QTimer::singleShot(50, this, guarded([this] { _fit_products_area_height(); }));
  on_product_search();
  QTimer::singleShot(500, this, guarded([this] { bind_global_shortcuts(); }));
  QTimer::singleShot(0, this, guarded([this] { focus_search_field(); }));
}

void SalesTab::build_cart_panel() {
  auto* title_row = new QWidget(left_panel);
  auto* title_layout = new QHBoxLayout(title_row);
  title_layout->setContentsMargins(0, 10, 0, 4);
  title_layout->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  title_layout->addStretch(1);
  if (!icons.value(QStringLiteral("cart")).isNull()) {
    auto* icon = new QLabel(title_row);
    icon->setPixmap(icons.value(QStringLiteral("cart")));
    title_layout->addWidget(icon);
  }
  cart_title_lbl = new QLabel(QStringLiteral("  ") + _("shopping_cart"), title_row);
  cart_title_lbl->setFont(cairo_font(20, true));
  title_layout->addWidget(cart_title_lbl);
  title_layout->addStretch(1);
  cart_layout_->addWidget(title_row);
  _register_scale(cart_title_lbl, std::nullopt, std::nullopt, 20, QStringLiteral("Cairo"), true);

  auto* cash_row = new QWidget(left_panel);
  auto* cash_layout = new QHBoxLayout(cash_row);
  cash_layout->setContentsMargins(10, 0, 10, 6);
  cash_layout->setSpacing(2);
  cash_layout->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  cash_register_btn = new QPushButton(ic(QStringLiteral("💰 ") + _("cash_register_nav")), cash_row);
  cash_register_btn->setFixedHeight(32);
  cash_register_btn->setFont(cairo_font(12, true));
  style_button(cash_register_btn, {"#ecf0f1", "#2c3e50"}, {"#dcdde1", "#34495e"},
               {"#2c3e50", "#ecf0f1"});
  connect(cash_register_btn, &QPushButton::clicked, this,
          guarded([this] { open_cash_register_dialog(); }));
  shift_history_btn = new QPushButton(ic(QStringLiteral("🕘")), cash_row);
  shift_history_btn->setFixedSize(36, 32);
  QFont history_font = shift_history_btn->font();
  history_font.setPointSize(14);
  shift_history_btn->setFont(history_font);
  style_button(shift_history_btn, {"#ecf0f1", "#2c3e50"}, {"#dcdde1", "#34495e"},
               {"#2c3e50", "#ecf0f1"});
  connect(shift_history_btn, &QPushButton::clicked, this,
          guarded([this] { show_shift_history_dialog(); }));
  cash_layout->addWidget(cash_register_btn, 1);
  cash_layout->addWidget(shift_history_btn);
  cart_layout_->addWidget(cash_row);
  _register_scale(cash_register_btn, 32, std::nullopt, 12, QStringLiteral("Cairo"), true);
  _register_scale(shift_history_btn, 32, 36, 14);

  auto* top_controls = new QWidget(left_panel);
  auto* top_layout = new QVBoxLayout(top_controls);
  top_layout->setContentsMargins(10, 0, 10, 0);
  top_layout->setSpacing(0);
  customer_search_ = new CustomerSearch(top_controls, is_ltr);
  connect(customer_search_, &CustomerSearch::selected, this, [this] {
    update_debt_labels();
    on_product_search();
    barcode_entry->setFocus(Qt::OtherFocusReason);
  });
  barcode_entry = make_entry(top_controls, _("product_search"), is_ltr);
  barcode_entry->installEventFilter(this);
  top_layout->addSpacing(5);
  top_layout->addWidget(customer_search_);
  top_layout->addSpacing(5);
  top_layout->addWidget(barcode_entry);
  top_layout->addSpacing(5);
  cart_layout_->addWidget(top_controls);
  _register_scale(customer_search_->entry(), 40, std::nullopt, 13);
  _register_scale(barcode_entry, 40, std::nullopt, 13);
}

void SalesTab::build_cart_table(int cart_width) {
  cart_frame = new QFrame(left_panel);
  cart_frame->setObjectName(QStringLiteral("cart_frame"));
  cart_frame->setFixedHeight(340);
  _register_dynamic_height(cart_frame, 340);
  auto* layout = new QVBoxLayout(cart_frame);
  layout->setContentsMargins(5, 5, 5, 5);

  TableOptions options;
  options.row_height = 35;
  options.font_size = 11;
  options.header_font_size = 12;
  options.selectable = true;
  options.select_color = ColorPair("#720eec");
  options.header_fg_color = ColorPair("#f1f1f1");
  options.row_fg_color = ColorPair("#ffffff");
  cart_tree = new CustomTreeTable(cart_frame, kCartColumns, options);
  cart_tree->heading(QStringLiteral("name"), _("product"));
  cart_tree->heading(QStringLiteral("qty"), _("quantity"));
  cart_tree->heading(QStringLiteral("price"), _("price"));
  cart_tree->heading(QStringLiteral("total"), _("total"));
  cart_tree->column(QStringLiteral("barcode"), 0);
  cart_tree->set_option(QStringLiteral("displaycolumns"),
                        is_ltr ? QStringList{"name", "qty", "price", "total"}
                               : QStringList{"total", "price", "qty", "name"});
  cart = std::make_unique<CartTable>(cart_tree);
  _apply_cart_column_widths(cart_width);
  layout->addWidget(cart_tree);
  _register_custom_table_scale(cart_tree, 35, 11, 12);
  cart_tree->bind(QStringLiteral("<Double-1>"),
                  [this](const TableEvent&) { on_item_double_click(); });
  if (cart_tree->body()) cart_tree->body()->installEventFilter(this);
  cart_tree->installEventFilter(this);
}

std::pair<QFrame*, ArabicLabel*> SalesTab::_debt_row(QWidget* parent, const QString& label_text,
                                                     int font_size, bool bold,
                                                     const QString& color) {
  auto* row = new QFrame(parent);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(5, 0, 5, 0);
  const auto weights = summary_column_widths(left_panel->width(), is_ltr);
  for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, weights[c]);
  const int name_col = is_ltr ? 0 : 3;
  const int total_col = is_ltr ? 3 : 0;
  const QFont font = cairo_font(font_size, bold);
  auto* label = new QLabel(label_text, row);
  label->setFont(font);
  label->setAlignment((is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* value = new ArabicLabel(row, format_amount(0.0));
  value->setFont(font);
  value->setAlignment(Qt::AlignCenter);
  value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (!color.isEmpty()) {
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    value->setStyleSheet(QStringLiteral("color: %1;").arg(color));
  }
  grid->addWidget(label, 0, name_col);
  grid->addWidget(value, 0, total_col);
  summary_layout_->addWidget(row);
  _register_scale(label, std::nullopt, std::nullopt, font_size, QStringLiteral("Cairo"), bold);
  _register_scale(value, std::nullopt, std::nullopt, font_size, QStringLiteral("Cairo"), bold);
  return {row, value};
}

void SalesTab::build_summary(int cart_width) {
  summary_frame = new QFrame(left_panel);
  style_frame(summary_frame, QStringLiteral("summary_frame"), ColorPair("#fcfcfc"), 10);
  summary_layout_ = new QVBoxLayout(summary_frame);
  summary_layout_->setContentsMargins(5, 0, 5, 5);
  summary_layout_->setSpacing(0);
  const auto weights = summary_column_widths(cart_width, is_ltr);
  const int name_col = is_ltr ? 0 : 3;
  const int total_col = is_ltr ? 3 : 0;

  summary_layout_->addSpacing(10);
  std::tie(total_row, total_lbl) =
      _debt_row(summary_frame, _("final_total_label"), 16, true, QStringLiteral("#720eec"));
  summary_layout_->addSpacing(2);
  std::tie(prev_frame, prev_debt_lbl) = _debt_row(summary_frame, _("previous_debt_label"));

  // The paid and due-date rows hold an entry where the others hold a value.
  auto entry_row = [&](const QString& caption, const QString& placeholder, QLabel*& label,
                       QLineEdit*& entry) {
    auto* row = new QFrame(summary_frame);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(5, 0, 5, 0);
    for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, weights[c]);
    label = new QLabel(caption, row);
    label->setFont(cairo_font(13));
    label->setAlignment((is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    entry = new QLineEdit(row);
    entry->setPlaceholderText(placeholder);
    entry->setFixedHeight(32);
    entry->setFont(cairo_font(13));
    entry->setAlignment(Qt::AlignCenter);
    entry->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    apply_text_direction(entry);
    grid->addWidget(label, 0, name_col);
    grid->addWidget(entry, 0, total_col);
    _register_scale(label, std::nullopt, std::nullopt, 13);
    _register_scale(entry, 32, std::nullopt, 13);
    return row;
  };
  paid_field_frame = entry_row(_("paid"), QStringLiteral("0.00"), paid_lbl, paid_ent);
  summary_layout_->addWidget(paid_field_frame);
  paid_ent->installEventFilter(this);
  std::tie(new_frame, new_debt_lbl) = _debt_row(summary_frame, _("new_debt_label"));
  summary_layout_->addSpacing(5);
  due_date_frame = entry_row(_("debt_due_date_label"), _("debt_due_date_placeholder"), due_date_lbl,
                             due_date_ent);
  // Shown only by the debt rows' refresh, after the new-debt row.
  summary_layout_->insertWidget(summary_layout_->indexOf(new_frame) + 1, due_date_frame);
  due_date_frame->hide();

  // The payment method travels with the sale but is never shown to the cashier.
  pay_method = new QComboBox(summary_frame);
  pay_method->addItems({_("cash"), _("card"), _("credit")});
  pay_method->setCurrentText(_("cash"));
  pay_method->hide();
  update_debt_labels();
}

void SalesTab::build_buttons() {
  btn_frame = new QFrame(left_panel);
  auto* grid = new QGridLayout(btn_frame);
  grid->setContentsMargins(10, 5, 10, 5);
  grid->setHorizontalSpacing(4);
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
  return_btn = icon_button(btn_frame, _("return_btn"), icons.value(QStringLiteral("undo")), is_ltr);
  clear_btn = icon_button(btn_frame, _("clear_btn"), icons.value(QStringLiteral("trash")), is_ltr);
  hold_btn = icon_button(btn_frame, _("hold_btn"), icons.value(QStringLiteral("hold")), is_ltr);
  style_button(return_btn, ColorPair("#e74c3c"), ColorPair("#c0392b"));
  style_button(clear_btn, ColorPair("#e74c3c"), ColorPair("#c0392b"));
  style_button(hold_btn, ColorPair("#f39c12"), ColorPair("#d68910"));
  // Return, Clear, Hold from left to right in every language.
  int col = 0;
  for (QPushButton* b : {return_btn, clear_btn, hold_btn}) {
    b->setFixedHeight(40);
    b->setFont(cairo_font(14, true));
    grid->addWidget(b, 0, col++);
    _register_scale(b, 40, std::nullopt, 14, QStringLiteral("Cairo"), true);
  }
  connect(return_btn, &QPushButton::clicked, this, guarded([this] { open_returns_modal(); }));
  connect(clear_btn, &QPushButton::clicked, this, guarded([this] { reset_ui(); }));
  connect(hold_btn, &QPushButton::clicked, this, guarded([this] { hold_current_order(); }));

  pay_btn = new QPushButton(_("save_invoice"), left_panel);
  pay_btn->setFixedHeight(60);
  pay_btn->setFont(cairo_font(18, true));
  style_button(pay_btn, ColorPair("#2ecc71"), ColorPair("#27ae60"), ColorPair("white"), 10);
  connect(pay_btn, &QPushButton::clicked, this, guarded([this] { save_sale(); }));
  _register_scale(pay_btn, 60, std::nullopt, 18, QStringLiteral("Cairo"), true);
  // Kept for the reset, never placed on the page.
  print_btn = new QPushButton(_("print_invoice"), left_panel);
  print_btn->setFixedHeight(45);
  style_button(print_btn, ColorPair("#720eec"), ColorPair("#6609c2"), ColorPair("white"), 10);
  print_btn->hide();
  connect(print_btn, &QPushButton::clicked, this, guarded([this] { print_invoice(); }));
  _register_scale(print_btn, 45);
  // Keep the scanner's Enter from pressing a focused button.
  for (QPushButton* b : {return_btn, clear_btn, hold_btn, pay_btn, print_btn, cash_register_btn,
                         shift_history_btn}) {
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
  }
}

void SalesTab::build_products_area() {
  auto* layout = new QVBoxLayout(center_panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  cat_frame = new QFrame(center_panel);
  cat_frame->setObjectName(QStringLiteral("cat_frame"));
  cat_frame->setMinimumHeight(50);
  cat_layout_ = new QHBoxLayout(cat_frame);
  cat_layout_->setContentsMargins(0, 0, 0, 0);
  cat_layout_->setSpacing(4);
  // The strip starts at the reading start.
  cat_layout_->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  cat_layout_->addStretch(1);
  layout->addSpacing(5);
  layout->addWidget(cat_frame);
  layout->addSpacing(5);
  load_categories_with_images();

  pending_strip_ = new HeldOrdersStrip(center_panel, is_ltr);
  connect(pending_strip_, &HeldOrdersStrip::resume_requested, this,
          [this](qint64 id) { resume_pending_order(id); });
  connect(pending_strip_, &HeldOrdersStrip::delete_requested, this,
          [this](qint64 id) { delete_pending_order(id); });
  connect(pending_strip_, &HeldOrdersStrip::refreshed, this,
          [this] { _fit_products_area_height(); });
  layout->addWidget(pending_strip_);
  pending_strip_->refresh();

  products_area_frame = new QFrame(center_panel);
  products_area_frame->setObjectName(QStringLiteral("products_area_frame"));
  products_area_frame->setFixedHeight(560);
  auto* area_layout = new QVBoxLayout(products_area_frame);
  area_layout->setContentsMargins(0, 0, 0, 0);
  products_scroll = new QScrollArea(products_area_frame);
  products_scroll->setWidgetResizable(true);
  products_scroll->setFrameShape(QFrame::NoFrame);
  products_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  products_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  products_grid_widget = new QWidget();
  products_grid_widget->setObjectName(QStringLiteral("products_grid"));
  products_grid_widget->setStyleSheet(
      QStringLiteral("#products_grid { background: transparent; }"));
  products_grid = new QGridLayout(products_grid_widget);
  products_grid->setContentsMargins(0, 0, 0, 0);
  products_grid->setSpacing(0);
  products_grid->setAlignment(Qt::AlignTop);
  products_scroll->setWidget(products_grid_widget);
  area_layout->addWidget(products_scroll);
  layout->addWidget(products_area_frame);
  layout->addStretch(1);
  apply_grid_column_weights();
}

void SalesTab::apply_grid_column_weights() {
  // Columns below the count share the width equally; the rest take none.
  for (int c = 0; c < 8; ++c) {
    products_grid->setColumnStretch(c, c < product_grid_columns ? 1 : 0);
    products_grid->setColumnMinimumWidth(c, 0);
  }
}

int SalesTab::_compute_cart_width(int window_width) const {
  return compute_cart_width(window_width);
}

int SalesTab::_get_effective_cart_width(int window_width) const {
  try {
    return effective_cart_width(window_width,
                                get_setting(QStringLiteral("sales_cart_width"), QString()));
  } catch (...) {
    return compute_cart_width(window_width);
  }
}

void SalesTab::_apply_cart_column_widths(int cart_width) {
  if (!cart_tree) return;
  const auto widths = cart_column_widths(cart_width);
  const QStringList cols = {"name", "qty", "price", "total"};
  for (int i = 0; i < 4; ++i) {
    cart_tree->column(cols[i], widths[i], i == 0 ? ANCHOR_START : QStringLiteral("center"));
  }
  const auto weights = summary_column_widths(cart_width, is_ltr);
  for (QFrame* row : {total_row, prev_frame, paid_field_frame, new_frame, due_date_frame}) {
    if (!row) continue;
    if (auto* grid = qobject_cast<QGridLayout*>(row->layout())) {
      for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, weights[c]);
    }
  }
}

void SalesTab::adjust_cart_width(int window_width) {
  if (!left_panel) return;
  const int cart_width = _get_effective_cart_width(window_width);
  left_panel->setFixedWidth(cart_width);
  _apply_cart_column_widths(cart_width);
}

void SalesTab::_fit_products_area_height() {
  if (!center_panel || !cat_frame || !pending_strip_ || !products_area_frame) return;
  // What the categories and the held orders need, not what a crowded layout left them.
  const auto needed = [](const QWidget* w) { return std::max(w->height(), w->minimumHeight()); };
  const auto height = fitted_products_height(center_panel->height(), needed(cat_frame),
                                             needed(pending_strip_), products_area_frame->height());
  if (height) products_area_frame->setFixedHeight(*height);
}

void SalesTab::_on_drag_start(int x_root) {
  _cart_drag_state.insert(QStringLiteral("x"), x_root);
  _cart_drag_state.insert(QStringLiteral("start_width"), left_panel->width());
}

void SalesTab::_on_drag_motion(int x_root) {
  if (!_cart_drag_state.contains(QStringLiteral("x"))) return;
  const int delta = x_root - _cart_drag_state.value(QStringLiteral("x"));
  int window_width = window()->width();
  if (window_width == 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    window_width = screen ? screen->size().width() : 1366;
  }
  const int width = dragged_cart_width(_cart_drag_state.value(QStringLiteral("start_width")), delta,
                                       is_ltr, window_width);
  left_panel->setFixedWidth(width);
  _apply_cart_column_widths(width);
}

void SalesTab::_on_drag_release() {
  if (!_cart_drag_state.contains(QStringLiteral("start_width"))) return;
  const int final_width = left_panel->width();
  try {
    set_setting(QStringLiteral("sales_cart_width"), QString::number(final_width));
  } catch (...) {
    // The panel keeps its width for this run; the stored one stays as it was.
  }
  _cart_drag_state.clear();
}

}  // namespace pos::sales
