// The cart panel of the sales page: its widgets, the total and paid field, and the debt rows.
#include "sales/cart_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "printing/logic/invoice_document.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/logic/cart.h"
#include "sales/logic/sales_geometry.h"
#include "sales/sales_tab_style.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/hint_fit.h"
#include "ui/logic/bidi_text.h"
#include "ui/option_menu.h"
#include "ui/search_list.h"
#include "ui/select_on_focus.h"
#include "ui/text_direction.h"
#include "ui/tree_table_model.h"
#include "ui/widget_style.h"

namespace pos::sales {

namespace {

const QStringList kCartColumns = {"name", "qty", "price", "total", "barcode"};
// The lines a cashier sees at least without scrolling.
constexpr int kLeastCartLines = 3;

QPushButton* icon_button(QWidget* parent, const QString& text, const QPixmap& icon, bool ltr) {
  auto* button = new QPushButton(ui::caption(text), parent);
  if (!icon.isNull()) {
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(20, 20));
    // The icon stands on the reading start of its text.
    button->setLayoutDirection(ltr ? Qt::LeftToRight : Qt::RightToLeft);
  }
  return button;
}

}  // namespace

CartPanel::CartPanel(QWidget* parent, int cart_width, bool ltr, QHash<QString, QPixmap> icons,
                     ScaleHooks scale)
    : QFrame(parent), is_ltr(ltr), icons_(std::move(icons)), scale_(std::move(scale)) {
  style_frame(this, QStringLiteral("left_panel"), {"#ffffff", "#242424"}, 15);
  setFixedWidth(cart_width);
  cart_layout_ = new QVBoxLayout(this);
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
}

CartPanel::~CartPanel() = default;

void CartPanel::build_cart_panel() {
  auto* title_row = new QWidget(this);
  title_row_ = title_row;
  auto* title_layout = new QHBoxLayout(title_row);
  title_layout->setContentsMargins(0, 4, 0, 2);
  title_layout->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  title_layout->addStretch(1);
  if (!icons_.value(QStringLiteral("cart")).isNull()) {
    auto* icon = new QLabel(title_row);
    icon->setPixmap(icons_.value(QStringLiteral("cart")));
    title_layout->addWidget(icon);
  }
  cart_title_lbl = new QLabel(QStringLiteral("  ") + _("shopping_cart"), title_row);
  cart_title_lbl->setFont(cairo_font(18, true));
  title_layout->addWidget(cart_title_lbl);
  title_layout->addStretch(1);
  cart_layout_->addWidget(title_row);
  scale_.widget(cart_title_lbl, std::nullopt, std::nullopt, 18, true);

  auto* cash_row = new QWidget(this);
  auto* cash_layout = new QHBoxLayout(cash_row);
  cash_layout->setContentsMargins(10, 0, 10, 3);
  cash_layout->setSpacing(2);
  cash_layout->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  cash_register_btn =
      new QPushButton(ui::caption(ic(QStringLiteral("💰 ") + _("cash_register_nav"))), cash_row);
  cash_register_btn->setFont(cairo_font(12, true));
  style_button(cash_register_btn, {"#ecf0f1", "#2c3e50"}, {"#dcdde1", "#34495e"},
               {"#2c3e50", "#ecf0f1"});
  ui_style::hold_height(cash_register_btn, 32);
  connect(cash_register_btn, &QPushButton::clicked, this,
          guarded([this] { emit cash_register_clicked(); }));
  shift_history_btn = new QPushButton(ic(QStringLiteral("🕘")), cash_row);
  QFont history_font = shift_history_btn->font();
  history_font.setPointSize(14);
  shift_history_btn->setFont(history_font);
  shift_history_btn->setFixedWidth(36);
  style_button(shift_history_btn, {"#ecf0f1", "#2c3e50"}, {"#dcdde1", "#34495e"},
               {"#2c3e50", "#ecf0f1"});
  ui_style::hold_height(shift_history_btn, 32);
  connect(shift_history_btn, &QPushButton::clicked, this,
          guarded([this] { emit shift_history_clicked(); }));
  cash_layout->addWidget(cash_register_btn, 1);
  cash_layout->addWidget(shift_history_btn);
  cart_layout_->addWidget(cash_row);
  scale_.widget(cash_register_btn, cash_register_btn->height(), std::nullopt, 12, true);
  scale_.widget(shift_history_btn, shift_history_btn->height(), 36, 14, false);

  auto* top_controls = new QWidget(this);
  auto* top_layout = new QVBoxLayout(top_controls);
  top_layout->setContentsMargins(10, 0, 10, 0);
  top_layout->setSpacing(0);
  // The customer suggestions open over the page the panel stands on, as wide as the entry and
  // clear of the product entry: a click aimed at it to scan lands there, never on a customer.
  customer_search_ =
      new CustomerSearch(top_controls, parentWidget() ? parentWidget() : this, is_ltr);
  barcode_entry = make_entry(top_controls, _("product_search"), is_ltr);
  customer_search_->suggestion_list()->keep_to_field({barcode_entry});
  // The hint keeps to the entry's width by a smaller font (fit_entry_font); a hint longer still
  // is cut by the entry itself, the whole of it in the tooltip.
  barcode_entry->setProperty("pos_elides", true);
  barcode_entry->setToolTip(_("product_search"));
  barcode_entry->installEventFilter(this);
  top_layout->addSpacing(3);
  top_layout->addWidget(customer_search_);
  top_layout->addSpacing(3);
  top_layout->addWidget(barcode_entry);
  top_layout->addSpacing(3);
  cart_layout_->addWidget(top_controls);
  scale_.widget(customer_search_->entry(), 40, std::nullopt, 13, false);
  scale_.widget(barcode_entry, 40, std::nullopt, 13, false);
}

