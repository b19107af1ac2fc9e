/*
 * Builds the whole page once from the given figures; after that the cash entry drives the changes.
 * An edit runs recalculate_zakat(), which combines the typed cash with the stored figures and
 * updates the total label, the hawl card and the zakat card. The other cards and the summary keep
 * the figures the page was opened with. Opening and recalculating share the same two colour
 * functions, so a card looks alike for equal numbers.
 */
#include "reports/zakat_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/format.h"
#include "core/translator.h"
#include "reports/report_colors.h"
#include "reports/zakat_card.h"
#include "ui/arabic_label.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/page_frame.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::reports {

namespace {

const ColorPair kHeadingText("#2c3e50", "#ecf0f1");
constexpr int kAmountWidth = 150;

// Reaching the nisab exactly counts: 5000 against 5000 is green, 4999.99 is red. The status
// wording of the summary uses the same >= test, and the two have to agree.
QString hawl_color(double hawl, double nisab) { return hawl >= nisab ? "#2ecc71" : "#e74c3c"; }
// Zero due gives the grey card, a positive amount the orange one.
QString zakat_color(double due) { return due > 0 ? "#f39c12" : "#95a5a6"; }

// `side` carries the horizontal flag alone; vertical centring is added here.
QLabel* heading(QWidget* parent, const QString& text, int size, Qt::Alignment side) {
  auto* label = new QLabel(ic(text), parent);
  label->setFont(cairo_font(size, true));
  label->setAlignment(side | Qt::AlignVCenter);
  label->setWordWrap(true);
  ui_style::set_text_color(label, kHeadingText);
  return label;
}

// Callers cast layout() to QVBoxLayout with static_cast, so the layout created here has to stay of
// that type.
QFrame* card_frame(QWidget* parent) {
  auto* frame = new QFrame(parent);
  ui_style::style_panel(frame, kReportFill, 15);
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(20, 15, 20, 15);
  column->setSpacing(10);
  return frame;
}

}  // namespace

