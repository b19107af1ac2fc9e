/*
 * Draws the reminder card and keeps its height equal to what its lines need at the width the room
 * gives it. The constructor builds the title row and one label for each of the first lines, then
 * lays them out. Later width changes arrive in resizeEvent and go to lay_out_lines, which asks
 * card_grid for the shape, places the labels and stores the result in grid_shown_ and
 * open_height_. set_folded reads both to switch between the open card and its title row, so a
 * layout must come before it. show_all_lines works from lines_, which also holds the lines that
 * have no label.
 */
#include "reminders/reminder_popup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/translator.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/modal_window.h"
#include "ui/widget_style.h"

namespace pos::reminders {

namespace {

// The button shows what a click will do: this sign while the card is open, kUnfoldText while it is
// folded.
constexpr const char* kFoldText = "▾";
// Used both by the layout and by the size sums in lay_out_lines and folded_height, so the two
// cannot drift apart.
constexpr QMargins kMargins(12, 6, 12, 8);
constexpr int kHeaderGap = 2;
constexpr const char* kUnfoldText = "▴";
const ColorPair kCardFill("#2c3e50", "#1a1a1a");

// A square button whose side is at least 26 px and grows if the font's line needs more. Without a
// focus policy a click leaves the keyboard focus where it was.
QPushButton* header_button(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFocusPolicy(Qt::NoFocus);
  QFont f = button->font();
  f.setPointSize(13);
  f.setBold(true);
  button->setFont(f);
  const int side = line_height_at_least(f, 26);
  button->setFixedWidth(side);
  button->setStyleSheet(QStringLiteral(
      "QPushButton { background: transparent; color: #ecf0f1; border: none; border-radius: 13px; } "
      "QPushButton:hover { background: #e74c3c; }"));
  ui_style::hold_height(button, side);
  return button;
}

// One reminder line as the card draws it: its icon and text in its colour, wrapped in its column
// rather than cut, at the language's start side.
QLabel* line_label(const NotificationLine& line, const char* name, bool is_ltr, QWidget* parent) {
  // Word wrap is left off here, because the card measures the line's full width first; callers
  // turn it on afterwards.
  auto* label = new QLabel(ic(line.icon) + QLatin1Char(' ') + line.text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(cairo_font(12));
  // AlignAbsolute keeps Qt from swapping left and right under a right-to-left layout, as the side
  // is already chosen here.
  label->setAlignment((is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute |
                      Qt::AlignVCenter);
  label->setMinimumHeight(kPopupLineHeight);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(line.color));
  return label;
}

}  // namespace

DebtNotificationPopup::DebtNotificationPopup(QWidget* room, std::vector<NotificationLine> lines,
                                             bool folded)
    : QWidget(room), lines_(std::move(lines)), is_ltr_(pos::is_ltr()) {
  setObjectName(QStringLiteral("debt_notification_popup"));
  // The card paints its own rounded corners; around them the page shows.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // A click on the card that no button takes stops here instead of reaching the room behind it.
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::NoFocus);
  // As wide as its room, as tall as its rows.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(kMargins);
  col->setSpacing(kHeaderGap);
  header_row_ = new QWidget(this);
  auto* header = new QHBoxLayout(header_row_);
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(4);
  auto* title =
      new QLabel(QStringLiteral("⚠ ") + _(QStringLiteral("debt_notification_popup_title")), this);
  title->setFont(cairo_font(14, true));
  title->setStyleSheet(QStringLiteral("color: #ecf0f1;"));
  // The title row always tells how many lines wait, and open, how many of them it leaves out.
  count_ = new QLabel(QStringLiteral("(%1)").arg(lines_.size()), this);
  count_->setObjectName(QStringLiteral("reminder_count"));
  count_->setFont(cairo_font(13, true));
  count_->setStyleSheet(QStringLiteral("color: #f1c40f;"));
  // The lines the card leaves out are a click away: the count opens them all.
  more_ = new QPushButton(this);
  more_->setObjectName(QStringLiteral("reminder_more"));
  more_->setFocusPolicy(Qt::NoFocus);
  more_->setCursor(Qt::PointingHandCursor);
  more_->setFont(cairo_font(11, true));
  more_->setStyleSheet(QStringLiteral(
      "QPushButton { background: transparent; color: #f1c40f; border: 1px solid #bdc3c7; "
      "border-radius: 11px; padding: 0 10px; } "
      "QPushButton:hover { background: #34495e; }"));
  ui_style::hold_height(more_, line_height_at_least(more_->font(), 22));
  connect(more_, &QPushButton::clicked, this, [this] { show_all_lines(); });
  fold_btn_ = header_button(QString::fromUtf8(kFoldText), "fold_btn", this);
  connect(fold_btn_, &QPushButton::clicked, this, [this] { set_folded(!folded_); });
  close_btn_ = header_button(QStringLiteral("✕"), "close_btn", this);
  // Deletion waits for the event loop, since the button sending this signal is itself a child of
  // the card.
  connect(close_btn_, &QPushButton::clicked, this, &QWidget::deleteLater);
  // Physical sides, as the lines below: the title at the language's start.
  QList<QWidget*> start_side = {title, count_, more_};
  QList<QWidget*> end_side = {fold_btn_, close_btn_};
  // Right to left, the row becomes close, fold, stretch, more, count, title: each list is reversed
  // and then the two swap sides.
  if (!is_ltr_) {
    std::reverse(start_side.begin(), start_side.end());
    std::reverse(end_side.begin(), end_side.end());
    std::swap(start_side, end_side);
  }
  for (QWidget* w : start_side) header->addWidget(w);
  header->addStretch(1);
  for (QWidget* w : end_side) header->addWidget(w);
  col->addWidget(header_row_);