void CartPanel::build_cart_table(int cart_width) {
  cart_frame = new QFrame(this);
  cart_frame->setObjectName(QStringLiteral("cart_frame"));
  // The lines take the height the panel's controls leave, so the summary, the buttons and the
  // save button stay whole on every screen, with the reminder card open or folded; the table
  // scrolls its lines, three at least in view (fit_lines).
  cart_frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(cart_frame);
  layout->setContentsMargins(5, 2, 5, 2);

  TableOptions options;
  options.row_height = 35;
  options.font_size = 11;
  options.header_font_size = 12;
  options.selectable = true;
  options.select_color = ColorPair("#720eec");
  options.header_fg_color = ColorPair("#f1f1f1", "#2b2b2b");
  options.row_fg_color = ColorPair("#ffffff", "#242424");
  cart_tree = new CustomTreeTable(cart_frame, kCartColumns, options);
  cart_tree->heading(QStringLiteral("name"), _("product"));
  cart_tree->heading(QStringLiteral("qty"), _("quantity"));
  cart_tree->heading(QStringLiteral("price"), _("price"));
  cart_tree->heading(QStringLiteral("total"), _("total"));
  cart_tree->column(QStringLiteral("barcode"), 0);
  cart_tree->set_option(QStringLiteral("displaycolumns"),
                        is_ltr ? QStringList{"name", "qty", "price", "total"}
                               : QStringList{"total", "price", "qty", "name"});
  cart_ = std::make_unique<CartTable>(cart_tree);
  apply_column_widths(cart_width);
  layout->addWidget(cart_tree);
  scale_.table(cart_tree, 35, 11, 12);
  cart_tree->bind(QStringLiteral("<Double-1>"),
                  [this](const TableEvent&) { emit line_activated(); });
  // The cart keeps its width on a larger screen while the page's fonts grow: its lines give up
  // a point of their font before a name is cut, as the barcode entry's hint does.
  connect(cart_tree->model(), &TreeTableModel::widths_changed, this, &CartPanel::fit_lines_font);
  cart_tree->body()->viewport()->installEventFilter(this);
}

