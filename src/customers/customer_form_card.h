#pragma once
// The customer form: a card over the dimmed main window, opened empty to add a customer or on
// a stored one to edit or delete it. Its rows scroll inside the card so the save bar stays in
// view on small screens. Its close mark and Escape close it.

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/choice.h"
#include "core/user.h"
#include "customers/logic/customer_records.h"
#include "customers/overlay_card.h"
#include "ui/form_rows.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos {

class InternalComboBox;

class CustomerFormCard : public OverlayCard {
  Q_OBJECT

 public:
  // `existing` none: the add form. `on_saved` runs after every committed change.
  static CustomerFormCard* open(QWidget* page, const UserData& user,
                                std::optional<customers::CustomerRecord> existing,
                                std::function<void()> on_saved);

  void save();
  void save_edit();
  void handle_delete();

  bool is_edit() const { return existing_.has_value(); }
  QLineEdit* entry(const QString& column) const;
  QCheckBox* allow_credit_box() const { return allow_box_; }
  QWidget* credit_limit_row() const { return limit_row_; }
  InternalComboBox* price_type_combo() const { return price_combo_; }
  InternalComboBox* debt_status_combo() const { return status_combo_; }
  QPushButton* save_button() const { return save_btn_; }
  QPushButton* delete_button() const { return delete_btn_; }

 private:
  CustomerFormCard(QWidget* cover, const UserData& user,
                   std::optional<customers::CustomerRecord> existing,
                   std::function<void()> on_saved, bool is_ltr);
  void build_rows(QVBoxLayout* rows);
  QLineEdit* create_row_field(QVBoxLayout* rows, const QString& column, const char* label_key,
                              const QString& value, const QString& placeholder = {});
  QWidget* picker_row(QVBoxLayout* rows, const char* label_key, InternalComboBox** combo,
                      const std::vector<Choice>& choices, const QString& key);
  void build_buttons();
  void _toggle_credit_limit_visibility();
  customers::CustomerForm gathered() const;
  void write(bool edit);
  // Shows a refusal; true when there was one.
  bool refused(const customers::CustomerOutcome& out, const customers::CustomerForm& form);
  void after_commit(const QString& message);

  UserData user_;
  std::optional<customers::CustomerRecord> existing_;
  std::function<void()> on_saved_;
  bool is_ltr_;
  QWidget* page_window_ = nullptr;
  QList<std::pair<QString, QLineEdit*>> entries_;
  std::vector<LabelledEntry> lines_;
  QCheckBox* allow_box_ = nullptr;
  QWidget* limit_row_ = nullptr;
  InternalComboBox* price_combo_ = nullptr;
  InternalComboBox* status_combo_ = nullptr;
  QPushButton* save_btn_ = nullptr;
  QPushButton* delete_btn_ = nullptr;
};

}  // namespace pos
