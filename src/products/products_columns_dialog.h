#pragma once
// The columns dialog of the products table: one box per column, the name always on. Save
// stores the unticked columns and closes; the close button and Escape store nothing.

#include <QHash>

#include "ui/modal_window.h"

class QCheckBox;
class QPushButton;

namespace pos::products {

class ProductsColumnsDialog : public ModalWindow {
  Q_OBJECT

 public:
  ProductsColumnsDialog(QWidget* parent, bool is_ltr);

  void _save();

  QCheckBox* box(const QString& key) const { return vars_map_.value(key); }
  QPushButton* save_btn() const { return save_btn_; }

 signals:
  // Emitted after the store, whether or not it succeeded: the table follows what is stored.
  void saved();

 private:
  QHash<QString, QCheckBox*> vars_map_;
  QPushButton* save_btn_ = nullptr;
};

}  // namespace pos::products