std::pair<QFrame*, ArabicLabel*> CartPanel::_debt_row(QWidget* parent, const QString& label_text,
                                                      int font_size, bool bold,
                                                      const std::optional<ColorPair>& color) {
  auto* row = new QFrame(parent);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(5, 0, 5, 0);
  const auto weights = summary_column_widths(width(), is_ltr);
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
  if (color) {
    ui_style::set_text_color(label, *color);
    ui_style::set_text_color(value, *color);
  }
  // The caption has the three columns beside the amount: "Final total:" in a large font would
  // not fit the name column alone.
  grid->addWidget(label, 0, is_ltr ? name_col : name_col - 2, 1, 3);
  grid->addWidget(value, 0, total_col);
  summary_layout_->addWidget(row);
  scale_.widget(label, std::nullopt, std::nullopt, font_size, bold);
  scale_.widget(value, std::nullopt, std::nullopt, font_size, bold);
  return {row, value};
}

void CartPanel::build_summary(int cart_width) {
  summary_frame = new QFrame(this);
  style_frame(summary_frame, QStringLiteral("summary_frame"), ColorPair("#fcfcfc", "#2b2b2b"), 10);
  summary_layout_ = new QVBoxLayout(summary_frame);
  summary_layout_->setContentsMargins(5, 0, 5, 5);
  summary_layout_->setSpacing(0);
  const auto weights = summary_column_widths(cart_width, is_ltr);
  const int name_col = is_ltr ? 0 : 3;
  const int total_col = is_ltr ? 3 : 0;

  summary_layout_->addSpacing(4);
  std::tie(total_row, total_lbl) =
      _debt_row(summary_frame, _("final_total_label"), 16, true, kAccentText);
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
    entry->setFont(cairo_font(13));
    ui_style::hold_height(entry, 32);
    entry->setAlignment(Qt::AlignCenter);
    entry->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    apply_text_direction(entry);
    grid->addWidget(label, 0, name_col);
    grid->addWidget(entry, 0, total_col);
    scale_.widget(label, std::nullopt, std::nullopt, 13, false);
    scale_.widget(entry, 32, std::nullopt, 13, false);
    return row;
  };
  paid_field_frame = entry_row(_("paid"), QStringLiteral("0.00"), paid_lbl, paid_ent);
  summary_layout_->addWidget(paid_field_frame);
  paid_ent->installEventFilter(this);
  // It holds the total: an amount typed replaces it.
  ui::select_all_on_focus(paid_ent);
  std::tie(new_frame, new_debt_lbl) = _debt_row(summary_frame, _("new_debt_label"));
  summary_layout_->addSpacing(5);
  due_date_frame =
      entry_row(_("debt_due_date_label"), isolated_dates(_("debt_due_date_placeholder")),
                due_date_lbl, due_date_ent);
  // A date and its hint ("e.g. 2026-12-31") are wider than an amount: the entry spans the three
  // figure columns, so neither is cut.
  auto* due_grid = static_cast<QGridLayout*>(due_date_frame->layout());
  due_grid->removeWidget(due_date_ent);
  due_grid->addWidget(due_date_ent, 0, is_ltr ? 1 : 0, 1, 3);
  // Shown only by the debt rows' refresh, after the new-debt row.
  summary_layout_->insertWidget(summary_layout_->indexOf(new_frame) + 1, due_date_frame);
  due_date_frame->hide();

  // The payment method travels with the sale but is never shown to the cashier.
  pay_method = new QComboBox(summary_frame);
  // Each item carries its method's key, which decides what the sale is whatever the language.
  add_choices(pay_method, translated_choices({QStringLiteral("cash"), QStringLiteral("card"),
                                              QStringLiteral("credit")}));
  pay_method->setCurrentIndex(0);
  pay_method->hide();
}

