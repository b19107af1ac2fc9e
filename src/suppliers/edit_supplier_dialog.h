#pragma once
// Changing a supplier's name, phone and debt. The debt is written only when its text was
// changed, after a question naming both amounts; a new name follows the supplier into its
// ledger and receipts.

#include <QString>
#include <functional>
#include <optional>

#include "core/user.h"
#include "suppliers/logic/supplier_writes.h"
#include "ui/modal_window.h"

class QLineEdit;

namespace pos::suppliers {

class EditSupplierDialog : public ModalWindow {
  Q_OBJECT

 public:
  EditSupplierDialog(QWidget* parent, const SupplierRecord& supplier, std::optional<UserData> user,
                     std::function<void(const QString& new_name)> on_saved);

  void save();

  QLineEdit* name_entry() const { return name_ent_; }
  QLineEdit* phone_entry() const { return phone_ent_; }
  QLineEdit* debt_entry() const { return debt_ent_; }
  QPushButton* save_button() const { return save_btn_; }

 private:
  SupplierRecord old_;
  QString shown_debt_;
  std::optional<UserData> user_;
  std::function<void(const QString&)> on_saved_;
  QLineEdit* name_ent_ = nullptr;
  QLineEdit* phone_ent_ = nullptr;
  QLineEdit* debt_ent_ = nullptr;
  QPushButton* save_btn_ = nullptr;
};

}  // namespace pos::suppliers
