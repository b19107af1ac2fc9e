#pragma once
// Paying debt to a supplier: the amount and a note, confirmed with one button. Once the payment
// is stored the dialog confirms, closes and hands over; a refusal keeps it open as typed.

#include <QString>
#include <functional>
#include <optional>

#include "core/user.h"
#include "ui/modal_window.h"

class QLineEdit;

namespace pos::suppliers {

class PaymentDialog : public ModalWindow {
  Q_OBJECT

 public:
  PaymentDialog(QWidget* parent, const QString& supplier_name, std::optional<UserData> user,
                std::function<void()> on_saved);

  // The confirm button's action.
  void save();

  QLineEdit* amount_entry() const { return amt_ent_; }
  QLineEdit* note_entry() const { return note_ent_; }
  QPushButton* confirm_button() const { return confirm_btn_; }

 private:
  QString supplier_name_;
  std::optional<UserData> user_;
  std::function<void()> on_saved_;
  QLineEdit* amt_ent_ = nullptr;
  QLineEdit* note_ent_ = nullptr;
  QPushButton* confirm_btn_ = nullptr;
};

}  // namespace pos::suppliers
