#pragma once
// Correcting the amount of one recorded payment (any ledger row that is not a purchase): the
// amount entry and one save button. The supplier's debt moves by the difference; the running
// balances wait for the recalculation the confirmation asks for.

#include <QString>
#include <functional>

#include "suppliers/logic/supplier_ledger.h"
#include "ui/modal_window.h"

class QLineEdit;

namespace pos::suppliers {

class EditTransactionWindow : public ModalWindow {
  Q_OBJECT

 public:
  EditTransactionWindow(QWidget* parent, const LedgerRow& row, QString user_name,
                        std::function<void()> on_saved);

  // The save button's action.
  void save_edit();

  QLineEdit* amount_entry() const { return amount_ent_; }
  QPushButton* save_button() const { return save_btn_; }

 private:
  LedgerRow row_;
  QString user_name_;
  std::function<void()> on_saved_;
  QLineEdit* amount_ent_ = nullptr;
  QPushButton* save_btn_ = nullptr;
};

}  // namespace pos::suppliers
