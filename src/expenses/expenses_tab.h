#pragma once
// The expenses page: a bar of two sub-tabs over the view they show, expenses or salaried staff.
// Built afresh on every visit.

#include <QPointer>
#include <QWidget>

#include "core/user.h"
#include "ui/live_scaling.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace pos::expenses {

class ExpensesView;
class WagesView;

class ExpensesTab : public QWidget, public LiveScalingMixin {
  Q_OBJECT

 public:
  // `user`: the logged-in employee; the page needs "pos" or the administrator role.
  ExpensesTab(QWidget* parent, const UserData& user);

  // Each press rebuilds the chosen view, its filter back on All.
  void show_expenses_view();
  void show_employees_view();

  bool allowed() const { return allowed_; }
  QPushButton* expenses_tab_button() const { return expenses_tab_btn_; }
  QPushButton* employees_tab_button() const { return employees_tab_btn_; }
  // The expenses view while it is shown.
  ExpensesView* expenses_view() const;
  // The salaried-staff view while it is shown.
  WagesView* wages_view() const;
  // The user name written to the activity log.
  const QString& user_name() const { return user_name_; }

  static bool may_open(const UserData& user);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void create_widgets();
  void set_active_subtab(QPushButton* active);
  void clear_view_container();
  void show_refusal();

  UserData user_;
  QString user_name_;
  bool allowed_ = false;
  bool is_ltr_ = false;
  QPushButton* expenses_tab_btn_ = nullptr;
  QPushButton* employees_tab_btn_ = nullptr;
  QWidget* view_container_ = nullptr;
  QVBoxLayout* view_layout_ = nullptr;
  QPointer<ExpensesView> expenses_view_;
  QPointer<WagesView> wages_view_;
  QLabel* refusal_ = nullptr;
};

}  // namespace pos::expenses
