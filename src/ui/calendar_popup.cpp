#include "ui/calendar_popup.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/translator.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"
#include "ui/window_fit.h"

namespace pos {
namespace {

const ColorPair kDayText{"black", "white"};

}  // namespace

std::vector<CalendarCell> month_layout(int year, int month) {
  const QDate first(year, month, 1);
  std::vector<CalendarCell> cells;
  if (!first.isValid()) return cells;
  const int first_column = first.dayOfWeek() % 7;  // Qt counts Monday 1 .. Sunday 7
  for (int day = 1; day <= first.daysInMonth(); ++day) {
    const int slot = first_column + day - 1;
    cells.push_back({day, 1 + slot / 7, slot % 7});
  }
  return cells;
}

QString month_header_text(int year, int month) {
  return QStringLiteral("%1/%2").arg(month).arg(year);
}

QString calendar_date_text(int year, int month, int day) {
  return QStringLiteral("%1-%2-%3")
      .arg(year)
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(day, 2, 10, QLatin1Char('0'));
}

CalendarPopup::CalendarPopup(QWidget* parent, QLineEdit* entry_field)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      parent_(parent),
      entry_field_(entry_field) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(_("calendar_title"));
  // Over the window it was opened from, not at the screen's corner.
  setGeometry(fit_window_over(entry_field ? static_cast<QWidget*>(entry_field) : parent, 250, 280));
  setWindowModality(Qt::ApplicationModal);
  // The arrows and the weekday columns keep their sides in every language.
  setLayoutDirection(Qt::LeftToRight);
  now_ = clock::now();
  view_year_ = now_.date().year();
  view_month_ = now_.date().month();
  create_widgets();
  show();
}

void CalendarPopup::create_widgets() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("header"));
  auto* header_layout = new QHBoxLayout(header);
  header_layout->setContentsMargins(5, 10, 5, 10);
  header_layout->setSpacing(5);
  prev_button_ = new QPushButton(QStringLiteral("<"), header);
  prev_button_->setFixedWidth(30);
  connect(prev_button_, &QPushButton::clicked, this, &CalendarPopup::prev_month);
  month_label_ = new QLabel(month_header_text(view_year_, view_month_), header);
  month_label_->setAlignment(Qt::AlignCenter);
  month_label_->setFont(cairo_font(0, true));
  next_button_ = new QPushButton(QStringLiteral(">"), header);
  next_button_->setFixedWidth(30);
  connect(next_button_, &QPushButton::clicked, this, &CalendarPopup::next_month);
  header_layout->addWidget(prev_button_);
  header_layout->addWidget(month_label_, 1);
  header_layout->addWidget(next_button_);
  layout->addWidget(header);

  days_frame_ = new QWidget(this);
  days_frame_->setObjectName(QStringLiteral("days_frame"));
  days_grid_ = new QGridLayout(days_frame_);
  days_grid_->setContentsMargins(5, 5, 5, 5);
  days_grid_->setSpacing(2);  // 1 pixel around each button
  layout->addWidget(days_frame_, 1);

  draw_calendar();
}

void CalendarPopup::draw_calendar() {
  // Deleted at once: the buttons of the former month must not stay behind.
  const QList<QWidget*> old =
      days_frame_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* child : old) delete child;

  static const char* const kWeekdays[7] = {"S", "M", "T", "W", "T", "F", "S"};
  for (int col = 0; col < 7; ++col) {
    auto* label = new QLabel(QString::fromLatin1(kWeekdays[col]), days_frame_);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(cairo_font(10, true));
    days_grid_->addWidget(label, 0, col);
  }

  const QString style = QStringLiteral(
      "QPushButton { background: transparent; border: none; border-radius: 6px; color: %1; }"
      " QPushButton:hover { background: %2; }");
  for (const CalendarCell& cell : month_layout(view_year_, view_month_)) {
    auto* button = new QPushButton(QString::number(cell.day), days_frame_);
    button->setFixedWidth(30);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    set_themed_style(button, style, {kDayText, ColorPair(kAccentColor)});
    ui_style::hold_height(button, 30);
    const int day = cell.day;
    connect(button, &QPushButton::clicked, this, [this, day]() { select_date(day); });
    days_grid_->addWidget(button, cell.row, cell.column);
  }
}

void CalendarPopup::prev_month() {
  if (--view_month_ == 0) {
    view_month_ = 12;
    --view_year_;
  }
  month_label_->setText(month_header_text(view_year_, view_month_));
  draw_calendar();
}

void CalendarPopup::next_month() {
  if (++view_month_ == 13) {
    view_month_ = 1;
    ++view_year_;
  }
  month_label_->setText(month_header_text(view_year_, view_month_));
  draw_calendar();
}

void CalendarPopup::select_date(int day) {
  if (QLineEdit* entry = entry_field_.data()) {
    entry->setText(calendar_date_text(view_year_, view_month_, day));
  }
  close();
}

}  // namespace pos
