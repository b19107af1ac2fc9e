#pragma once
// The recipe manager (every active recipe, add, edit, soft delete) and the recipe editor that
// stacks on it (finished product, name, raw-material lines).

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "manufacturing/logic/recipes.h"
#include "ui/modal_window.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos::manufacturing {

class ProductSearchPicker;
class RecipeEditorDialog;

class RecipeManagerDialog : public ModalWindow {
  Q_OBJECT

 public:
  // `recipes_changed`: the page reloads its recipe choice.
  RecipeManagerDialog(QWidget* parent, bool is_ltr, const QString& user_name,
                      std::function<void()> recipes_changed);

  void refresh_list();
  void delete_recipe(qint64 recipe_id);
  void open_recipe_editor(std::optional<qint64> recipe_id);

  QPushButton* add_button() const { return add_btn_; }
  // The captions listed, in order.
  QStringList captions() const;
  QPushButton* edit_button(int row) const;
  QPushButton* delete_button(int row) const;
  RecipeEditorDialog* editor() const;

 private:
  bool is_ltr_;
  QString user_name_;
  std::function<void()> recipes_changed_;
  QWidget* list_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  QPushButton* add_btn_ = nullptr;
  QPointer<RecipeEditorDialog> editor_;
};

class RecipeEditorDialog : public ModalWindow {
  Q_OBJECT

 public:
  // `on_saved` runs after the commit, once the editor is closed.
  RecipeEditorDialog(QWidget* parent, bool is_ltr, const QString& user_name,
                     std::optional<qint64> recipe_id, std::function<void()> on_saved);
  ~RecipeEditorDialog() override;

  struct LinePreset {
    QString barcode;
    QString name;
    double qty_per_unit = 0;
  };
  // Appends one material line, filled from `preset` when given.
  void add_line(const std::optional<LinePreset>& preset = std::nullopt);
  void save();

  ProductSearchPicker* finished_picker() const { return finished_picker_.get(); }
  QLineEdit* name_entry() const { return name_entry_; }
  QPushButton* save_button() const { return save_btn_; }
  QPushButton* add_material_button() const { return add_material_btn_; }
  int line_count() const { return static_cast<int>(lines_.size()); }
  ProductSearchPicker* line_picker(int i) const;
  QLineEdit* line_quantity(int i) const;
  QPushButton* line_remove_button(int i) const;
  QString line_barcode(int i) const;

 private:
  struct Line;
  void remove_line(Line* line);
  bool load(qint64 recipe_id);

  bool is_ltr_;
  QString user_name_;
  std::optional<qint64> recipe_id_;
  std::function<void()> on_saved_;
  std::unique_ptr<ProductSearchPicker> finished_picker_;
  QLineEdit* name_entry_ = nullptr;
  QWidget* lines_box_ = nullptr;
  QVBoxLayout* lines_layout_ = nullptr;
  std::vector<std::unique_ptr<Line>> lines_;
  QString loaded_finished_barcode_;
  QPushButton* add_material_btn_ = nullptr;
  QPushButton* save_btn_ = nullptr;
};

}  // namespace pos::manufacturing
