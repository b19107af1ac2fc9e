#pragma once
// The raw-materials sub-tab: every raw material with its stock, cost, unit and expiry, and the
// dialog that adds, edits or deletes one.

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "manufacturing/logic/raw_materials.h"
#include "ui/live_scaling.h"
#include "ui/modal_window.h"

class QLineEdit;
class QPushButton;

namespace pos {
class CustomTreeTable;
}

namespace pos::manufacturing {

class MaterialDialog;

class MaterialsView : public QWidget {
  Q_OBJECT

 public:
  MaterialsView(QWidget* parent, bool is_ltr, const QString& user_name,
                const ComponentScaling& scale);

  // Runs the repairs and refills the table; a failed read keeps the rows shown.
  void load_materials();
  // Without a record: a new material.
  void open_material_dialog(const std::optional<RawMaterial>& existing = std::nullopt);

  QPushButton* new_button() const { return new_btn_; }
  CustomTreeTable* table() const { return materials_tree_; }
  MaterialDialog* open_dialog() const;
  std::optional<RawMaterial> material_of_row(const QString& row_id) const;

 private:
  void on_material_double_click();

  bool is_ltr_;
  QString user_name_;
  QPushButton* new_btn_ = nullptr;
  CustomTreeTable* materials_tree_ = nullptr;
  QHash<QString, RawMaterial> materials_full_data_;
  QPointer<MaterialDialog> dialog_;
};

class MaterialDialog : public ModalWindow {
  Q_OBJECT

 public:
  MaterialDialog(QWidget* parent, bool is_ltr, const QString& user_name,
                 const std::optional<RawMaterial>& existing, std::function<void()> on_changed);

  void save();
  void delete_material();

  QLineEdit* entry(const char* field) const;
  QPushButton* save_button() const { return save_btn_; }
  QPushButton* delete_button() const { return delete_btn_; }

 private:
  RawMaterialInput input() const;

  QString user_name_;
  std::optional<RawMaterial> existing_;
  std::function<void()> on_changed_;
  QHash<QString, QLineEdit*> entries_;
  QString shown_stock_;
  QString shown_min_stock_;
  QPushButton* save_btn_ = nullptr;
  QPushButton* delete_btn_ = nullptr;
};

}  // namespace pos::manufacturing
