#pragma once
// The in-window dialog that creates an employee account or edits one.

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/user.h"
#include "security/logic/permissions.h"
#include "ui/modal_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace pos {

class UserDialog : public ModalWindow {
  Q_OBJECT

 public:
  // Add mode without `username`, edit mode with it. `actor` is the logged-in employee: only an
  // administrator is offered the administrator role.
  UserDialog(QWidget* parent, const QString& title, const std::optional<QString>& username,
             std::function<void()> on_save, const UserData& actor);

  void create_widgets();
  void load_user_data();
  // Validates and writes; the save button's command.
  void save();

  QLineEdit* name_ent() const { return name_ent_; }
  QLineEdit* user_ent() const { return user_ent_; }
  QLineEdit* pass_ent() const { return pass_ent_; }
  QLineEdit* pin_ent() const { return pin_ent_; }
  QComboBox* role_combo() const { return role_combo_; }
  QCheckBox* permission_box(const QString& key) const;
  QPushButton* save_button() const { return save_btn_; }

 private:
  QLineEdit* create_input(QWidget* parent, const QString& label, bool masked,
                          const QString& placeholder = QString());

  std::optional<QString> username_;
  std::function<void()> on_save_;
  UserData actor_;
  bool is_ltr_ = false;

  QLineEdit* name_ent_ = nullptr;
  QLineEdit* user_ent_ = nullptr;
  QLineEdit* pass_ent_ = nullptr;
  QLineEdit* pin_ent_ = nullptr;
  QComboBox* role_combo_ = nullptr;
  std::array<QCheckBox*, kPermissionKeys.size()> perms_{};
  QPushButton* save_btn_ = nullptr;
};

}  // namespace pos
