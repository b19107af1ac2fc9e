/*
 * Builds a row of quick-period chips and two date editors, and turns either kind of choice into
 * the bounds held in range_. A chip goes through apply_quick_filter, a day clicked in a calendar
 * through apply_custom_range. Both replace range_ and repaint the chips before they emit changed,
 * so a listener that reads range() in its slot gets the new bounds. The index in kChipOrder links
 * a filter to its button in chips_.
 */
#include "expenses/date_filter_row.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/clock.h"
#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos::expenses {

namespace {

// chips_ is indexed by position in this array and has four places in the header, so a new entry
// here needs a larger array there.
constexpr std::array<QuickFilter, 4> kChipOrder = {QuickFilter::Today, QuickFilter::Week,
                                                   QuickFilter::Month, QuickFilter::All};

QDateEdit* make_date_edit(QWidget* parent) {
  auto* edit = new QDateEdit(parent);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  // The constructor relies on this: calendarWidget() returns null while the popup is off, and its
  // connections would have no sender.
  edit->setCalendarPopup(true);
  edit->setFont(cairo_font(11));
  edit->setDate(pos::clock::now().date());
  // Wide enough for ten characters and the drop-down arrow.
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 40);
  return edit;
}

}  // namespace

DateFilterRow::DateFilterRow(QWidget* parent, bool is_ltr, const ComponentScaling& scale)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(20, 0, 20, 10);
  row->setSpacing(0);

  auto* chips = new QHBoxLayout;
  chips->setSpacing(6);
  for (size_t i = 0; i < kChipOrder.size(); ++i) {
    auto* chip = new QPushButton(ui::caption(_(quick_filter_key(kChipOrder[i]))), this);
    chip->setObjectName(QString::fromLatin1(quick_filter_key(kChipOrder[i])));
    chip->setFont(cairo_font(12, true));
    ui_style::hold_height(chip, 32);
    chip->setMinimumWidth(70);
    // The lambda keeps its own copy of the filter, since i no longer exists when the chip is
    // clicked.
    const QuickFilter f = kChipOrder[i];
    connect(chip, &QPushButton::clicked, this, [this, f] { apply_quick_filter(f); });
    if (scale.widget) scale.widget(chip, 32, 70, 12, true);
    chips_[i] = chip;
  }
  // Chips run from the start side; the range is packed from the end side, so the reader meets
  // From, its date, To, its date, with the To date at the outer edge.
  auto* from_label = new QLabel(_(QStringLiteral("date_from_label")), this);
  auto* to_label = new QLabel(_(QStringLiteral("date_to_label")), this);
  for (QLabel* l : {from_label, to_label}) {
    l->setFont(cairo_font(12));
    l->setContentsMargins(3, 0, 3, 0);
  }
  from_ = make_date_edit(this);
  to_ = make_date_edit(this);
  from_->setObjectName(QStringLiteral("date_from"));
  to_->setObjectName(QStringLiteral("date_to"));
  QList<QWidget*> range = {from_label, from_, to_label, to_};
  QList<QWidget*> chip_list(chips_.begin(), chips_.end());
  // Only these local copies are turned round. chips_ keeps the order of kChipOrder, which chip()
  // and paint_chips() depend on.
  if (!is_ltr) {
    std::reverse(range.begin(), range.end());
    std::reverse(chip_list.begin(), chip_list.end());
  }
  for (QWidget* c : chip_list) chips->addWidget(c);
  auto* range_box = new QHBoxLayout;
  range_box->setSpacing(5);
  for (QWidget* w : range) range_box->addWidget(w);
  if (is_ltr) {
    row->addLayout(chips);
    row->addStretch(1);
    row->addLayout(range_box);
  } else {
    row->addLayout(range_box);
    row->addStretch(1);
    row->addLayout(chips);
  }
  // Only a date picked in a calendar applies the range; typing in the entry does not.
  for (QDateEdit* edit : {from_, to_})
    connect(edit->calendarWidget(), &QCalendarWidget::clicked, this,
            [this](const QDate&) { apply_custom_range(); });
  // Silent: the owner has had no chance to connect to changed yet and makes the first load itself.
  apply_quick_filter(QuickFilter::All, false);
}

QPushButton* DateFilterRow::chip(QuickFilter filter) const {
  for (size_t i = 0; i < kChipOrder.size(); ++i)
    if (kChipOrder[i] == filter) return chips_[i];
  return nullptr;
}

// With nullopt no chip matches, so all are painted as inactive.
void DateFilterRow::paint_chips(std::optional<QuickFilter> active) {
  for (size_t i = 0; i < kChipOrder.size(); ++i) {
    const bool on = active && *active == kChipOrder[i];
    ui_style::style_button(chips_[i],
                           on ? ColorPair(kAccentColor) : ColorPair("#f1f1f1", "#3a3a3a"),
                           on ? ColorPair("#5f0dc7") : ColorPair("#e4e4e4", "#4a4a4a"),
                           on ? ColorPair("#ffffff") : ColorPair("black", "#ecf0f1"), 8);
    chips_[i]->setProperty("active", on);
  }
}

// The calendars do not show the chip's range: under Week, range_ holds the week while both editors
// show today. Moving them here emits nothing, because only clicks in the calendars are connected.
void DateFilterRow::apply_quick_filter(QuickFilter filter, bool trigger_reload) {
  const QDate today = pos::clock::now().date();
  range_ = quick_filter_range(filter, today);
  paint_chips(filter);
  from_->setDate(today);
  to_->setDate(today);
  if (trigger_reload) emit changed();
}

void DateFilterRow::apply_custom_range() {
  paint_chips(std::nullopt);
  // Both editors are read, whichever was clicked: after a chip pressed on the 20th, picking the
  // 3rd in From gives the 3rd to the 20th.
  range_ = {from_->date().toString(QStringLiteral("yyyy-MM-dd")),
            to_->date().toString(QStringLiteral("yyyy-MM-dd"))};
  emit changed();
}

}  // namespace pos::expenses
