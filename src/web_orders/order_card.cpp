/*
 * Builds the card widget for one web order and later refreshes just the parts that depend on its
 * status and hold. The constructor checks and reads the figures first, then stacks the rows from
 * top to bottom, connects the buttons, and ends with apply_visuals and the double-click filters.
 * The card sends no request and changes no order itself: presses and double clicks leave as
 * signals, and their receiver changes the shared record and calls apply_visuals again. The held
 * icon and the hint exist only while they are shown, so their null pointers also serve as state.
 */
#include "web_orders/order_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/colon_label.h"
#include "core/translator.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/widget_style.h"
#include "web_orders/logic/web_order_sale.h"

namespace pos::web_orders {

namespace {

constexpr const char* kHeldColor = "#8e44ad";

// Carries the figures out of read_amounts, so the constructor uses the values that passed the
// check instead of reading them again between widgets.
struct CardAmounts {
  double subtotal = 0;
  double shipping = 0;
  std::vector<WebOrderItem> items;
};

// Everything that can fail, read before the first widget: an order whose figures the sale would
// refuse shows its error card.
CardAmounts read_amounts(const WebOrder& order) {
  // Both calls are made only for what they throw; their results are dropped. preview_sale is what
  // printing uses and sale_lines is what saving starts with, so an order that either would refuse
  // gets no card.
  preview_sale(order);
  sale_lines(order);
  return {order.subtotal(), order.shipping(), order.items()};
}

// Callers add widgets from the reading start to the reading end, and the direction decides whether
// the first one lands left or right. The margins are not swapped with the direction; the callers
// here pass equal left and right values, so none of them needs it.
QHBoxLayout* row_layout(QWidget* row, int left, int top, int right, int bottom, bool is_ltr) {
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(left, top, right, bottom);
  layout->setSpacing(6);
  layout->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  return layout;
}

ArabicLabel* text_label(QWidget* parent, const QString& text, int size, bool bold = false) {
  auto* label = new ArabicLabel(parent, text);
  label->setFont(cairo_font(size, bold));
  return label;
}

// The one colour fills both %1 places, border and text, and the two-argument arg() puts both
// values in together. The colour pairs are resolved here, once, so the style sheet keeps the
// shades that applied when the button was made.
QPushButton* outline_button(QWidget* parent, const QString& text, const ColorPair& color,
                            const ColorPair& hover, QSize size) {
  auto* button = new QPushButton(ui::caption(text), parent);
  button->setFont(cairo_font(12));
  button->setFixedWidth(size.width());
  button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: 1px solid "
                                       "%1; color: %1; border-radius: 8px; }"
                                       "QPushButton:hover { background: %2; }")
                            .arg(resolve_color(color), resolve_color(hover)));
  ui_style::hold_height(button, size.height());
  return button;
}

// Names what a press will do, not the present state: a held order offers the unhold text. The
// constructor and apply_visuals both take the caption from here, so they can't drift apart.
QString hold_caption(bool held) {
  return QStringLiteral("⏸ ") + _(held ? "web_orders_unhold_btn" : "web_orders_hold_btn");
}

}  // namespace

