/*
 * Lays a card's controls out in one row and moves one chosen group to a second row when the first
 * is too narrow. Each resize runs place_group, which compares the width needed with the width at
 * hand and acts only when the answer changes.
 */
#include "customers/overflow_bar.h"

#include <QBoxLayout>

namespace pos {

OverflowBar::OverflowBar(QWidget* parent, bool is_ltr) : QFrame(parent) {
  // The bar decides itself how it fits: its rows' widths never widen the page.
  setMinimumWidth(1);
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(15, 10, 15, 10);
  rows->setSpacing(6);
  first_ = new QHBoxLayout();
  second_ = new QHBoxLayout();
  for (QBoxLayout* r : {first_, second_}) {
    r->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
    r->setSpacing(0);
    rows->addLayout(r);
  }
  second_->addStretch(1);
}

void OverflowBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  place_group();
}

void OverflowBar::place_group() {
  if (!group_) return;
  const QMargins m = layout()->contentsMargins();
  const int available = width() - m.left() - m.right();
  // The group's width is counted here whichever row holds it, so the loop skips it; otherwise it
  // would count twice while in the first row.
  int needed = group_->minimumSizeHint().width();
  for (int i = 0; i < first_->count(); ++i) {
    QLayoutItem* item = first_->itemAt(i);
    if (item->widget() == group_) continue;
    needed +=
        item->spacerItem() ? item->spacerItem()->sizeHint().width() : item->minimumSize().width();
  }
  const bool second = needed > available;
  if (second == on_second_) return;
  on_second_ = second;
  if (second) {
    // Taken before the removal, since afterwards the group has no index to return to.
    group_index_ = first_->indexOf(group_);
    first_->removeWidget(group_);
    // The stretch is item 0, so the group lands at index 1, pushed to the end edge.
    second_->insertWidget(second_->count() > 1 ? 1 : second_->count(), group_);
  } else {
    second_->removeWidget(group_);
    first_->insertWidget(group_index_, group_);
  }
}

}  // namespace pos
