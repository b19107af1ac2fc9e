#pragma once
// The columns dialog of the products table: one box per column, the name always on. Save
// stores the unticked columns and closes; the close button and Escape store nothing.

#include "ui/columns_dialog.h"

namespace pos::products {

class ProductsColumnsDialog : public ColumnsDialog {
  Q_OBJECT

 public:
  ProductsColumnsDialog(QWidget* parent, bool is_ltr);

 signals:
  // Emitted after the store, whether or not it succeeded: the table follows what is stored.
  void saved();

 private:
  void _save();
};

}  // namespace pos::products