// The figures are copied into figures_ because recalculation runs long after the constructor has
// returned, when the caller's object may be gone.
ZakatPage::ZakatPage(QWidget* parent, bool is_ltr, const ZakatFigures& figures,
                     const RegisterScale& register_scale)
    : QWidget(parent), figures_(figures) {
  setObjectName(QStringLiteral("zakat_page"));
  // The reading direction is needed in two forms: `start` aligns text inside labels, `reading`
  // orders the items of a row.
  const Qt::Alignment start = is_ltr ? Qt::AlignLeft : Qt::AlignRight;
  const auto reading = is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  const ScrollFrame scroll =
      transparent_scroll(this, QStringLiteral("zakat_scroll"), QStringLiteral("zakat_inner"));
  outer->addWidget(scroll.area);
  QWidget* inner = scroll.inner;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 12, 0);
  column->setSpacing(0);

  QLabel* title = heading(inner, _(QStringLiteral("rpt_zakat_title")), 24, start);
  column->addWidget(title);
  column->addSpacing(20);
  // register_scale may be empty; the title then simply keeps the font it was given.
  if (register_scale) register_scale(title, std::nullopt, std::nullopt, 24, true);

  // The calculation sheet: caption from the start side, the amount in a cell at the end side.
  QFrame* calc = card_frame(inner);
  auto* calc_box = static_cast<QVBoxLayout*>(calc->layout());
  calc_box->addWidget(heading(calc, _(QStringLiteral("rpt_zakat_calc_title")), 16, start));
  std::vector<QWidget*> amounts;
  // Puts one caption and its amount on a line of the sheet. The caption takes the stretch, which
  // pushes the amount to the far side, and the amount is noted in `amounts` so that the width pass
  // below reaches it. A row added without this helper would fall out of the common column.
  auto sheet_row = [&](QWidget* amount, const QString& caption, QFont font) {
    auto* row = new QHBoxLayout();
    row->setDirection(reading);
    row->setContentsMargins(10, 0, 10, 0);
    auto* label = new QLabel(ic(caption), calc);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(start | Qt::AlignVCenter);
    ui_style::set_text_color(label, kHeadingText);
    row->addWidget(label, 1);
    amounts.push_back(amount);
    row->addWidget(amount);
    calc_box->addLayout(row);
    return label;
  };
  // Creates the cell without placing it; sheet_row() does that.
  auto amount_label = [&](const QString& text, QFont font) {
    auto* label = new QLabel(text, calc);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    ui_style::set_text_color(label, kHeadingText);
    return label;
  };
  auto rule = [&](int height, const char* color) {
    auto* line = new QFrame(calc);
    line->setFixedHeight(height);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(color)));
    calc_box->addWidget(line);
  };
  // The column headings go through sheet_row() too, so the heading above the amounts gets the same
  // width as the amounts.
  sheet_row(amount_label(_(QStringLiteral("rpt_zakat_value_col"), {get_currency_symbol()}),
                         cairo_font(11, true)),
            _(QStringLiteral("rpt_zakat_item_col")), cairo_font(11, true));
  rule(1, "#dcdde1");
  sheet_row(amount_label(format_amount(figures.iv), cairo_font(13)),
            _(QStringLiteral("rpt_inventory_value_item")), cairo_font(13));
  sheet_row(amount_label(format_amount(figures.cd), cairo_font(13)),
            counted(QStringLiteral("rpt_customer_debt_item"), figures.cwd), cairo_font(13));
  sheet_row(amount_label(format_amount(figures.sd), cairo_font(13)),
            _(QStringLiteral("rpt_supplier_debt_item")), cairo_font(13));
  // Filled before textChanged is connected, so this first text starts no recalculation and the
  // page opens with the totals it was handed.
  cash_entry_ = new QLineEdit(format_fixed(figures.ca, 2), calc);
  cash_entry_->setObjectName(QStringLiteral("cash_entry"));
  cash_entry_->setFont(cairo_font(13));
  cash_entry_->setAlignment(Qt::AlignCenter);
  apply_text_direction(cash_entry_);
  sheet_row(cash_entry_, _(QStringLiteral("rpt_cash_available_label")), cairo_font(13));
  rule(2, "#2c3e50");
  // Kept in a member, unlike the other amounts, because recalculation rewrites it.
  total_lbl_ = amount_label(format_amount(figures.ah), cairo_font(18, true));
  total_lbl_->setObjectName(QStringLiteral("hawl_total"));
  sheet_row(total_lbl_, _(QStringLiteral("rpt_al_hawl_total")), cairo_font(15, true));
  // One amount column: 150 wide, or as wide as its widest amount so none is cut.
  int amount_width = kAmountWidth;
  // Two passes, since the common width is known only after the last amount has been measured.
  // Hints of 90, 120 and 170 give 180 for all; with 120 as the widest, 130 is below the minimum
  // and 150 stays.
  for (QWidget* w : amounts) amount_width = std::max(amount_width, w->sizeHint().width() + 10);
  for (QWidget* w : amounts) w->setFixedWidth(amount_width);
  column->addWidget(calc);
  column->addSpacing(20);

  // Bound before the cards exist; it finds them through the page once they do.
  connect(cash_entry_, &QLineEdit::textChanged, this, [this] { recalculate_zakat(); });

  QFrame* results = card_frame(inner);
  auto* results_box = static_cast<QVBoxLayout*>(results->layout());
  results_box->addWidget(heading(results, _(QStringLiteral("rpt_zakat_results_title")), 16, start));
  auto* cards_row = new QHBoxLayout();
  cards_row->setDirection(reading);
  cards_row->setSpacing(10);
  // The order is fixed by hawl_card() and zakat_card(), which read positions 2 and 3. A card
  // inserted before them would receive their values and colours.
  const struct {
    QString value, title, color;
  } cards[] = {
      {format_amount(figures.an), _(QStringLiteral("rpt_nisab_label")), "#720eec"},
      {format_amount(figures.cd), counted(QStringLiteral("rpt_customer_debt_card"), figures.cwd),
       "#9b59b6"},
      {format_amount(figures.ah), _(QStringLiteral("rpt_al_hawl_label")),
       hawl_color(figures.ah, figures.an)},
      {format_amount(figures.zd), _(QStringLiteral("rpt_zakat_due_label")),
       zakat_color(figures.zd)},
  };
  for (const auto& c : cards) {
    auto* card = new ZakatCard(results, c.value, c.title, c.color);
    cards_row->addWidget(card, 1);
    cards_.push_back(card);
  }
  // The row was made without a parent; results_box takes it over here.
  results_box->addLayout(cards_row);
  column->addWidget(results);
  column->addSpacing(20);

  QFrame* summary_card = card_frame(inner);
  const QString status = _(figures.ah >= figures.an ? QStringLiteral("rpt_zakat_eligible")
                                                    : QStringLiteral("rpt_zakat_not_eligible"));
  summary_ = new ArabicLabel(
      summary_card, _(QStringLiteral("rpt_zakat_summary_template"),
                      {format_currency(figures.ah), format_currency(figures.an), status,
                       format_currency(figures.zd), format_currency(figures.cd), figures.cwd}));
  summary_->setObjectName(QStringLiteral("zakat_summary"));
  summary_->setFont(cairo_font(12));
  summary_->setWordWrap(true);
  summary_->setAlignment(start | Qt::AlignTop);
  summary_->setStyleSheet(QStringLiteral("color: gray;"));
  summary_card->layout()->addWidget(summary_);
  column->addWidget(summary_card);
  column->addSpacing(20);
  // Takes up the height left on a tall window, so that the cards stay together at the top.
  column->addStretch(1);
}

QString ZakatPage::total_text() const { return total_lbl_->text(); }
QString ZakatPage::summary_text() const { return summary_->text(); }

void ZakatPage::recalculate_zakat() {
  // Text that is no number changes nothing, until an edit reads again.
  const auto cash = typed_cash(cash_entry_->text());
  if (!cash) return;
  // Starts from the stored figures each time, with the typed cash in place of figures_.ca, and
  // writes nothing back. Edits therefore do not add up: typing 100 and then 200 gives the same as
  // typing 200 at once.
  const ZakatResult r = zakat_rule(figures_.iv, figures_.cd, figures_.sd, *cash, figures_.an);
  total_lbl_->setText(format_amount(r.hawl));
  // The sheet's total and the hawl card show the same number and have to change together.
  hawl_card()->set_value(format_amount(r.hawl));
  hawl_card()->set_color(hawl_color(r.hawl, figures_.an));
  zakat_card()->set_value(format_amount(r.due));
  zakat_card()->set_color(zakat_color(r.due));
}

}  // namespace pos::reports
