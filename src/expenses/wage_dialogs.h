#pragma once
// The dialogs of the salaried-staff sub-tab: adding an employee, one employee's details (record,
// balance, monthly shares, history, removal) and the amount of a due or a payment.

#include <QPointer>
#include <functional>

#include "expenses/logic/wage_store.h"
#include "ui/modal_window.h"

class QLineEdit;
class QPushButton;

namespace pos {
class ArabicLabel;
class CustomTreeTable;
}  // namespace pos

namespace pos::expenses {

// Runs after a committed change, so the list behind the dialog shows it.
using ListReload = std::function<void()>;

class AddWageEmployeeDialog : public ModalWindow {
  Q_OBJECT

 public:
  AddWageEmployeeDialog(QWidget* parent, bool is_ltr, const QString& user_name,
                        ListReload on_saved);

  void save();

  QLineEdit* name_entry() const { return name_; }
  QLineEdit* salary_entry() const { return salary_; }
  QPushButton* save_button() const { return save_btn_; }

 private:
  QString user_name_;
  ListReload on_saved_;
  QLineEdit* name_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QLineEdit* email_ = nullptr;
  QLineEdit* salary_ = nullptr;
  QLineEdit* notes_ = nullptr;
  QPushButton* save_btn_ = nullptr;
};

class WageAmountDialog;

class WageEmployeeDetails : public ModalWindow {
  Q_OBJECT

 public:
  WageEmployeeDetails(QWidget* parent, bool is_ltr, const QString& user_name,
                      const WageEmployee& employee, ListReload on_changed);

  void save_employee_info();
  // The stored balance, the monthly shares and the history, then the list behind.
  void refresh_balance_and_history();
  void record_transaction(WageTransactionType type);
  void delete_employee();

  qint64 employee_id() const { return emp_id_; }
  QLineEdit* name_entry() const { return name_ent_; }
  QLineEdit* salary_entry() const { return salary_ent_; }
  QPushButton* save_button() const { return save_btn_; }
  QPushButton* due_button() const { return due_btn_; }
  QPushButton* payment_button() const { return payment_btn_; }
  QPushButton* remove_button() const { return remove_btn_; }
  ArabicLabel* balance_label() const { return balance_lbl_; }
  CustomTreeTable* monthly_table() const { return monthly_tree_; }
  CustomTreeTable* history_table() const { return hist_tree_; }
  // The amount dialog opened last, while it is open.
  WageAmountDialog* amount_dialog() const;

 private:
  bool is_ltr_;
  QString user_name_;
  qint64 emp_id_;
  double salary_;  // as read when the window opened
  ListReload on_changed_;
  QLineEdit* name_ent_ = nullptr;
  QLineEdit* phone_ent_ = nullptr;
  QLineEdit* email_ent_ = nullptr;
  QLineEdit* salary_ent_ = nullptr;
  QLineEdit* notes_ent_ = nullptr;
  QPushButton* save_btn_ = nullptr;
  QPushButton* due_btn_ = nullptr;
  QPushButton* payment_btn_ = nullptr;
  QPushButton* remove_btn_ = nullptr;
  ArabicLabel* balance_lbl_ = nullptr;
  CustomTreeTable* monthly_tree_ = nullptr;
  CustomTreeTable* hist_tree_ = nullptr;
  QPointer<WageAmountDialog> amount_;
};

class WageAmountDialog : public ModalWindow {
  Q_OBJECT

 public:
  // `on_confirmed` runs after the commit, once the dialog is closed.
  // `employee_name` is asked when the amount is confirmed: an edit typed meanwhile counts.
  WageAmountDialog(QWidget* parent, bool is_ltr, WageTransactionInput base,
                   std::function<QString()> employee_name, const QString& default_amount,
                   ListReload on_confirmed);

  void confirm();

  QLineEdit* amount_entry() const { return amt_ent_; }
  QLineEdit* note_entry() const { return note_ent_; }
  QPushButton* confirm_button() const { return confirm_btn_; }

 private:
  WageTransactionInput base_;
  std::function<QString()> employee_name_;
  ListReload on_confirmed_;
  QLineEdit* amt_ent_ = nullptr;
  QLineEdit* note_ent_ = nullptr;
  QPushButton* confirm_btn_ = nullptr;
};

}  // namespace pos::expenses
