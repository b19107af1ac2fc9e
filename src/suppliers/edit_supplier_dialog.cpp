/*
 * Lets the user change a supplier's name, phone and debt, and saves them in one update. save()
 * checks the input and asks about a debt change before it opens a database connection. Each failed
 * step returns with the dialog still open and the entries untouched. After a successful update the
 * dialog closes, a message is shown and the callback receives the new name.
 */
#include "suppliers/edit_supplier_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "suppliers/dialog_parts.h"
#include "ui/direct_sync_host.h"
#include "ui/message_box.h"

namespace pos::suppliers {

EditSupplierDialog::EditSupplierDialog(QWidget* parent, const SupplierRecord& supplier,
                                       std::optional<UserData> user,
                                       std::function<void(const QString&)> on_saved)
    : ModalWindow(parent, _(QStringLiteral("suppliers_edit_title")), 400, 550),
      old_(supplier),
      shown_debt_(format_amount_plain(supplier.debt)),
      user_(std::move(user)),
      on_saved_(std::move(on_saved)) {
  setObjectName(QStringLiteral("edit_supplier_dialog"));
  QVBoxLayout* body = content_layout();
  body->addSpacing(25);
  // Each field is named above it: filled in, an entry shows no hint.
  const auto field = [&](const char* label, const char* hint, const QString& text) {
    dialog_label(this, body, _(QString::fromLatin1(label)));
    body->addSpacing(5);
    QLineEdit* entry = dialog_entry(this, body, _(QString::fromLatin1(hint)), 300, 45);
    entry->setText(text);
    body->addSpacing(15);
    return entry;
  };
  name_ent_ = field("suppliers_name_label", "suppliers_name_placeholder", supplier.name);
  phone_ent_ = field("suppliers_phone_label", "suppliers_phone_placeholder", supplier.phone);
  // Filled with the same string that save() passes on as the debt first shown, so an untouched
  // entry compares equal to it.
  debt_ent_ =
      field("suppliers_current_debt_label", "suppliers_current_debt_placeholder", shown_debt_);
  body->addSpacing(15);
  save_btn_ = dialog_button(this, body, _(QStringLiteral("suppliers_save_changes_btn")), 200);
  connect(save_btn_, &QPushButton::clicked, this, [this] { save(); });
  body->addStretch(1);
  name_ent_->setFocus();
}

void EditSupplierDialog::save() {
  // Filled by position: old name, debt text as first shown, then the entries for name, phone and
  // debt, then the user. The old name comes from the record as opened, not from the entry.
  const SupplierEdit edit{old_.name,          shown_debt_,       name_ent_->text(),
                          phone_ent_->text(), debt_ent_->text(), user_};
  if (edit.name.trimmed().isEmpty()) {
    show_warning(dialog_win(), _(QStringLiteral("warning")),
                 _(QStringLiteral("suppliers_name_required")));
    name_ent_->setFocus();
    return;
  }
  const DebtChange change = debt_change(edit);
  if (!change.ok) {
    show_warning(dialog_win(), _(QStringLiteral("warning")),
                 _(QStringLiteral("suppliers_debt_not_number"), {debt_ent_->text()}));
    debt_ent_->setFocus();
    return;
  }
  // The question appears only when debt_change returns a new debt. Answering no saves nothing, not
  // even a changed name or phone.
  if (change.debt &&
      !ask_yes_no(dialog_win(), _(QStringLiteral("warning")),
                  _(QStringLiteral("suppliers_confirm_debt_change"),
                    {old_.name, format_currency(old_.debt), format_currency(*change.debt)}))) {
    debt_ent_->setFocus();
    return;
  }
  EditResult result;
  try {
    // The connection lives only inside this block, so it is gone before any message box waits for
    // the user.
    auto conn = connect_db();
    result = update_supplier(conn, edit);
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("suppliers_update_failed"), {QString::fromUtf8(e.what())}));
    return;
  }
  if (result.refusal) {
    QString why;
    // The empty name and the bad number were tested above, yet update_supplier can refuse for them
    // too, so they have their texts here as well.
    switch (*result.refusal) {
      case EditRefusal::NameTaken:
        why = _(QStringLiteral("suppliers_name_taken"));
        break;
      case EditRefusal::SupplierGone:
        why = _(QStringLiteral("suppliers_not_found"));
        break;
      case EditRefusal::EmptyName:
        why = _(QStringLiteral("suppliers_name_required"));
        break;
      case EditRefusal::DebtNotANumber:
        why = _(QStringLiteral("suppliers_debt_not_number"), {debt_ent_->text()});
        break;
    }
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("suppliers_update_failed"), {why}));
    name_ent_->setFocus();
    return;
  }
  nudge_direct_sync(this);
  QWidget* owner = dialog_win();
  // Callback and name are copied to locals because close_modal() comes before their use; nothing
  // after it reads a member.
  auto on_saved = on_saved_;
  const QString new_name = result.new_name;
  close_modal();
  show_info(owner, _(QStringLiteral("success")), _(QStringLiteral("suppliers_updated")));
  // The callback may be empty, and calling an empty std::function throws.
  if (on_saved) on_saved(new_name);
}

}  // namespace pos::suppliers
