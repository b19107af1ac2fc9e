#pragma once
// The prices-and-quantity tab of the product form: barcode and name, the cost and the four
// prices, the quantities, the category list (with its quick-add button when the host page
// offers a category form), the product picture and the location. The optional price rows
// follow the shop's field settings; hidden fields keep their values and are saved.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "products_editor/logic/product_store.h"
#include "products_editor/product_form_rows.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pos {

class PictureChooser;

class ProductPricesTab : public QWidget {
  Q_OBJECT

 public:
  // Opens with `start`'s fields of this tab; `with_add_category`: a quick-add button beside the
  // category list; `pick` asks for a picture file.
  ProductPricesTab(const FormRows& rows, const products::ProductForm& start, bool with_add_category,
                   std::function<QString()> pick);

  // Writes the tab's fields into the form being saved; the category is the dialog's to map.
  void fill(products::ProductForm& form) const;

  QString barcode() const;
  QString name() const;
  void set_name(const QString& name);
  QString picture_path() const;
  void set_picture_path(const QString& path);
  QString retail_price() const;
  QString stock() const;
  QString min_stock() const;

  // The categories offered (none: the general one) and the text shown.
  void show_categories(const QStringList& names, const QString& text);
  void set_category_text(const QString& text);
  QString category_text() const;
  QComboBox* category_combo() const { return cat_combo; }

 signals:
  // The piece quantities were typed.
  void quantities_edited();
  // The barcode field lost the focus.
  void barcode_left();
  void add_category_clicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_category_row(bool with_add_category);
  void apply_field_visibility();

  FormRows rows_;
  QLineEdit* barcode_ent = nullptr;
  QLineEdit* name_ent = nullptr;
  QLineEdit* cost_ent = nullptr;
  QLineEdit* price_special_ent = nullptr;
  QLineEdit* price_wholesale_ent = nullptr;
  QLineEdit* price_semi_wholesale_ent = nullptr;
  QLineEdit* price_retail_ent = nullptr;
  QLineEdit* stock_ent = nullptr;
  QLineEdit* min_stock_ent = nullptr;
  QComboBox* cat_combo = nullptr;
  QPushButton* add_category_btn = nullptr;
  PictureChooser* picture_ = nullptr;
  QLineEdit* location_ent = nullptr;
};

}  // namespace pos