void CartPanel::build_buttons() {
  btn_frame = new QFrame(this);
  auto* grid = new QGridLayout(btn_frame);
  grid->setContentsMargins(10, 3, 10, 3);
  grid->setHorizontalSpacing(4);
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
  return_btn =
      icon_button(btn_frame, _("return_btn"), icons_.value(QStringLiteral("undo")), is_ltr);
  clear_btn = icon_button(btn_frame, _("clear_btn"), icons_.value(QStringLiteral("trash")), is_ltr);
  hold_btn = icon_button(btn_frame, _("hold_btn"), icons_.value(QStringLiteral("hold")), is_ltr);
  style_button(return_btn, ColorPair("#e74c3c"), ColorPair("#c0392b"));
  style_button(clear_btn, ColorPair("#e74c3c"), ColorPair("#c0392b"));
  style_button(hold_btn, ColorPair("#f39c12"), ColorPair("#d68910"));
  // Return, Clear, Hold from left to right in every language.
  int col = 0;
  for (QPushButton* b : {return_btn, clear_btn, hold_btn}) {
    b->setFont(cairo_font(14, true));
    ui_style::hold_height(b, 40);
    grid->addWidget(b, 0, col++);
    scale_.widget(b, 40, std::nullopt, 14, true);
  }
  connect(return_btn, &QPushButton::clicked, this, guarded([this] { emit return_clicked(); }));
  connect(clear_btn, &QPushButton::clicked, this, guarded([this] { emit clear_clicked(); }));
  connect(hold_btn, &QPushButton::clicked, this, guarded([this] { emit hold_clicked(); }));

  pay_btn = new QPushButton(ui::caption(_("save_invoice")), this);
  pay_btn->setFont(cairo_font(18, true));
  style_button(pay_btn, ColorPair("#2ecc71"), ColorPair("#27ae60"), ColorPair("white"), 10);
  ui_style::hold_height(pay_btn, 54);
  connect(pay_btn, &QPushButton::clicked, this, guarded([this] { emit pay_clicked(); }));
  scale_.widget(pay_btn, 54, std::nullopt, 18, true);
  // Kept for the reset, never placed on the page.
  print_btn = new QPushButton(ui::caption(_("print_invoice")), this);
  style_button(print_btn, ColorPair("#720eec"), ColorPair("#6609c2"), ColorPair("white"), 10);
  ui_style::hold_height(print_btn, 45);
  print_btn->hide();
  connect(print_btn, &QPushButton::clicked, this, guarded([this] { emit print_clicked(); }));
  scale_.widget(print_btn, 45, std::nullopt, std::nullopt, false);
  // Keep the scanner's Enter from pressing a focused button.
  for (QPushButton* b : {return_btn, clear_btn, hold_btn, pay_btn, print_btn, cash_register_btn,
                         shift_history_btn}) {
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
  }
}

void CartPanel::apply_column_widths(int cart_width) {
  const auto widths = cart_column_widths(cart_width);
  const QStringList cols = {"name", "qty", "price", "total"};
  for (int i = 0; i < 4; ++i) {
    cart_tree->column(
        cols[i], widths[i],
        i == 0 ? (is_ltr ? QStringLiteral("w") : QStringLiteral("e")) : QStringLiteral("center"));
  }
  const auto weights = summary_column_widths(cart_width, is_ltr);
  for (QFrame* row : {total_row, prev_frame, paid_field_frame, new_frame, due_date_frame}) {
    if (!row) continue;
    if (auto* grid = qobject_cast<QGridLayout*>(row->layout())) {
      for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, weights[c]);
    }
  }
}

void CartPanel::set_cart_width(int cart_width) {
  setFixedWidth(cart_width);
  apply_column_widths(cart_width);
  fit_figure_column();
}

