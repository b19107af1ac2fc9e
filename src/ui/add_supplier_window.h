#pragma once
// The quick add-supplier form shared by the purchase-entry and suppliers screens.

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "core/user.h"
#include "ui/modal_window.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace pos {

using SupplierSavedCallback = std::function<void(const QString& name)>;

class AddSupplierWindow : public ModalWindow {
  Q_OBJECT

 public:
  AddSupplierWindow(QWidget* parent, std::optional<UserData> user_data,
                    SupplierSavedCallback on_saved);

  // The save button's command. Once the supplier is stored the form closes before anything
  // else happens, so a second press cannot store it twice.
  void save_supplier();

  QLineEdit* name_entry() const { return name_entry_; }
  QLineEdit* phone_entry() const { return phone_entry_; }
  QLineEdit* email_entry() const { return email_entry_; }
  QLineEdit* address_entry() const { return address_entry_; }
  QLineEdit* debt_entry() const { return debt_entry_; }
  QLineEdit* notes_entry() const { return notes_entry_; }
  QPushButton* save_button() const { return save_button_; }
  QWidget* form_area() const { return container_; }

 private:
  // One labelled entry row of the form, label on the start side of the language.
  QLineEdit* create_field(const QString& label, const QString& placeholder = QString());

  QPointer<QWidget> parent_;
  std::optional<UserData> user_data_;
  SupplierSavedCallback on_saved_;
  bool ltr_ = false;
  QWidget* container_ = nullptr;
  QLineEdit* name_entry_ = nullptr;
  QLineEdit* phone_entry_ = nullptr;
  QLineEdit* email_entry_ = nullptr;
  QLineEdit* address_entry_ = nullptr;
  QLineEdit* debt_entry_ = nullptr;
  QLineEdit* notes_entry_ = nullptr;
  QPushButton* save_button_ = nullptr;
};

// Opens the form over `parent`'s window and returns at once. `user_data`: the employee, for the
// activity log; `on_saved` gets the trimmed name after the form has closed.
AddSupplierWindow* open_add_supplier_window(QWidget* parent,
                                            std::optional<UserData> user_data = std::nullopt,
                                            SupplierSavedCallback on_saved = {});

}  // namespace pos
