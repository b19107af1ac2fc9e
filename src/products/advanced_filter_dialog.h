#pragma once
// The products list's advanced filter: low stock only, one category (chosen or typed), applied
// to the list's table in one reload. A fresh dialog at each opening; it writes nothing.

#include "products/logic/product_filter.h"
#include "ui/modal_window.h"

class QCheckBox;
class QComboBox;

namespace pos::products {

class AdvancedFilterDialog : public ModalWindow {
  Q_OBJECT

 public:
  AdvancedFilterDialog(QWidget* parent, FilterChoices choices, const QString& primary_color);

  // The apply button's command: hands the query over and closes the dialog.
  void apply();

  QCheckBox* low_stock_box() const { return low_stock_var_; }
  QComboBox* category_combo() const { return cat_combo_; }
  QPushButton* apply_button() const { return apply_btn_; }

 signals:
  void applied(const pos::products::ProductsQuery& query);

 private:
  FilterChoices choices_;
  QCheckBox* low_stock_var_ = nullptr;
  QComboBox* cat_combo_ = nullptr;
  QPushButton* apply_btn_ = nullptr;
};

}  // namespace pos::products