// The amounts' column takes its share of a row, or the widest amount where that is more (a total
// in the millions in the bold total's font), the paid entry's figure among them: no amount shows
// cut, the captions give way.
void CartPanel::fit_figure_column() {
  if (!paid_ent) return;
  int widest = 0;
  for (const ArabicLabel* value : {total_lbl, prev_debt_lbl, new_debt_lbl})
    widest = std::max(widest, value->sizeHint().width());
  const QString paid = paid_ent->text().isEmpty() ? paid_ent->placeholderText() : paid_ent->text();
  // The entry's frame and margins take a few pixels on each side of its figure.
  widest = std::max(widest, paid_ent->fontMetrics().horizontalAdvance(paid) + 16);
  const int column = is_ltr ? 3 : 0;
  for (QFrame* row : {total_row, prev_frame, paid_field_frame, new_frame}) {
    auto* grid = qobject_cast<QGridLayout*>(row->layout());
    if (grid && grid->columnMinimumWidth(column) != widest)
      grid->setColumnMinimumWidth(column, widest);
  }
}

void CartPanel::fit_entry_font() {
  const QFont font =
      ui::font_fitting_hint(barcode_entry, scaled_entry_font_.value_or(barcode_entry->font()));
  fitting_entry_font_ = true;
  for (QLineEdit* entry : {barcode_entry, customer_search_->entry()})
    if (entry->font() != font) entry->setFont(font);
  fitting_entry_font_ = false;
}

void CartPanel::fit_lines_font() {
  if (fitting_lines_font_) return;
  TreeTableModel* model = cart_tree->model();
  const std::pair<int, int> now{model->font_size(), model->header_font_size()};
  if (now != fitted_lines_font_) scaled_lines_font_ = now;
  const int room = cart_tree->body_data_width();
  if (room <= 0 || scaled_lines_font_.first <= 0) return;
  fitting_lines_font_ = true;
  // Plain variables: a lambda may not capture a structured binding in every compiler here.
  int cell = scaled_lines_font_.first;
  int heading = scaled_lines_font_.second;
  const auto apply = [&] {
    if (std::pair{model->font_size(), model->header_font_size()} != std::pair{cell, heading})
      cart_tree->apply_live_scale(model->row_height(), cell, heading);
  };
  apply();
  const int least = static_cast<int>(std::ceil(scaled_lines_font_.first * 0.75));
  while (cell > least && cart_tree->needed_width() > room) {
    --cell;
    heading = std::max(1, heading - 1);
    apply();
  }
  // A name no smaller font shows whole is cut at its end in the page's own size: the other lines
  // keep their size for it.
  if (cart_tree->needed_width() > room) {
    std::tie(cell, heading) = scaled_lines_font_;
    apply();
  }
  fitted_lines_font_ = {cell, heading};
  fitting_lines_font_ = false;
}

void CartPanel::fit_lines() {
  const QTableView* body = cart_tree->body();
  int line = cart_tree->row_height();
  if (body->model() && body->model()->rowCount() > 0) line = std::max(line, body->rowHeight(0));
  // The heading and frames around the rows, and the frame's margins.
  const QMargins margins = cart_frame->layout()->contentsMargins();
  const int around = std::max(0, cart_tree->height() - body->viewport()->height()) + margins.top() +
                     margins.bottom();
  const int need = around + kLeastCartLines * line;
  if (cart_frame->minimumHeight() != need) cart_frame->setMinimumHeight(need);
  // The title is the one part the cashier can do without: on a panel too short for it beside the
  // lines and the controls (a small screen with the reminder card open) it gives its row up. It
  // is weighed against the summary at its fullest, a credit customer's rows and due date shown,
  // so no customer, paid amount or due date of a sale takes it away and moves the entries under
  // it.
  const int title = title_row_->sizeHint().height();
  const int rest = cart_layout_->minimumSize().height() -
                   (title_row_->isVisibleTo(this) ? title : 0) + debt_rows_room();
  const bool room = height() >= rest + title;
  if (title_row_->isVisibleTo(this) != room) title_row_->setVisible(room);
}

int CartPanel::debt_rows_room() const {
  int room = 0;
  for (const QFrame* row : {paid_field_frame, prev_frame, new_frame, due_date_frame}) {
    if (!row->isVisibleTo(this) && !row->sizePolicy().retainSizeWhenHidden())
      room += row->minimumSizeHint().height();
  }
  return room;
}

void CartPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // The page's scale has just given the amounts their font.
  fit_figure_column();
  fit_lines();
}

