/*
 * Turns the dashboard totals into a grid of 18 cards in five rows. dashboard_cards fixes the
 * texts, icons, colours and order; the constructor deals that list out by kRowSizes, and
 * create_card builds each card into its row. A card's place therefore depends only on its position
 * in the list. Values are set once from the data passed in, and the icon and value labels are
 * collected in the same order.
 */
#include "reports/dashboard_cards.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/format.h"
#include "core/translator.h"
#include "reports/report_colors.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/themed_style.h"

namespace pos::reports {

namespace {

// "gray10" as style sheets write it.
const ColorPair kValueText("#1a1a1a", "#DCE4EE");
// Cards per row, adding up to the 18 that dashboard_cards returns. A larger sum would make
// cards_.at() throw, a smaller one would leave the last cards undrawn.
constexpr int kRowSizes[] = {4, 4, 4, 4, 2};

// The title is translated here, so a card keeps the language in force when it was built.
CardSpec card(const char* title_key, const QString& value, const char* icon, const char* color) {
  return {_(QString::fromLatin1(title_key)), value, QString::fromLatin1(icon),
          QString::fromLatin1(color)};
}

// Counts show as plain whole numbers, without separators.
QString count_text(qint64 n) { return QString::number(n); }

QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(2);
  set_themed_style(line, QStringLiteral("background: %1;"), {ColorPair("#e0e0e0", "#333333")});
  return line;
}

}  // namespace

// The order is the layout: eight sales cards fill rows 1 and 2, eight purchase cards rows 3 and 4,
// then expenses and net profit. A card added or removed needs kRowSizes changed with it.
std::vector<CardSpec> dashboard_cards(const DashboardData& d) {
  // Taken once, so the amount and its colour come from the same figure; a profit of exactly zero
  // counts as green.
  const double profit = d.net_profit();
  return {
      card("rpt_total_sales", format_amount(d.total_sales), "money", "#720eec"),
      card("rpt_invoice_count", count_text(d.total_bills), "invoice", "#2ecc71"),
      card("rpt_items_sold", format_amount(d.total_sold_items), "cart", "#f1c40f"),
      card("rpt_returns_label", format_amount(d.total_returns), "return", "#e74c3c"),
      card("rpt_cash_label", format_amount(d.cash_sales), "cash", "#1abc9c"),
      card("rpt_card_label", format_amount(d.card_sales), "card", "#2980b9"),
      card("rpt_credit_label", format_amount(d.credit_sales), "note", "#9b59b6"),
      // Sales keep no split-payment total: the card always reads zero.
      card("rpt_split_label", QStringLiteral("0.00"), "split", "#95a5a6"),
      card("rpt_total_purchases", format_amount(d.total_purchases), "money", "#34495e"),
      card("rpt_purchase_invoice_count", count_text(d.purchase_bills), "invoice", "#27ae60"),
      card("rpt_items_purchased", format_amount(d.purchased_items), "cart", "#f39c12"),
      card("rpt_purchases_returned", format_amount(d.purchase_returns), "return", "#c0392b"),
      card("rpt_cash_purchases_paid", format_amount(d.purchase_cash), "cash", "#16a085"),
      card("rpt_card_purchases_paid", format_amount(d.purchase_card), "card", "#2980b9"),
      card("rpt_credit_purchases_value", format_amount(d.purchase_credit), "note", "#8e44ad"),
      card("rpt_split_label", format_amount(d.purchase_split), "split", "#d35400"),
      card("rpt_total_expenses", format_amount(d.total_expenses), "expense", "#e67e22"),
      card("rpt_net_profit", format_amount(profit), "profit", profit >= 0 ? "#2ecc71" : "#e74c3c"),
  };
}