  body_ = new QWidget(this);
  grid_ = new QGridLayout(body_);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setHorizontalSpacing(kColumnGap);
  grid_->setVerticalSpacing(0);
  // Only these lines get labels. lay_out_lines indexes line_labels_ up to grid.shown, so card_grid
  // must not show more than kPopupMaxLines.
  const int kept = std::min<int>(static_cast<int>(lines_.size()), kPopupMaxLines);
  for (int i = 0; i < kept; ++i) {
    QLabel* label = line_label(lines_[i], "reminder_line", is_ltr_, body_);
    // Measured before word wrap is turned on, while the hint is still the width of the unbroken
    // line; a wrapping label would report a narrower one.
    widest_ = std::max(widest_, label->sizeHint().width());
    // A line longer than its column wraps, never cut.
    label->setWordWrap(true);
    line_labels_ << label;
  }
  col->addWidget(body_);
  // Until the room gives it its width: one column of the widest line.
  lay_out_lines(widest_ + kMargins.left() + kMargins.right());
  // Comes after the layout, because it needs open_height_ and the count of lines left out.
  set_folded(folded);
  show();
}

// all_lines_ is a QPointer and turns null when the dialog is deleted, so only one that still
// exists is destroyed.
DebtNotificationPopup::~DebtNotificationPopup() {
  if (all_lines_) all_lines_->destroy();
}

// isHidden() is true only for a label hidden itself, not for one whose parent is hidden, so a
// folded card still reports the lines of its grid.
QStringList DebtNotificationPopup::line_texts() const {
  QStringList out;
  for (QLabel* l : line_labels_)
    if (!l->isHidden()) out << l->text();
  return out;
}

// The height is fixed in both forms, so the room's layout follows the card. The count button shows
// only when the card is open and leaves lines out, the same rule as in lay_out_lines.
void DebtNotificationPopup::set_folded(bool folded) {
  folded_ = folded;
  body_->setVisible(!folded);
  more_->setVisible(!folded && grid_shown_.left_out > 0);
  fold_btn_->setText(QString::fromUtf8(folded ? kUnfoldText : kFoldText));
  setFixedHeight(folded ? folded_height() : open_height_);
}

// Uses the size hint, which is valid before the first layout. A title row of 30 px gives 30 + 6 +
// 8 = 44. kHeaderGap is left out, as a layout adds no spacing for a hidden body.
int DebtNotificationPopup::folded_height() const {
  return header_row_->sizeHint().height() + kMargins.top() + kMargins.bottom();
}

void DebtNotificationPopup::lay_out_lines(int width) {
  const int inside = width - kMargins.left() - kMargins.right();
  const CardGrid grid = card_grid(static_cast<int>(lines_.size()), widest_, inside);
  // Labels move only when the shape changes. grid_shown_ starts with zero columns, so the first
  // call places them.
  if (grid.columns != grid_shown_.columns || grid.shown != grid_shown_.shown ||
      grid.column_width != grid_shown_.column_width) {
    for (QLabel* label : line_labels_) grid_->removeWidget(label);
    // A QGridLayout keeps its column count after widgets leave, so a column left over from a wider
    // grid would otherwise go on taking its share of the width.
    for (int c = 0; c < grid_->columnCount(); ++c) grid_->setColumnStretch(c, 0);
    for (int i = 0; i < line_labels_.size(); ++i) {
      QLabel* label = line_labels_[i];
      if (i >= grid.shown) {
        label->hide();
        continue;
      }
      const int column = i % grid.columns;
      // Along the reading direction: the first line at the start side.
      grid_->addWidget(label, i / grid.columns, is_ltr_ ? column : grid.columns - 1 - column);
      label->show();
    }
    for (int c = 0; c < grid.columns; ++c) grid_->setColumnStretch(c, 1);
    grid_shown_ = grid;
  }
  more_->setText(QStringLiteral("+") + QString::number(grid.left_out));
  more_->setVisible(!folded_ && grid.left_out > 0);
  // Each row as tall as its tallest line at the column's width.
  int rows_height = 0;
  for (int row = 0; row * grid.columns < grid.shown; ++row) {
    int tallest = kPopupLineHeight;
    for (int i = row * grid.columns; i < std::min(grid.shown, (row + 1) * grid.columns); ++i)
      tallest = std::max(tallest, line_labels_[i]->heightForWidth(grid.column_width));
    rows_height += tallest;
  }
  // The sum is exact because the grid has no vertical spacing. While folded it is only stored, and
  // set_folded applies it on opening.
  open_height_ = folded_height() + kHeaderGap + rows_height;
  if (!folded_) setFixedHeight(open_height_);
}

// One dialog at a time: while all_lines_ is set, a further click does nothing.
void DebtNotificationPopup::show_all_lines() {
  if (all_lines_) return;
  auto* dialog = new ModalWindow(
      this,
      QStringLiteral("⚠ %1 (%2)")
          .arg(_(QStringLiteral("debt_notification_popup_title")))
          .arg(lines_.size()),
      760, 560);
  // No window to open it over: nothing to show it in.
  if (dialog->is_closing()) {
    // all_lines_ is not set yet, so a later click tries again.
    dialog->destroy();
    return;
  }
  dialog->setObjectName(QStringLiteral("reminder_all_lines"));
  all_lines_ = dialog;
  // The lines on the card's own colours, which they are chosen for; they scroll by the line.
  auto* panel = new QFrame(dialog);
  panel->setObjectName(QStringLiteral("reminder_all_lines_panel"));
  // The selector names the panel, so the background does not spread to the labels inside it. The
  // colour is resolved once, when the dialog opens.
  panel->setStyleSheet(QStringLiteral("QFrame#reminder_all_lines_panel { background: %1; "
                                      "border-radius: 12px; }")
                           .arg(resolve_qcolor(kCardFill).name()));
  auto* panel_column = new QVBoxLayout(panel);
  panel_column->setContentsMargins(4, 8, 4, 8);
  auto* scroll = new QScrollArea(panel);
  scroll->setObjectName(QStringLiteral("reminder_all_lines_scroll"));
  // The body takes the viewport's width, which makes long lines wrap; with the horizontal bar off
  // they could not be reached otherwise.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget(scroll);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(12, 0, 12, 0);
  column->setSpacing(4);
  for (const NotificationLine& line : lines_) {
    QLabel* label = line_label(line, "reminder_all_line", is_ltr_, body);
    label->setWordWrap(true);
    column->addWidget(label);
  }
  // Keeps a short list at the top instead of spreading it over the height.
  column->addStretch(1);
  set_transparent_scroll_body(scroll, body);
  scroll->verticalScrollBar()->setSingleStep(kPopupLineHeight);
  panel_column->addWidget(scroll);
  auto* room = new QVBoxLayout;
  room->setContentsMargins(20, 16, 20, 20);
  room->addWidget(panel);
  dialog->content_layout()->addLayout(room, 1);
}

void DebtNotificationPopup::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // lay_out_lines sets the height, which sends another resize event; reacting to the width alone
  // ends that loop.
  if (event->size().width() != event->oldSize().width()) lay_out_lines(width());
}

void DebtNotificationPopup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  // Inset by 1 px because the 2 px pen is centred on the path; without it the outer half of the
  // border would be clipped.
  card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
  p.fillPath(card, resolve_qcolor(kCardFill));
  p.setPen(QPen(QColor(QStringLiteral("#e74c3c")), 2));
  p.drawPath(card);
}

// `room` owns the card, but its close button can delete it earlier, so a plain pointer kept by the
// caller may outlive it.
QWidget* show_notification_popup(QWidget* room, const std::vector<NotificationLine>& lines,
                                 bool folded) {
  return new DebtNotificationPopup(room, lines, folded);
}

}  // namespace pos::reminders