OrderCard::OrderCard(QWidget* parent, std::shared_ptr<WebOrder> order, bool is_ltr)
    : QFrame(parent), order_(std::move(order)), is_ltr_(is_ltr) {
  // Must stay ahead of the first child widget. It reads order_ because the parameter has already
  // been moved from. If it throws, the language destroys the QFrame base again, which takes it off
  // its parent, so no half-built card remains.
  const CardAmounts amounts = read_amounts(*order_);
  setObjectName(QStringLiteral("web_order_card"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  const auto start = is_ltr_ ? Qt::AlignLeft : Qt::AlignRight;

  // Top row: held icon and badge at the start, the number at the end.
  auto* top = new QWidget(this);
  auto* top_layout = row_layout(top, 15, 12, 15, 5, is_ltr_);
  // The frame around the badge box gives apply_visuals a place to insert the held icon before the
  // badge without touching the rest of the top row.
  badge_frame_ = new QFrame(top);
  badge_layout_ = row_layout(badge_frame_, 0, 0, 0, 0, is_ltr_);
  badge_layout_->setSpacing(5);
  badge_box_ = new QFrame(badge_frame_);
  badge_box_->setObjectName(QStringLiteral("badge_box"));
  // 90 x 26, wider only where a label would not fit (the longer Arabic ones), taller where its
  // line and the pending badge's border need it.
  const QFont badge_font = cairo_font(12, true);
  // For a text line of 24 or less this gives 24 + 2 = 26, the 2 being one pixel of border above
  // and below. The height is fixed once, so switching between the bordered pending look and the
  // borderless ones doesn't move the row.
  badge_box_->setFixedHeight(line_height_at_least(badge_font, 24) + 2);
  badge_box_->setMinimumWidth(90);
  auto* box_layout = new QHBoxLayout(badge_box_);
  box_layout->setContentsMargins(6, 0, 6, 0);
  badge_ = new QLabel(badge_box_);
  badge_->setFont(badge_font);
  badge_->setAlignment(Qt::AlignCenter);
  box_layout->addWidget(badge_);
  badge_layout_->addWidget(badge_box_);
  top_layout->addWidget(badge_frame_);
  top_layout->addStretch(1);
  auto* number = text_label(top, QStringLiteral("#") + order_->order_number(), 16, true);
  ui_style::set_text_color(number, kAccentText);
  top_layout->addWidget(number);
  layout_->addWidget(top);

  // Customer.
  auto* customer = new QWidget(this);
  auto* customer_layout = row_layout(customer, 15, 2, 15, 2, is_ltr_);
  customer_layout->addWidget(text_label(
      customer, colon_line(_("web_orders_customer_label"), isolated(order_->customer_name())), 13));
  customer_layout->addStretch(1);
  layout_->addWidget(customer);

  const QString phone = order_->customer_phone();
  if (!phone.isEmpty()) {
    auto* row = new QWidget(this);
    auto* row_l = row_layout(row, 15, 2, 15, 2, is_ltr_);
    auto* call = new QPushButton(QStringLiteral("📞"), row);
    call->setObjectName(QStringLiteral("call_btn"));
    call->setFixedWidth(28);
    ui_style::style_button(call, "#2ecc71", "#27ae60", "white", 6);
    ui_style::hold_height(call, 24);
    // The number is captured by value: the local is gone by the time of a click, and the signal
    // carries the same number that the row shows.
    connect(call, &QPushButton::clicked, this, [this, phone] { emit call_requested(phone); });
    row_l->addWidget(call);
    row_l->addWidget(text_label(row, colon_line(_("web_orders_phone_label"), isolated(phone)), 13));
    row_l->addStretch(1);
    layout_->addWidget(row);
  }

  // The table wins: an order with both a table and an address shows only the table, and one with
  // neither gets no row at all.
  if (order_->has_table()) {
    auto* row = new QWidget(this);
    auto* row_l = row_layout(row, 15, 2, 15, 2, is_ltr_);
    auto* table = text_label(row,
                             QStringLiteral("🍽️ ") + _("web_orders_table_label") +
                                 QLatin1Char(' ') + text_form(order_->table_number()),
                             13, true);
    table->setObjectName(QStringLiteral("table_line"));
    ui_style::set_text_color(table, kAccentText);
    row_l->addWidget(table);
    row_l->addStretch(1);
    layout_->addWidget(row);
  } else if (const QString address = order_->address(); !address.isEmpty()) {
    auto* row = new QWidget(this);
    auto* row_l = row_layout(row, 15, 2, 15, 2, is_ltr_);
    auto* map = new QPushButton(QStringLiteral("📍"), row);
    map->setObjectName(QStringLiteral("map_btn"));
    map->setFixedWidth(28);
    ui_style::style_button(map, "#3498db", "#2980b9", "white", 6);
    ui_style::hold_height(map, 24);
    connect(map, &QPushButton::clicked, this, [this, address] { emit map_requested(address); });
    row_l->addWidget(map);
    auto* label = text_label(row, colon_line(_("web_orders_address_label"), isolated(address)), 13);
    // A long address wraps and makes the card taller instead of wider than the page. The label
    // takes the row's stretch itself, so this row ends without addStretch, and its text needs the
    // explicit start alignment.
    label->setWordWrap(true);
    label->setMaximumWidth(500);
    label->setAlignment(start | Qt::AlignVCenter);
    row_l->addWidget(label, 1);
    layout_->addWidget(row);
  }

  // Adds one line with a text at each end. "left" is merely the one added first, so it sits on the
  // right in a right-to-left layout.
  auto add_pair = [&](QWidget* box, QVBoxLayout* box_layout, const QString& left,
                      const QString& right, int size) {
    auto* row = new QWidget(box);
    auto* row_l = row_layout(row, 0, 1, 0, 1, is_ltr_);
    row_l->addWidget(text_label(row, left, size));
    row_l->addStretch(1);
    row_l->addWidget(text_label(row, right, size));
    box_layout->addWidget(row);
  };
  if (!amounts.items.empty()) {
    auto* items = new QWidget(this);
    auto* items_layout = new QVBoxLayout(items);
    items_layout->setContentsMargins(15, 8, 15, 2);
    items_layout->setSpacing(0);
    for (const WebOrderItem& item : amounts.items) {
      // Shows the total as the order gives it, without working one out from quantity and price. An
      // empty value that is not text, such as the number 0, shows as "0"; a text goes through
      // text_form even when it is empty.
      add_pair(items, items_layout, item.name() + QStringLiteral(" × ") + text_form(item.qty()),
               is_empty_value(item.total()) && !item.total().isString() ? QStringLiteral("0")
                                                                        : text_form(item.total()),
               12);
    }
    layout_->addWidget(items);
  }
  const QString currency = order_->currency();
  auto* totals = new QWidget(this);
  auto* totals_layout = new QVBoxLayout(totals);
  totals_layout->setContentsMargins(15, 8, 15, 2);
  totals_layout->setSpacing(0);
  add_pair(totals, totals_layout, _("web_orders_subtotal_label"),
           grand_total_text(amounts.subtotal) + QLatin1Char(' ') + currency, 12);
  add_pair(totals, totals_layout, _("web_orders_shipping_label"),
           grand_total_text(amounts.shipping) + QLatin1Char(' ') + currency, 12);
  layout_->addWidget(totals);

  auto* bottom = new QWidget(this);
  auto* bottom_layout = row_layout(bottom, 15, 4, 15, 12, is_ltr_);
  bottom_layout->addWidget(text_label(bottom, _("web_orders_grand_total_label"), 14, true));
  bottom_layout->addStretch(1);
  // The sum of the two figures above, not a field of the order: a subtotal of 40 and shipping of 5
  // show 45.
  auto* grand = text_label(
      bottom, grand_total_text(amounts.subtotal + amounts.shipping) + QLatin1Char(' ') + currency,
      16, true);
  grand->setObjectName(QStringLiteral("grand_total"));
  ui_style::set_text_color(grand, "#2ecc71");
  bottom_layout->addWidget(grand);
  layout_->addWidget(bottom);

  auto* actions = new QWidget(this);
  auto* actions_layout = row_layout(actions, 15, 0, 15, 12, is_ltr_);
  auto* remove = outline_button(actions, QStringLiteral("🗑 ") + _("web_orders_delete_btn"),
                                "#e74c3c", {"#fdecea", "#3a1f1f"}, {90, 30});
  remove->setObjectName(QStringLiteral("delete_btn"));
  hold_btn_ = outline_button(actions, hold_caption(order_->is_held()), kHeldColor,
                             {"#f3e9fb", "#2b1a3a"}, {110, 30});
  hold_btn_->setObjectName(QStringLiteral("hold_btn"));
  auto* print =
      outline_button(actions, QStringLiteral("🖨"), "#720eec", {"#f0e6ff", "#2b1a3a"}, {40, 30});
  print->setObjectName(QStringLiteral("print_btn"));
  auto* save =
      new QPushButton(ui::caption(QStringLiteral("💾 ") + _("web_orders_save_btn")), actions);
  save->setObjectName(QStringLiteral("save_btn"));
  save->setFont(cairo_font(12, true));
  ui_style::style_button(save, "#2ecc71", "#27ae60", "white", 8);
  save->setFixedWidth(ui_style::width_for_text(save, 90));
  ui_style::hold_height(save, 30);
  // Signals connected straight to signals: the card passes each press on, and the checked flag of
  // clicked is dropped because the card's signals take no argument.
  connect(remove, &QPushButton::clicked, this, &OrderCard::delete_requested);
  connect(hold_btn_, &QPushButton::clicked, this, &OrderCard::hold_requested);
  connect(print, &QPushButton::clicked, this, &OrderCard::print_requested);
  connect(save, &QPushButton::clicked, this, &OrderCard::save_requested);
  actions_layout->addWidget(remove);
  actions_layout->addWidget(hold_btn_);
  actions_layout->addWidget(print);
  actions_layout->addStretch(1);
  actions_layout->addWidget(save);
  layout_->addWidget(actions);

  // The badge has no text or colour until this call, which also creates the held icon and the hint
  // where they apply. The filter is then installed on the finished tree; installing it twice on
  // the same widget still runs it once per event.
  apply_visuals();
  watch_double_clicks(this);
}

// Can be called any number of times: the icon and the hint are created only when missing and
// deleted only when present, and everything else is simply set again.
void OrderCard::apply_visuals() {
  const QString status = order_->status();
  const StatusLook look = status_label_and_color(status, order_->has_table());
  const CardBackground background = card_background(status);
  const bool pending = status == QLatin1String("pending");
  const bool held = order_->is_held();
  ui_style::style_panel(this, {background.light, background.dark}, 12, {"#e0e0e0", "#3a3a3a"}, 1);
  // Pending is white with a thin border and dark text; other statuses fill the box with their own
  // colour and use white text. The text colour below must follow the same test, or it would vanish
  // into the background.
  if (pending)
    ui_style::style_panel(badge_box_, "#ffffff", 10, "#cccccc", 1);
  else
    ui_style::style_panel(badge_box_, look.color, 10, "#cccccc", 0);
  badge_->setText(look.label);
  ui_style::set_text_color(badge_, pending ? "#555555" : "#ffffff");

  if (held && !held_icon_) {
    held_icon_ = new QLabel(QStringLiteral("⏸"), badge_frame_);
    held_icon_->setObjectName(QStringLiteral("held_icon"));
    QFont f = held_icon_->font();
    f.setPointSize(16);
    held_icon_->setFont(f);
    ui_style::set_text_color(held_icon_, kHeldColor);
    // Index 0 puts the icon before the badge, at the reading start.
    badge_layout_->insertWidget(0, held_icon_);
    watch_double_clicks(held_icon_);
  } else if (!held && held_icon_) {
    // Deleting the widget also removes it from its layout. The pointer has to be cleared, since
    // has_held_icon and the tests above go by it.
    delete held_icon_;
    held_icon_ = nullptr;
  }
  hold_btn_->setText(ui::caption(hold_caption(held)));

  const bool hint = shows_cycle_hint(status);
  if (hint && !hint_) {
    // The constructor first gets here after adding its rows, so the hint always lands at the end,
    // below the buttons.
    hint_ = new ArabicLabel(this, _("web_orders_double_click_hint"));
    hint_->setObjectName(QStringLiteral("cycle_hint"));
    hint_->setFont(cairo_font(10));
    ui_style::set_text_color(hint_, "#95a5a6");
    hint_->setContentsMargins(0, 0, 0, 8);
    layout_->addWidget(hint_, 0, Qt::AlignHCenter);
    watch_double_clicks(hint_);
  } else if (!hint && hint_) {
    delete hint_;
    hint_ = nullptr;
  }
}

QString OrderCard::badge_text() const { return badge_->text(); }
QString OrderCard::hold_text() const { return hold_btn_->text(); }

// findChildren searches all levels but sees only widgets that exist now, so anything created later
// needs its own call, as the icon and the hint get.
void OrderCard::watch_double_clicks(QWidget* widget) {
  widget->installEventFilter(this);
  for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

// Returning true ends the event here. Passed on, a double click that a label ignores would travel
// up to its parents, which are watched too, and one double click would move the status several
// times.
bool OrderCard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    emit cycle_requested();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace pos::web_orders
