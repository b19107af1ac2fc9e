#pragma once
// The production-orders sub-tab: recipe and quantity with the live consumption preview, the
// run, the shortage print and workbook, and the history of runs.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/user.h"
#include "manufacturing/logic/production.h"
#include "ui/live_scaling.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos {
class ArabicLabel;
class CustomTreeTable;
namespace platform {
class PrinterSystem;
}
}  // namespace pos

namespace pos::manufacturing {

class ProductionOrderForm : public QWidget {
  Q_OBJECT

 public:
  ProductionOrderForm(QWidget* parent, bool is_ltr, const UserData& user,
                      std::function<platform::PrinterSystem&()> printers,
                      const ComponentScaling& scale);

  // New choices: the menu is refilled and its first recipe chosen.
  void set_recipes(const std::vector<RecipeChoice>& choices);
  void on_recipe_selected(const QString& choice);
  void update_preview();
  void create_production_order();
  void print_requirements();
  void export_requirements_excel();
  void load_production_orders();

  const RecipeEntry* current_recipe() const;
  QComboBox* recipe_menu() const { return recipe_menu_; }
  QLineEdit* qty_entry() const { return qty_entry_; }
  QPushButton* confirm_button() const { return confirm_btn_; }
  QPushButton* print_button() const { return print_req_btn_; }
  QPushButton* excel_button() const { return excel_btn_; }
  QLabel* total_cost_label() const;
  // The preview's row texts and whether each is in the "enough" colour.
  QStringList preview_texts() const;
  CustomTreeTable* history_table() const { return history_tree_; }

 signals:
  // A run was committed; the page reloads the recipes and nudges the sync.
  void production_done();

 private:
  QWidget* build_input_panel(const ComponentScaling& scale);
  QWidget* build_history_panel(const ComponentScaling& scale);
  void show_cost(double cost);
  // The shortage list, or none once the reason was shown.
  std::optional<Requirements> requirements_or_message();

  bool is_ltr_;
  UserData user_;
  std::function<platform::PrinterSystem&()> printers_;
  std::vector<RecipeChoice> choices_;
  std::optional<size_t> current_;
  QComboBox* recipe_menu_ = nullptr;
  QLineEdit* qty_entry_ = nullptr;
  QWidget* preview_box_ = nullptr;
  QVBoxLayout* preview_rows_ = nullptr;
  ArabicLabel* total_cost_lbl_ = nullptr;
  QPushButton* confirm_btn_ = nullptr;
  QPushButton* excel_btn_ = nullptr;
  QPushButton* print_req_btn_ = nullptr;
  CustomTreeTable* history_tree_ = nullptr;
};

}  // namespace pos::manufacturing
