#include "reminders/reminder_popup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/safe_after.h"
#include "core/translator.h"
#include "ui/colors.h"
#include "ui/focus_return.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"

namespace pos::reminders {

DebtNotificationPopup::DebtNotificationPopup(QWidget* app, std::vector<NotificationLine> lines,
                                             QWidget* keep_clear, QWidget* area)
    : QWidget(app, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus),
      app_(app),
      keep_clear_(keep_clear),
      area_(area),
      lines_(std::move(lines)),
      is_ltr_(pos::is_ltr()) {
  setObjectName(QStringLiteral("debt_notification_popup"));
  // The card paints its own rounded corners; around them the window is see-through.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  const int shown = std::min<int>(static_cast<int>(lines_.size()), kPopupMaxLines);
  const int extra = static_cast<int>(lines_.size()) - shown;

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(12, 10, 12, 12);
  col->setSpacing(0);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 4);
  auto* title =
      new QLabel(QStringLiteral("⚠ ") + _(QStringLiteral("debt_notification_popup_title")), this);
  title->setFont(cairo_font(14, true));
  title->setStyleSheet(QStringLiteral("color: #ecf0f1;"));
  close_btn_ = new QPushButton(QStringLiteral("✕"), this);
  close_btn_->setObjectName(QStringLiteral("close_btn"));
  close_btn_->setFocusPolicy(Qt::NoFocus);
  QFont f = close_btn_->font();
  f.setPointSize(13);
  f.setBold(true);
  close_btn_->setFont(f);
  const int side = line_height_at_least(f, 26);
  close_btn_->setFixedSize(side, side);
  close_btn_->setStyleSheet(QStringLiteral(
      "QPushButton { background: transparent; color: #ecf0f1; border: none; border-radius: 13px; } "
      "QPushButton:hover { background: #e74c3c; }"));
  connect(close_btn_, &QPushButton::clicked, this, &QWidget::deleteLater);
  if (is_ltr_) {
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(close_btn_);
  } else {
    header->addWidget(close_btn_);
    header->addStretch(1);
    header->addWidget(title);
  }
  col->addLayout(header);
  const Qt::Alignment start =
      (is_ltr_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
  QList<QLabel*> shown_lines;
  int widest = 0;
  for (int i = 0; i < shown; ++i) {
    const NotificationLine& line = lines_[i];
    auto* label = new QLabel(ic(line.icon) + QLatin1Char(' ') + line.text, this);
    label->setObjectName(QStringLiteral("reminder_line"));
    label->setFont(cairo_font(12));
    label->setAlignment(start);
    label->setMinimumHeight(kPopupLineHeight);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(line.color));
    widest = std::max(widest, label->sizeHint().width());
    col->addWidget(label);
    shown_lines << label;
  }
  // A long line (a name, a translation) widens the card; one longer still wraps, never cut.
  const QMargins margins = col->contentsMargins();
  const int width = popup_width(widest + margins.left() + margins.right());
  for (QLabel* label : shown_lines) label->setWordWrap(true);
  if (extra > 0) {
    auto* more = new QLabel(QStringLiteral("+") + QString::number(extra), this);
    more->setObjectName(QStringLiteral("reminder_more"));
    more->setFont(cairo_font(11));
    more->setAlignment(start);
    more->setFixedHeight(20);
    more->setStyleSheet(QStringLiteral("color: #bdc3c7;"));
    col->addWidget(more);
  }
  col->addStretch(1);
  setFixedSize(width, std::max(popup_height(static_cast<int>(lines_.size())),
                               col->totalHeightForWidth(width)));
  return_focus_ = QApplication::focusWidget();
  // A sync bar unfolded or a window resized moves the area's corner.
  if (QWidget* inside = area_ ? area_.data() : app_) inside->installEventFilter(this);
  show();
  const QPointer<DebtNotificationPopup> self(this);
  _safe_after(this, 60, [self] {
    if (self) self->_apply_geometry();
  });
}

QStringList DebtNotificationPopup::line_texts() const {
  QStringList out;
  for (QLabel* l : findChildren<QLabel*>(QStringLiteral("reminder_line"))) out << l->text();
  return out;
}

void DebtNotificationPopup::_apply_geometry() {
  QWidget* inside = area_ ? area_.data() : app_;
  if (!inside) return;
  const QRect area(inside->mapToGlobal(QPoint(0, 0)), inside->size());
  const QScreen* screen = inside->screen();
  const QRect sidebar = keep_clear_ && keep_clear_->isVisible()
                            ? QRect(keep_clear_->mapToGlobal(QPoint(0, 0)), keep_clear_->size())
                            : QRect();
  setGeometry(popup_geometry(area, size(), is_ltr_, screen ? screen->availableGeometry() : QRect(),
                             sidebar));
  show();
  raise();
}

bool DebtNotificationPopup::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Resize && isVisible()) _apply_geometry();
  return QWidget::eventFilter(watched, e);
}

bool DebtNotificationPopup::event(QEvent* e) {
  // Some window systems activate every new window; the cashier's field keeps the focus.
  if (e->type() == QEvent::WindowActivate && return_focus_) {
    ui::return_focus(return_focus_, ui::FocusReturn().after(0).activating_window());
  }
  return QWidget::event(e);
}

void DebtNotificationPopup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
  p.fillPath(card, resolve_qcolor(ColorPair("#2c3e50", "#1a1a1a")));
  p.setPen(QPen(QColor(QStringLiteral("#e74c3c")), 2));
  p.drawPath(card);
}

QWidget* show_notification_popup(QWidget* app, const std::vector<NotificationLine>& lines,
                                 QWidget* keep_clear, QWidget* area) {
  return new DebtNotificationPopup(app, lines, keep_clear, area);
}

}  // namespace pos::reminders
