#pragma once
// The carton unit of the product form: the unit's name and its pieces, whether it is sold, and
// its own prices, quantities and picture (shown while it is sold).

#include <QString>
#include <QWidget>
#include <functional>

#include "products_editor/logic/product_store.h"

class QCheckBox;
class QLineEdit;

namespace pos {

class FormRows;
class PictureChooser;

class ProductUnitBlock : public QWidget {
  Q_OBJECT

 public:
  // What the form opens with: the stored unit text ("name|pieces"), the unit's translations
  // and the carton columns.
  struct Values {
    QString unit_text;
    QString unit_en, unit_fr;
    bool can_sell = false;
    QString cost, price_special, price_wholesale, price_semi_wholesale, price, stock, min_stock;
    QString image;
  };

  // Adds itself to `parent`'s box layout; `pick` asks for a picture file.
  ProductUnitBlock(QWidget* parent, const FormRows& rows, const Values& values,
                   std::function<QString()> pick);

  // Writes the unit's fields into the form being saved.
  void fill(products::ProductForm& form) const;
  // The carton quantities worked out from the piece quantities; nothing changes when they
  // cannot be.
  void update_quantities(const QString& stock, const QString& min_stock);
  // The unit's name as the field shows it, in the interface language.
  QString unit_name() const;
  QString retail_price() const;
  // The stored unit's name in the interface language, as the form opened.
  const QString& shown_name_at_open() const { return shown_at_open_; }

 signals:
  // The number of pieces per unit was typed.
  void count_edited();

 private:
  void toggle_details();

  // The stored name and the field's text for it: a field left as it opened keeps the stored
  // name, whatever language shows it.
  QString name_at_open_;
  QString shown_at_open_;
  QLineEdit* unit_name_ent = nullptr;
  QLineEdit* unit_count_ent = nullptr;
  QCheckBox* can_sell_by_unit_var = nullptr;
  QWidget* unit_details_frame = nullptr;
  QLineEdit* unit_cost_ent = nullptr;
  QLineEdit* unit_special_price_ent = nullptr;
  QLineEdit* unit_wholesale_price_ent = nullptr;
  QLineEdit* unit_semi_wholesale_price_ent = nullptr;
  QLineEdit* unit_retail_price_ent = nullptr;
  QLineEdit* unit_stock_ent = nullptr;
  QLineEdit* unit_min_stock_ent = nullptr;
  PictureChooser* picture_ = nullptr;
};

}  // namespace pos
