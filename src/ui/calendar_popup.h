#pragma once
// A small window for picking a day into a date entry: one month at a time, weeks from Sunday.

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pos {

// Where a day of the month stands in the grid: row 0 holds the weekday initials, the week of
// day 1 is row 1, column 0 is Sunday.
struct CalendarCell {
  int day = 0;
  int row = 0;
  int column = 0;
  bool operator==(const CalendarCell&) const = default;
};
std::vector<CalendarCell> month_layout(int year, int month);

// "3/2026": the month without a leading zero, "/", the year.
QString month_header_text(int year, int month);
// "2026-03-05".
QString calendar_date_text(int year, int month, int day);

class CalendarPopup : public QWidget {
  Q_OBJECT

 public:
  // Opens on the current month whatever the entry holds, above the other windows, taking the
  // application's input until it closes. Deletes itself when closed.
  CalendarPopup(QWidget* parent, QLineEdit* entry_field);

  void prev_month();
  void next_month();
  // Replaces the entry's whole text with the date and closes the pop-up.
  void select_date(int day);

  int view_year() const { return view_year_; }
  int view_month() const { return view_month_; }
  QDateTime now() const { return now_; }
  QLabel* month_label() const { return month_label_; }
  QWidget* days_frame() const { return days_frame_; }
  QPushButton* prev_button() const { return prev_button_; }
  QPushButton* next_button() const { return next_button_; }

 private:
  void create_widgets();
  void draw_calendar();

  QPointer<QWidget> parent_;
  QPointer<QLineEdit> entry_field_;
  QDateTime now_;
  int view_year_ = 0;
  int view_month_ = 1;
  QLabel* month_label_ = nullptr;
  QWidget* days_frame_ = nullptr;
  QGridLayout* days_grid_ = nullptr;
  QPushButton* prev_button_ = nullptr;
  QPushButton* next_button_ = nullptr;
};

}  // namespace pos
