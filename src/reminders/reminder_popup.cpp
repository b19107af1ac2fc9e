#include "reminders/reminder_popup.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/translator.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"

namespace pos::reminders {

namespace {

constexpr const char* kFoldText = "▾";
constexpr const char* kUnfoldText = "▴";

QPushButton* header_button(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFocusPolicy(Qt::NoFocus);
  QFont f = button->font();
  f.setPointSize(13);
  f.setBold(true);
  button->setFont(f);
  const int side = line_height_at_least(f, 26);
  button->setFixedSize(side, side);
  button->setStyleSheet(QStringLiteral(
      "QPushButton { background: transparent; color: #ecf0f1; border: none; border-radius: 13px; } "
      "QPushButton:hover { background: #e74c3c; }"));
  return button;
}

// What a cashier presses or types in; the rows of a list are reached by scrolling it.
bool is_control(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

}  // namespace

DebtNotificationPopup::DebtNotificationPopup(QWidget* app, std::vector<NotificationLine> lines,
                                             QWidget* keep_clear, QWidget* area)
    : QWidget(area ? area : app),
      keep_clear_(keep_clear),
      lines_(std::move(lines)),
      is_ltr_(pos::is_ltr()) {
  setObjectName(QStringLiteral("debt_notification_popup"));
  // The card paints its own rounded corners; around them the page shows.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::NoFocus);
  const int shown = std::min<int>(static_cast<int>(lines_.size()), kPopupMaxLines);
  const int extra = static_cast<int>(lines_.size()) - shown;

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(12, 10, 12, 12);
  col->setSpacing(0);
  auto* header_row = new QWidget(this);
  auto* header = new QHBoxLayout(header_row);
  header->setContentsMargins(0, 0, 0, 4);
  header->setSpacing(4);
  auto* title =
      new QLabel(QStringLiteral("⚠ ") + _(QStringLiteral("debt_notification_popup_title")), this);
  title->setFont(cairo_font(14, true));
  title->setStyleSheet(QStringLiteral("color: #ecf0f1;"));
  // Folded, the title row still tells how many lines wait.
  count_ = new QLabel(QStringLiteral("(%1)").arg(lines_.size()), this);
  count_->setObjectName(QStringLiteral("reminder_count"));
  count_->setFont(cairo_font(13, true));
  count_->setStyleSheet(QStringLiteral("color: #f1c40f;"));
  fold_btn_ = header_button(QString::fromUtf8(kFoldText), "fold_btn", this);
  connect(fold_btn_, &QPushButton::clicked, this, [this] {
    user_fold_ = !folded_;
    _apply_geometry();
  });
  close_btn_ = header_button(QStringLiteral("✕"), "close_btn", this);
  connect(close_btn_, &QPushButton::clicked, this, &QWidget::deleteLater);
  if (is_ltr_) {
    header->addWidget(title);
    header->addWidget(count_);
    header->addStretch(1);
    header->addWidget(fold_btn_);
    header->addWidget(close_btn_);
  } else {
    header->addWidget(close_btn_);
    header->addWidget(fold_btn_);
    header->addStretch(1);
    header->addWidget(count_);
    header->addWidget(title);
  }
  col->addWidget(header_row);

  body_ = new QWidget(this);
  auto* body = new QVBoxLayout(body_);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  const Qt::Alignment start =
      (is_ltr_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
  QList<QLabel*> shown_lines;
  int widest = 0;
  for (int i = 0; i < shown; ++i) {
    const NotificationLine& line = lines_[i];
    auto* label = new QLabel(ic(line.icon) + QLatin1Char(' ') + line.text, body_);
    label->setObjectName(QStringLiteral("reminder_line"));
    label->setFont(cairo_font(12));
    label->setAlignment(start);
    label->setMinimumHeight(kPopupLineHeight);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(line.color));
    widest = std::max(widest, label->sizeHint().width());
    body->addWidget(label);
    shown_lines << label;
  }
  // A long line (a name, a translation) widens the card; one longer still wraps, never cut.
  const QMargins margins = col->contentsMargins();
  const int width = popup_width(widest + margins.left() + margins.right());
  for (QLabel* label : shown_lines) label->setWordWrap(true);
  if (extra > 0) {
    auto* more = new QLabel(QStringLiteral("+") + QString::number(extra), body_);
    more->setObjectName(QStringLiteral("reminder_more"));
    more->setFont(cairo_font(11));
    more->setAlignment(start);
    more->setFixedHeight(20);
    more->setStyleSheet(QStringLiteral("color: #bdc3c7;"));
    body->addWidget(more);
  }
  body->addStretch(1);
  col->addWidget(body_, 1);
  count_->hide();
  open_size_ = QSize(width, std::max(popup_height(static_cast<int>(lines_.size())),
                                     col->totalHeightForWidth(width)));
  count_->show();
  const QSize row = header_row->sizeHint();
  folded_size_ = QSize(std::min(width, row.width() + margins.left() + margins.right()),
                       row.height() + margins.top() + margins.bottom());
  set_folded(false);
  // Any widget of the area shown, hidden, moved or resized may bring a control under the card,
  // or move the card's corner (the sync bar unfolded, the sidebar widened, the window
  // maximised).
  qApp->installEventFilter(this);
  _apply_geometry();
  show();
}

QStringList DebtNotificationPopup::line_texts() const {
  QStringList out;
  for (QLabel* l : findChildren<QLabel*>(QStringLiteral("reminder_line"))) out << l->text();
  return out;
}

void DebtNotificationPopup::set_folded(bool folded) {
  folded_ = folded;
  body_->setVisible(!folded);
  count_->setVisible(folded);
  fold_btn_->setText(QString::fromUtf8(folded ? kUnfoldText : kFoldText));
  setFixedSize(folded ? folded_size_ : open_size_);
}

std::vector<QRect> DebtNotificationPopup::page_controls() const {
  std::vector<QRect> out;
  QWidget* inside = parentWidget();
  for (QWidget* w : inside->findChildren<QWidget*>()) {
    if (!is_control(w) || !w->isVisible() || !w->isEnabled() || isAncestorOf(w)) continue;
    // Only the part its scroll areas and panels leave on view.
    QRect shown(w->mapTo(inside, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p && p != inside && !shown.isEmpty();
         p = p->parentWidget())
      shown &= QRect(p->mapTo(inside, QPoint(0, 0)), p->size());
    if (!shown.isEmpty()) out.push_back(shown);
  }
  return out;
}

void DebtNotificationPopup::_apply_geometry() {
  QWidget* inside = parentWidget();
  if (!inside) return;
  CardRoom room;
  room.area = inside->rect();
  room.is_ltr = is_ltr_;
  if (keep_clear_ && keep_clear_->isVisibleTo(keep_clear_->window()))
    room.keep_clear =
        QRect(inside->mapFromGlobal(keep_clear_->mapToGlobal(QPoint(0, 0))), keep_clear_->size());
  room.controls = page_controls();
  const CardPlace place = place_card(room, open_size_, folded_size_, user_fold_);
  if (place.folded != folded_) set_folded(place.folded);
  setGeometry(place.rect);
  // Above the page, beneath the window's dialogs, which cover all of its content.
  raise();
}

void DebtNotificationPopup::schedule_geometry() {
  if (placement_due_) return;
  placement_due_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        placement_due_ = false;
        _apply_geometry();
      },
      Qt::QueuedConnection);
}

bool DebtNotificationPopup::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  if (type != QEvent::Resize && type != QEvent::Move && type != QEvent::Show &&
      type != QEvent::Hide && type != QEvent::LayoutRequest)
    return false;
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  QWidget* inside = parentWidget();
  if (!inside || w == this || isAncestorOf(w)) return false;
  if (w == inside || w == keep_clear_) {
    // The corner moved: the card goes with it at once, before the area is drawn again.
    if (type == QEvent::Resize) _apply_geometry();
  } else if (!inside->isAncestorOf(w)) {
    return false;
  }
  schedule_geometry();
  return false;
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
