#pragma once
// The sales page's cash-register dialogs: opening the drawer with its float, closing it with the
// counted cash and the live difference, and the history of closed shifts.

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "sales/logic/shift_store.h"
#include "ui/arabic_label.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"

namespace pos::sales {

class ShiftDialogs : public QObject {
  Q_OBJECT

 public:
  // `page`: the sales page the dialogs open over; `done` gives the focus back to the till.
  ShiftDialogs(QWidget* page, std::optional<qint64> employee_id, QString employee_name,
               std::function<void()> done);

  // The closing dialog while a shift is open, else the opening dialog.
  void open_cash_register_dialog();
  void show_shift_history_dialog();

  // The dialog opened last, while it is open.
  ModalWindow* dialog() const { return dialog_; }
  QLineEdit* amount_entry() const { return amount_; }
  QPushButton* action_button() const { return action_; }
  ArabicLabel* difference_label() const { return diff_; }
  CustomTreeTable* history_table() const { return history_; }

 private:
  void show_open_dialog();
  void show_close_dialog(const ActiveShift& shift);
  void do_open();
  void do_close(qint64 shift_id);
  void update_diff(double expected);
  ModalWindow* new_dialog(const QString& title, int width, int height);

  QWidget* page_;
  std::optional<qint64> employee_id_;
  QString employee_name_;
  std::function<void()> done_;
  QPointer<ModalWindow> dialog_;
  QPointer<QLineEdit> amount_;
  QPointer<QPushButton> action_;
  QPointer<ArabicLabel> diff_;
  QPointer<CustomTreeTable> history_;
};

}  // namespace pos::sales
