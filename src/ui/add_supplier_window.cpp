#include "ui/add_supplier_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/colon_label.h"
#include "core/translator.h"
#include "ui/caption.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/form_rows.h"
#include "ui/logic/add_supplier_store.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos {

AddSupplierWindow::AddSupplierWindow(QWidget* parent, std::optional<UserData> user_data,
                                     SupplierSavedCallback on_saved)
    : ModalWindow(parent, _(QStringLiteral("inv_new_supplier_title")), 480, 640),
      parent_(parent),
      user_data_(std::move(user_data)),
      on_saved_(std::move(on_saved)),
      ltr_(is_ltr()) {
  if (is_closing()) return;  // the dialog could not be built and is already gone

  container_ = new QWidget(this);
  container_->setObjectName(QStringLiteral("form_area"));
  container_->setAttribute(Qt::WA_TranslucentBackground);
  auto* rows = new QVBoxLayout(container_);
  rows->setContentsMargins(15, 0, 15, 0);
  rows->setSpacing(0);

  name_entry_ = create_field(_(QStringLiteral("inv_supplier_name_field")));
  phone_entry_ =
      create_field(_(QStringLiteral("phone_number")), _(QStringLiteral("inv_phone_example")));
  email_entry_ = create_field(colon_label(_(QStringLiteral("inv_email_label"))));
  address_entry_ =
      create_field(_(QStringLiteral("address")), _(QStringLiteral("inv_address_full_placeholder")));
  debt_entry_ = create_field(_(QStringLiteral("inv_initial_debt_field")), QStringLiteral("0"));
  notes_entry_ = create_field(_(QStringLiteral("inv_notes_field")),
                              _(QStringLiteral("inv_notes_placeholder")));
  rows->addStretch(1);

  save_button_ = new QPushButton(ui::caption(_(QStringLiteral("inv_save_supplier_btn"))), this);
  save_button_->setObjectName(QStringLiteral("save_button"));
  save_button_->setFont(cairo_font(kDefaultFontPointSize, true));
  save_button_->setCursor(Qt::PointingHandCursor);
  save_button_->setAutoDefault(false);
  save_button_->setStyleSheet(QStringLiteral(
      "QPushButton { background: #2ecc71; color: white; border: none; border-radius: 8px; }"
      " QPushButton:hover { background: #27ae60; }"));
  ui_style::hold_height(save_button_, 45);
  connect(save_button_, &QPushButton::clicked, this, [this]() { save_supplier(); });

  content_layout()->addWidget(container_, 1);
  auto* button_row = new QHBoxLayout();
  button_row->setContentsMargins(20, 20, 20, 20);
  button_row->addWidget(save_button_);
  content_layout()->addLayout(button_row);
}

QLineEdit* AddSupplierWindow::create_field(const QString& label, const QString& placeholder) {
  const LabelledEntry line = make_labelled_entry(container_, label, placeholder, ltr_);
  container_->layout()->addWidget(line.row);
  return line.entry;
}

void AddSupplierWindow::save_supplier() {
  if (is_closing()) return;
  const QPointer<QWidget> owner = dialog_win();
  const NewSupplierInput input{name_entry_->text(),    phone_entry_->text(), email_entry_->text(),
                               address_entry_->text(), debt_entry_->text(),  notes_entry_->text()};
  const SupplierSaveResult result = save_new_supplier(input, user_data_ ? &*user_data_ : nullptr);
  switch (result.error) {
    case SupplierSaveError::None:
      break;
    case SupplierSaveError::NameMissing:
      show_warning(owner, _(QStringLiteral("warning")),
                   _(QStringLiteral("inv_enter_supplier_name")));
      return;
    case SupplierSaveError::DebtNotNumber:
      show_warning(owner, _(QStringLiteral("warning")),
                   _(QStringLiteral("invalid_input"),
                     {_(QStringLiteral("suppliers_initial_debt_placeholder"))}));
      return;
    case SupplierSaveError::Database:
      show_error(owner, _(QStringLiteral("error")),
                 _(QStringLiteral("inv_supplier_add_failed"), {result.message}));
      return;
  }

  // Stored: from here on nothing may leave the form open, and every later step reports its
  // own failure.
  const QPointer<QWidget> parent = parent_;
  SupplierSavedCallback on_saved = on_saved_;
  close_modal();
  nudge_direct_sync(parent ? parent.data() : owner.data());
  show_info(owner, _(QStringLiteral("success")),
            _(QStringLiteral("inv_supplier_added_success"), {result.name}));
  if (!on_saved) return;
  try {
    on_saved(result.name);
  } catch (const std::exception& e) {
    show_error(owner, _(QStringLiteral("error")), QString::fromUtf8(e.what()));
  } catch (...) {
    show_error(owner, _(QStringLiteral("error")), QStringLiteral("unknown error"));
  }
}

AddSupplierWindow* open_add_supplier_window(QWidget* parent, std::optional<UserData> user_data,
                                            SupplierSavedCallback on_saved) {
  return new AddSupplierWindow(parent, std::move(user_data), std::move(on_saved));
}

}  // namespace pos
