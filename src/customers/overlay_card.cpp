/*
 * Builds a titled card at the centre of a cover and keeps it fitted there while the cover or the
 * card's content changes size. The constructor lays out header and body, places and shows the
 * card, then puts it on the window's modal stack. Resizes of the cover and layout requests of the
 * card both lead to recentre. Removal takes the card off the stack and deletes the cover, which
 * takes the card with it.
 */
#include "customers/overlay_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "customers/crm_style.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/modal_window.h"
#include "ui/widget_style.h"

namespace pos {

DimOverlay* plain_cover(QWidget* host, const QColor& color) {
  auto* cover = new DimOverlay(host);
  // One pixel carries the colour, so no image of the host's size is made here. Format_RGB32 has no
  // alpha: the picture is opaque whatever alpha the colour has.
  QImage fill(1, 1, QImage::Format_RGB32);
  fill.fill(color);
  cover->set_picture(fill);
  cover->raise();
  cover->show();
  return cover;
}

OverlayCard::OverlayCard(QWidget* cover, QSize size, const QString& title, bool is_ltr)
    : QFrame(cover), cover_(cover), wanted_(size) {
  setObjectName(QStringLiteral("overlay_card"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* header = new QWidget(this);
  auto* row = crm_style::start_row(header, is_ltr);
  row->setContentsMargins(30, 25, 30, 10);
  title_ = new QLabel(title, header);
  title_->setFont(cairo_font(20, true));
  ui_style::set_text_color(title_, ColorPair("#2c3e50", "#ecf0f1"));
  row->addWidget(title_, 1);
  close_mark_ = new QPushButton(QStringLiteral("✕"), header);
  close_mark_->setObjectName(QStringLiteral("close_mark"));
  close_mark_->setFont(cairo_font(18));
  close_mark_->setFlat(true);
  close_mark_->setAutoDefault(false);
  close_mark_->setCursor(Qt::PointingHandCursor);
  const int mark = line_height_at_least(close_mark_->font(), 36);
  close_mark_->setFixedWidth(mark);
  close_mark_->setStyleSheet(
      QStringLiteral("QPushButton { color: #7f8c8d; border: none; background: transparent; }"));
  ui_style::hold_height(close_mark_, mark);
  row->addWidget(close_mark_);
  // The mark only emits the signal. Unlike close_modal it does not remove the card, so the
  // listener has to call remove().
  connect(close_mark_, &QPushButton::clicked, this, &OverlayCard::close_clicked);
  outer->addWidget(header);

  body_ = new QVBoxLayout();
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(0);
  outer->addLayout(body_, 1);

  // No layout ties the card to its cover, so the cover's resizes have to be watched to keep the
  // card centred.
  cover->installEventFilter(this);
  recentre();
  raise();
  show();
  stack_ = ensure_modal_stack(window());
  stack_->append(this);
}

// Covers a card deleted with its cover without remove(). The QPointer is null if the stack was
// destroyed first.
OverlayCard::~OverlayCard() {
  if (stack_) stack_->remove(this);
}

void OverlayCard::remove() {
  if (removed_) return;
  removed_ = true;
  // Taken off the stack now, not in the destructor: deleteLater runs only once control is back in
  // the event loop, and until then the hidden card would still count as open.
  if (stack_) stack_->remove(this);
  cover_->hide();
  cover_->deleteLater();
}

QPushButton* OverlayCard::add_bottom_button(const QString& text, const char* fill,
                                            const char* hover, int min_width) {
  auto* b = new QPushButton(ui::caption(text), this);
  b->setFont(cairo_font(14, true));
  b->setMinimumWidth(min_width);
  b->setAutoDefault(false);
  b->setCursor(Qt::PointingHandCursor);
  ui_style::style_button(b, ColorPair(fill), ColorPair(hover), "white", 12);
  ui_style::hold_height(b, 50);
  auto* bar = new QHBoxLayout();
  bar->setContentsMargins(30, 15, 30, 25);
  bar->addStretch(1);
  bar->addWidget(b);
  bar->addStretch(1);
  // The bar goes after whatever the body holds at this moment, so the content above it must be
  // added before this call.
  body_->addLayout(bar);
  return b;
}

void OverlayCard::paintEvent(QPaintEvent*) {
  // Painted here, not by a style rule on the object name: a card renamed by its subclass kept a
  // rule matching nothing, and the page beneath showed through it.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  // The 2 wide pen is centred on the path, so the path is drawn in by 1 to keep the whole border
  // inside the widget.
  card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 25, 25);
  p.fillPath(card, resolve_qcolor(crm_style::kCard));
  p.strokePath(card, QPen(QColor(QStringLiteral("#720eec")), 2));
}

bool OverlayCard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cover_ && event->type() == QEvent::Resize) recentre();
  return QFrame::eventFilter(watched, event);
}

bool OverlayCard::event(QEvent* event) {
  // A text that wraps (a long name) asks for more height than the card was given.
  if (event->type() == QEvent::LayoutRequest) recentre();
  return QFrame::event(event);
}

void OverlayCard::recentre() {
  // Taller cards than a small screen keep their save bar in view: the body scrolls instead.
  const int w = std::max(200, std::min(wanted_.width(), cover_->width() - 40));
  // Wrapped text gets taller as the card gets narrower, so the height is asked for at the width
  // just chosen.
  const int content = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w)
                                                    : layout()->totalMinimumSize().height();
  // Asked for 300 with content of 380 on a cover 700 high, the card is 380 high and starts at 160.
  // On a cover 400 high it is held to 360. The floor of 200 wins over the cover's limit once the
  // cover is under 240.
  const int h = std::max(200, std::min(std::max(wanted_.height(), content), cover_->height() - 40));
  setGeometry((cover_->width() - w) / 2, (cover_->height() - h) / 2, w, h);
}

}  // namespace pos
