#pragma once
// The salaried-staff sub-tab: the active employees with this month's remaining salary, paid
// share and balance due; search, date filter, add, manage and the cloud refresh.

#include <QPointer>
#include <QWidget>

#include "ui/live_scaling.h"

class QComboBox;
class QPushButton;

namespace pos {
class CustomTreeTable;
}

namespace pos::expenses {

class DateFilterRow;
class WageEmployeeDetails;

class WagesView : public QWidget {
  Q_OBJECT

 public:
  WagesView(QWidget* parent, bool is_ltr, const QString& user_name, const ComponentScaling& scale);

  // Rebuilds the rows and the search choices; a failed read prints one line and keeps what it
  // had read.
  void load_wage_employees();
  void manual_refresh_wage_employees();
  void add_employee_window();
  void open_employee_details(qint64 employee_id);

  QPushButton* add_button() const { return add_employee_btn_; }
  QPushButton* refresh_button() const { return refresh_employees_btn_; }
  QComboBox* search_box() const { return employee_search_combo_; }
  CustomTreeTable* table() const { return wage_tree_; }
  DateFilterRow* filter_row() const { return filter_; }
  // The details window opened last, while it is open.
  WageEmployeeDetails* open_details() const;

 private:
  bool is_ltr_;
  QString user_name_;
  QPushButton* add_employee_btn_ = nullptr;
  QPushButton* refresh_employees_btn_ = nullptr;
  QComboBox* employee_search_combo_ = nullptr;
  DateFilterRow* filter_ = nullptr;
  CustomTreeTable* wage_tree_ = nullptr;
  QPointer<WageEmployeeDetails> details_;
};

}  // namespace pos::expenses
