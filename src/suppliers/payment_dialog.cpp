/*
 * Asks for an amount and a note and records them as a payment to the supplier, on the button or on
 * Return in the amount field. save() hands the typed text to record_supplier_payment() and reads
 * the outcome: an exception or a refusal shows a message and leaves the dialog open, while success
 * starts the sync, closes the dialog, confirms and calls the owner back, in that order.
 */
#include "suppliers/payment_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/db.h"
#include "core/translator.h"
#include "suppliers/dialog_parts.h"
#include "suppliers/logic/supplier_writes.h"
#include "ui/direct_sync_host.h"
#include "ui/message_box.h"

namespace pos::suppliers {

PaymentDialog::PaymentDialog(QWidget* parent, const QString& supplier_name,
                             std::optional<UserData> user, std::function<void()> on_saved)
    : ModalWindow(parent, _(QStringLiteral("suppliers_pay_debt_title")), 400, 450),
      supplier_name_(supplier_name),
      user_(std::move(user)),
      on_saved_(std::move(on_saved)) {
  setObjectName(QStringLiteral("supplier_payment_dialog"));
  QVBoxLayout* body = content_layout();
  body->addSpacing(20);
  body->addWidget(
      dialog_heading(this, _(QStringLiteral("suppliers_pay_debt_header"), {supplier_name})));
  body->addSpacing(20);
  amt_ent_ = dialog_entry(this, body, _(QStringLiteral("suppliers_amount_placeholder")), 250, 40);
  body->addSpacing(10);
  note_ent_ = dialog_entry(this, body, _(QStringLiteral("suppliers_note_placeholder")), 250, 40);
  body->addSpacing(30);
  confirm_btn_ = dialog_button(this, body, _(QStringLiteral("suppliers_confirm_payment_btn")), 250);
  connect(confirm_btn_, &QPushButton::clicked, this, [this] { save(); });
  connect(amt_ent_, &QLineEdit::returnPressed, this, [this] { save(); });
  body->addStretch(1);
  amt_ent_->setFocus();
}

void PaymentDialog::save() {
  PaymentResult result;
  // Opening the connection and writing the payment share one handler, so a failure of either is
  // reported the same way and leaves the entries as typed.
  try {
    auto conn = connect_db();
    result =
        record_supplier_payment(conn, {supplier_name_, amt_ent_->text(), note_ent_->text(), user_});
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("crm_save_failed"), {QString::fromUtf8(e.what())}));
    return;
  }
  // An empty refusal means the payment was stored; otherwise its value picks the message.
  if (result.refusal) {
    switch (*result.refusal) {
      case PaymentRefusal::NotANumber:
        show_warning(dialog_win(), _(QStringLiteral("warning")),
                     _(QStringLiteral("suppliers_amount_not_number"), {amt_ent_->text()}));
        break;
      case PaymentRefusal::NotPositive:
        show_warning(dialog_win(), _(QStringLiteral("warning")),
                     _(QStringLiteral("suppliers_enter_valid_amount")));
        break;
      case PaymentRefusal::AmountOutOfRange:
        show_warning(dialog_win(), _(QStringLiteral("warning")),
                     _(QStringLiteral("amount_out_of_range")));
        break;
      case PaymentRefusal::UnknownSupplier:
        show_error(
            dialog_win(), _(QStringLiteral("error")),
            _(QStringLiteral("crm_save_failed"), {_(QStringLiteral("suppliers_not_found"))}));
        break;
    }
    // Back to the amount after any refusal, ready to be corrected.
    amt_ent_->setFocus();
    return;
  }
  // Stored: the rest reports on its own and never undoes it.
  with_direct_sync_host(this, [](DirectSyncHost& host) {
    host.trigger_direct_sync();
    host.push_pending_supplier_payments();
  });
  // The window and the callback are copied to locals first, so nothing after close_modal() reads
  // this dialog's members.
  QWidget* owner = dialog_win();
  auto on_saved = on_saved_;
  close_modal();
  show_info(owner, _(QStringLiteral("success")), _(QStringLiteral("suppliers_payment_recorded")));
  // Calling an empty std::function throws, hence the test.
  if (on_saved) on_saved();
}

}  // namespace pos::suppliers
