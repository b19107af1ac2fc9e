/*
 * Draws the held orders as a row of chips and turns clicks into signals that carry the order's id;
 * it changes no order itself. The strip keeps no list of orders: refresh drops the old widgets,
 * reads the table again and builds new ones. It must therefore be called after each hold, resume
 * or delete, and once at the start, since the constructor adds no chips.
 */
#include "sales/held_orders_strip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/colon_label.h"
#include "core/db.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "sales/logic/held_orders.h"
#include "sales/sales_tab_style.h"
#include "ui/caption.h"
#include "ui/logic/bidi_text.h"
#include "ui/widget_style.h"

namespace pos::sales {

namespace {

QPushButton* chip_button(const QString& text, const QString& hover) {
  auto* b = new QPushButton(ui::caption(text));
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: #856404; "
                                  "border: none; } QPushButton:hover { background: %1; }")
                       .arg(hover));
  return b;
}

}  // namespace

HeldOrdersStrip::HeldOrdersStrip(QWidget* parent, bool is_ltr) : QFrame(parent), is_ltr_(is_ltr) {
  setObjectName(QStringLiteral("pending_orders_frame"));
  setMinimumHeight(1);
}

void HeldOrdersStrip::refresh() {
  auto* strip = qobject_cast<QHBoxLayout*>(layout());
  if (!strip) {
    strip = new QHBoxLayout(this);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
  }
  // The start side: right to left in Arabic.
  strip->setDirection(is_ltr_ ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  // takeAt hands over the layout item but not its widget, so both are disposed of here; spacings
  // and the stretch are items without a widget. Hiding takes the old chip off the screen at once,
  // while deleteLater waits for the event loop.
  while (QLayoutItem* item = strip->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // A chip's button may be the one whose click is running.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  std::vector<HeldOrderChip> chips;
  {
    auto conn = connect_db();
    chips = list_held_orders(conn);
  }
  if (chips.empty()) {
    // Without chips the strip shrinks back to a minimum of one pixel, undoing the height set for
    // an earlier row.
    setMinimumHeight(1);
    emit refreshed();
    return;
  }
  auto* title = new QLabel(QStringLiteral("⏸ ") + colon_label(_("pending_orders_title")), this);
  title->setFont(cairo_font(12, true));
  title->setStyleSheet(QStringLiteral("color: gray;"));
  title->setContentsMargins(is_ltr_ ? 0 : 10, 5, is_ltr_ ? 10 : 0, 5);
  strip->addWidget(title);
  for (const HeldOrderChip& chip : chips) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("pending_chip"));
    frame->setStyleSheet(
        QStringLiteral("QFrame#pending_chip { background: #fff3cd; "
                       "border: 1px solid #f39c12; border-radius: 8px; }"));
    auto* row = new QHBoxLayout(frame);
    // Fixed whatever is_ltr_ says, unlike the direction of the strip itself.
    row->setDirection(QBoxLayout::LeftToRight);
    row->setContentsMargins(8, 4, 6, 4);
    row->setSpacing(2);
    // The name is isolated so that its own writing direction does not reorder the count beside it:
    // a name shown as Ali with 3 lines reads "Ali (3)".
    auto* resume =
        chip_button(in_interface_direction(isolated(shown_customer_name(chip.customer_name)) +
                                           QStringLiteral(" (") + QString::number(chip.line_count) +
                                           QLatin1Char(')')),
                    QStringLiteral("#ffe8a1"));
    resume->setObjectName(QStringLiteral("pending_resume"));
    resume->setFont(cairo_font(12, true));
    ui_style::hold_height(resume, 32);
    auto* remove = chip_button(QStringLiteral("✕"), QStringLiteral("#f5c6cb"));
    remove->setObjectName(QStringLiteral("pending_delete"));
    remove->setFixedWidth(24);
    ui_style::hold_height(remove, 24);
    row->addWidget(resume);
    row->addWidget(remove);
    // The id is copied for the handlers, which outlive both the loop and the chips vector.
    const qint64 id = chip.id;
    connect(resume, &QPushButton::clicked, this,
            guarded([this, id] { emit resume_requested(id); }));
    connect(remove, &QPushButton::clicked, this,
            guarded([this, id] { emit delete_requested(id); }));
    // The layout's own spacing is 0, so 4 on either side leaves 8 between two chips.
    strip->addSpacing(4);
    strip->addWidget(frame);
    strip->addSpacing(4);
  }
  // The stretch takes the spare width, which keeps the chips together at the start side.
  strip->addStretch(1);
  // The grid below gives way to the chips, never the other way round.
  setMinimumHeight(strip->sizeHint().height());
  emit refreshed();
}

}  // namespace pos::sales
