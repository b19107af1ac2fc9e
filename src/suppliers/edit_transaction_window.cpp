#include "suppliers/edit_transaction_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/colon_label.h"
#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "suppliers/correction_messages.h"
#include "suppliers/dialog_parts.h"
#include "suppliers/logic/purchase_corrections.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/select_on_focus.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::suppliers {

EditTransactionWindow::EditTransactionWindow(QWidget* parent, const LedgerRow& row,
                                             QString user_name, std::function<void()> on_saved)
    : ModalWindow(parent, _(QStringLiteral("suppliers_edit_transaction_title")), 400, 500),
      row_(row),
      user_name_(std::move(user_name)),
      on_saved_(std::move(on_saved)) {
  setObjectName(QStringLiteral("edit_transaction_window"));
  QVBoxLayout* body = content_layout();
  body->addSpacing(20);
  body->addWidget(dialog_heading(this, _(QStringLiteral("suppliers_edit_transaction_header"))));
  body->addSpacing(20);
  dialog_label(this, body, colon_label(_(QStringLiteral("suppliers_col_payment_amount"))));
  body->addSpacing(5);
  amount_ent_ = dialog_entry(this, body, {}, 250, 40);
  amount_ent_->setObjectName(QStringLiteral("edit_amount_entry"));
  amount_ent_->setText(format_amount_plain(row.amount));
  ui::select_all_on_focus(amount_ent_);
  body->addSpacing(30);
  save_btn_ = dialog_button(this, body, _(QStringLiteral("suppliers_save_transaction_btn")), 200);
  save_btn_->setObjectName(QStringLiteral("edit_transaction_save_btn"));
  ui_style::hold_height(save_btn_, 45);
  connect(save_btn_, &QPushButton::clicked, this, [this] { save_edit(); });
  connect(amount_ent_, &QLineEdit::returnPressed, this, [this] { save_edit(); });
  body->addStretch(1);
  amount_ent_->setFocus();
  amount_ent_->selectAll();
}

void EditTransactionWindow::save_edit() {
  const QString typed = amount_ent_->text();
  CorrectionResult result;
  try {
    result =
        edit_ledger_amount([] { return connect_db(); }, {row_.id, row_.amount, typed, user_name_});
  } catch (const std::exception& e) {
    show_save_failure(dialog_win(), e.what());
    return;
  }
  if (result.refusal) {
    show_refusal(dialog_win(), result, typed);
    amount_ent_->setFocus();
    return;
  }
  // Stored: the dialog closes before anything else can fail.
  QWidget* owner = dialog_win();
  auto on_saved = on_saved_;
  close_modal();
  nudge_direct_sync(owner);
  show_info(owner, _(QStringLiteral("success")),
            _(QStringLiteral("suppliers_transaction_updated")));
  if (on_saved) on_saved();
}

}  // namespace pos::suppliers
