#pragma once
// The payment form: a card on a dark cover inside the details window. Like every card it stands
// on the window's dialog stack, so Escape closes it before the details window.

#include <QString>

#include "customers/overlay_card.h"

class QLineEdit;
class QPushButton;

namespace pos {

class CustomerPaymentCard : public OverlayCard {
  Q_OBJECT

 public:
  CustomerPaymentCard(QWidget* details, qint64 customer_id, const QString& stored_name, double debt,
                      const QString& employee_name, bool is_ltr);

  void close_modal() override { _close_pay_overlay(); }
  void confirm();

  QLineEdit* amount_entry() const { return amount_ent_; }
  QLineEdit* note_entry() const { return note_ent_; }
  QPushButton* confirm_button() const { return confirm_btn_; }

 signals:
  // The payment is committed; the card is closing.
  void recorded(double amount);
  // The card is gone, by whatever way it closed.
  void closed();

 private:
  void _close_pay_overlay();
  QLineEdit* create_input(const QString& label, const QString& placeholder);

  qint64 customer_id_;
  QString employee_name_;
  bool is_ltr_;
  bool closed_ = false;
  QLineEdit* amount_ent_ = nullptr;
  QLineEdit* note_ent_ = nullptr;
  QPushButton* confirm_btn_ = nullptr;
};

}  // namespace pos