// `register_scale` may be empty, in which case the cards keep their starting sizes. is_ltr_ is set
// before the body runs, as create_card reads it.
DashboardCards::DashboardCards(QWidget* parent, bool is_ltr, const DashboardData& data,
                               StatIconCache& icons, const RegisterScale& register_scale)
    : QWidget(parent), is_ltr_(is_ltr), cards_(dashboard_cards(data)) {
  setObjectName(QStringLiteral("stats_grid"));
  auto* grid = new QVBoxLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  // Runs on across the rows, so row 2 starts at card 4 and the last row at card 16.
  size_t next = 0;
  for (int r = 0; r < 5; ++r) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("row%1").arg(r + 1));
    auto* cells = new QHBoxLayout(row);
    // The direction mirrors the row, so cards are added in the same order for both languages.
    cells->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
    cells->setContentsMargins(5, 5, 5, 5);
    cells->setSpacing(10);
    // `row` already has its layout at this point, which create_card needs to add the card to.
    for (int c = 0; c < kRowSizes[r]; ++c)
      create_card(row, cards_.at(next++), icons, register_scale);
    // The last row keeps four equal columns, two of them empty.
    for (int c = kRowSizes[r]; c < 4; ++c) {
      // Has the stretch of a card, so the two cards of the last row stay a quarter of the width
      // each instead of half.
      auto* empty = new QWidget(row);
      empty->setFixedHeight(100);
      if (register_scale) register_scale(empty, 100, std::nullopt, std::nullopt, false);
      cells->addWidget(empty, 1);
    }
    grid->addWidget(row);
    // A line after rows 2 and 4 parts sales from purchases, and purchases from the expenses and
    // profit.
    if (r == 1 || r == 3) {
      auto* wrap = new QHBoxLayout();
      wrap->setContentsMargins(10, 15, 10, 15);
      wrap->addWidget(separator(this));
      grid->addLayout(wrap);
    }
  }
  // Takes up spare height, so the rows stay together at the top.
  grid->addStretch(1);
}

// `parent` must already have a QHBoxLayout: the cast at the end is unchecked.
void DashboardCards::create_card(QWidget* parent, const CardSpec& spec, StatIconCache& icons,
                                 const RegisterScale& register_scale) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QStringLiteral("card"));
  set_themed_style(frame, QStringLiteral("QFrame#card { background: %1; border-radius: 15px; }"),
                   {kReportFill});
  // Shares the row's width but keeps the height of its size hint, which comes from the strut and
  // the text lines below.
  frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(frame);
  // At least 100 px, and as tall as the title's and the value's lines at their scaled fonts: a
  // minimum height of the frame itself would let a short page squeeze it below its lines.
  row->addStrut(100);
  row->setDirection(is_ltr_ ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  row->setContentsMargins(15, 0, 15, 0);
  row->setSpacing(15);

  auto* icon = new QLabel(frame);
  icon->setPixmap(icons.icon(spec.icon, spec.color));
  icon->setStyleSheet(QStringLiteral("background: transparent;"));
  icon_labels_.push_back(icon);
  row->addWidget(icon);

  auto* texts = new QVBoxLayout();
  texts->setContentsMargins(0, 5, 0, 5);
  texts->setSpacing(0);
  // AlignAbsolute keeps Qt from mirroring a side that is already chosen for the language.
  const Qt::Alignment start =
      (is_ltr_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
  auto* title = new QLabel(spec.title, frame);
  title->setFont(cairo_font(13));
  title->setAlignment(start);
  set_themed_style(title, QStringLiteral("color: gray; background: %1;"), {kReportFill});
  auto* value = new QLabel(spec.value, frame);
  value->setFont(cairo_font(20, true));
  value->setAlignment(start);
  set_themed_style(value, QStringLiteral("color: %1; background: %2;"), {kValueText, kReportFill});
  value_labels_.push_back(value);
  texts->addWidget(title);
  texts->addWidget(value);
  row->addLayout(texts, 1);
  // The card grows with its fonts on a larger screen, so the value is never cut.
  if (register_scale) {
    // The sizes and weights repeat those given to setFont above, so a change to one must be made
    // in both places.
    register_scale(title, std::nullopt, std::nullopt, 13, false);
    register_scale(value, std::nullopt, std::nullopt, 20, true);
  }
  // Equal stretch gives each card of the row the same share of the width.
  static_cast<QHBoxLayout*>(parent->layout())->addWidget(frame, 1);
}

}  // namespace pos::reports
