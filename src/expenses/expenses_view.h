#pragma once
// The expenses sub-tab: an entry panel for a new expense beside the list of the chosen period,
// its date filter and its total.

#include <QWidget>

#include "ui/live_scaling.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pos {
class ArabicLabel;
class CustomTreeTable;
}  // namespace pos

namespace pos::expenses {

class DateFilterRow;

class ExpensesView : public QWidget {
  Q_OBJECT

 public:
  // `user_name`: the employee written to the activity log.
  ExpensesView(QWidget* parent, bool is_ltr, const QString& user_name, const ComponentScaling& scale);

  void save_expense();
  // Rebuilds the rows of the filtered period; a failed read keeps what was read and stays quiet.
  void load_expenses();
  void delete_selected();

  // Named parts, for the page and its tests.
  QLineEdit* title_entry() const { return title_ent_; }
  QLineEdit* amount_entry() const { return amount_ent_; }
  QLineEdit* note_entry() const { return note_ent_; }
  QPushButton* save_button() const { return save_btn_; }
  QPushButton* delete_button() const { return delete_btn_; }
  QPushButton* refresh_button() const { return refresh_btn_; }
  CustomTreeTable* table() const { return tree_; }
  QLabel* total_label() const;
  DateFilterRow* filter_row() const { return filter_; }
  QWidget* entry_panel() const { return input_panel_; }

 private:
  QWidget* build_entry_panel(const ComponentScaling& scale);
  QWidget* build_list_panel(const ComponentScaling& scale);
  void show_total(double total);

  bool is_ltr_;
  QString user_name_;
  QWidget* input_panel_ = nullptr;
  QLineEdit* title_ent_ = nullptr;
  QLineEdit* amount_ent_ = nullptr;
  QLineEdit* note_ent_ = nullptr;
  QPushButton* save_btn_ = nullptr;
  QPushButton* refresh_btn_ = nullptr;
  QPushButton* delete_btn_ = nullptr;
  DateFilterRow* filter_ = nullptr;
  CustomTreeTable* tree_ = nullptr;
  ArabicLabel* total_lbl_ = nullptr;
};

}  // namespace pos::expenses
