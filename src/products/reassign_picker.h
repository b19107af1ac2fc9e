#pragma once
// The small dialog that asks where the products of a category being deleted go: the other
// categories by their stored names, first one chosen. Only a listed name is accepted.

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include "products/logic/category_store.h"
#include "ui/modal_window.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace pos::products {

class ReassignPicker : public ModalWindow {
  Q_OBJECT

 public:
  // `on_chosen` runs with the chosen category's id after the dialog has closed.
  ReassignPicker(QWidget* parent, const QString& category_name, int count,
                 const std::vector<CategoryTarget>& targets,
                 std::function<void(qint64 target)> on_chosen);

  // The confirm button: a text that names no offered category does nothing.
  void confirm_reassign();

  QComboBox* target_combo() const { return target_combo_; }
  QLabel* message_label() const { return message_; }
  QPushButton* confirm_button() const { return confirm_btn_; }
  QPushButton* cancel_button() const { return cancel_btn_; }

 private:
  QHash<QString, qint64> target_display_to_id_;
  std::function<void(qint64)> on_chosen_;
  QLabel* message_ = nullptr;
  QComboBox* target_combo_ = nullptr;
  QPushButton* confirm_btn_ = nullptr;
  QPushButton* cancel_btn_ = nullptr;
};

}  // namespace pos::products