bool CartPanel::event(QEvent* event) {
  // A row shown or hidden (the due date), a line added: the room left for the lines changed.
  if (event->type() == QEvent::LayoutRequest) fit_lines();
  return QFrame::event(event);
}

void CartPanel::update_total() {
  const double total = cart_total(cart_->lines());
  total_lbl->configure(format_amount(total));
  if (const auto followed = followed_paid_text(paid_ent->text(), last_total_, total)) {
    paid_ent->setText(*followed);
  }
  last_total_ = total;
  fit_figure_column();
  fit_lines();
}

void CartPanel::show_account(const CustomerAccount& account) {
  // A credit customer's due-date row keeps its room while no date is asked, so the amount typed
  // in the paid field, which asks for one or not, moves nothing above it.
  QSizePolicy due_room = due_date_frame->sizePolicy();
  due_room.setRetainSizeWhenHidden(account.allow_credit);
  due_date_frame->setSizePolicy(due_room);
  if (!account.allow_credit) {
    // Such a customer pays the whole total: no paid field and no debt rows.
    for (QFrame* row : {paid_field_frame, prev_frame, new_frame, due_date_frame}) row->hide();
    return;
  }
  for (QFrame* row : {paid_field_frame, prev_frame, new_frame}) row->show();
  prev_debt_lbl->configure(format_amount(account.debt));
  fit_figure_column();

  const double total = last_total_.value_or(0.0);
  const QString paid_text = paid_ent->text().trimmed();
  const auto paid = paid_text.isEmpty() ? std::optional<double>(0.0) : parse_amount(paid_text);
  if (!paid) {
    // Not a number: the new debt stays as it was and no due date is asked.
    due_date_frame->hide();
    return;
  }
  // What the save will store, the debt never lowered below 0 by paying beyond the total.
  const SaleDebt preview = sale_debt(account.debt, total, *paid);
  new_debt_lbl->configure(format_amount(preview.debt_after));
  new_debt_lbl->setStyleSheet(
      QStringLiteral("color: %1;")
          .arg(preview.debt_after < 0 ? QStringLiteral("#27ae60") : QStringLiteral("#e74c3c")));
  due_date_frame->setVisible(preview.unpaid > 0);
  fit_figure_column();
}

QString CartPanel::paid_text() const { return paid_ent->text(); }

void CartPanel::set_paid_text(const QString& text) {
  paid_ent->clear();
  paid_ent->setText(text);
}

QString CartPanel::due_date_text() const { return due_date_ent->text(); }

QString CartPanel::payment_label() const { return pay_method->currentText(); }

QString CartPanel::payment_key() const { return chosen_key(pay_method); }

void CartPanel::set_payment_label(const QString& label) {
  if (pay_method->findText(label) < 0)
    pay_method->addItem(label, printing::payment_method_key(label).value_or(QString()));
  pay_method->setCurrentText(label);
}

void CartPanel::clear_payment() {
  paid_ent->clear();
  due_date_ent->clear();
  choose_key(pay_method, QStringLiteral("cash"));
}

void CartPanel::hide_print_button() { print_btn->hide(); }

QWidget* CartPanel::total_label() const { return total_lbl; }

QString CartPanel::total_text() const { return total_lbl->text(); }
QString CartPanel::previous_debt_text() const { return prev_debt_lbl->text(); }
QString CartPanel::new_debt_text() const { return new_debt_lbl->text(); }

bool CartPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == barcode_entry && !fitting_entry_font_) {
    // The page's scale sets the font anew, the cart's width gives the room.
    if (event->type() == QEvent::FontChange) scaled_entry_font_ = barcode_entry->font();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize) fit_entry_font();
  }
  if (watched == cart_tree->body()->viewport() && event->type() == QEvent::Resize) fit_lines_font();
  if (watched == paid_ent && event->type() == QEvent::KeyRelease &&
      !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    run_guarded([this] { emit paid_edited(); });
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace pos::sales
