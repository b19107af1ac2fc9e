#pragma once
// The employees page: every account with its statistics and edit buttons, and the add button.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/user.h"
#include "ui/live_scaling.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace pos {

class UserDialog;
class UserStatsDialog;

class EmployeesTab : public QWidget, public LiveScalingMixin {
  Q_OBJECT

 public:
  // `user` is the logged-in employee; the page needs "users" or the administrator role.
  EmployeesTab(QWidget* parent, const UserData& user);

  // Reloads the list.
  void refresh() { load_employees(); }

  void create_widgets();
  void load_employees();
  void add_user();
  void edit_user(const QString& username);
  void show_stats(const QString& username);

  bool allowed() const { return allowed_; }
  QPushButton* add_button() const { return add_btn_; }
  // One frame per listed employee, in list order.
  QList<QWidget*> rows() const;
  // The row's statistics and edit buttons.
  static QPushButton* stats_button(QWidget* row);
  static QPushButton* edit_button(QWidget* row);
  // The dialogs opened last, while they are open. Defined out of line: the pointer conversion
  // needs the dialog classes complete, and includers need not know them.
  UserDialog* open_dialog() const;
  UserStatsDialog* open_stats() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void show_refusal();

  UserData user_;
  bool allowed_ = false;
  bool is_ltr_ = false;
  QPushButton* add_btn_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* users_container_ = nullptr;
  QVBoxLayout* users_layout_ = nullptr;
  QLabel* refusal_ = nullptr;
  QPointer<UserDialog> dialog_;
  QPointer<UserStatsDialog> stats_;
};

}  // namespace pos
