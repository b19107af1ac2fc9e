#pragma once
// The display-and-sync tab of the product form: the pin and raw-material flags, what the web
// site shows, the piece and carton discounts (each with the price it replaces), and the expiry
// date. Turning the web site off turns its price and the discounts off with it. The expiry rows
// follow the shop's field setting.

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

#include "products_editor/logic/product_store.h"
#include "products_editor/product_form_rows.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace pos {

// The row icon of the display-and-sync tab, loaded once per process; a null pixmap when the file
// is missing or unreadable (also remembered).
QPixmap _get_product_dialog_icon(const QString& name);

class ProductDisplayTab : public QWidget {
  Q_OBJECT

 public:
  // Where the prices the discounts replace are read, as they are typed now.
  struct Prices {
    std::function<QString()> retail;
    std::function<QString()> unit_name;
    std::function<QString()> unit_retail;
  };

  // Opens with `start`'s fields of this tab; the carton discount names `carton_unit_name`.
  ProductDisplayTab(const FormRows& rows, const products::ProductForm& start,
                    const QString& carton_unit_name, Prices prices);

  void fill(products::ProductForm& form) const;

 private:
  // A check box row with its icon.
  QCheckBox* checkbox_row(const QString& icon_name, const QString& text, bool checked);
  struct DiscountGroup {
    QCheckBox* check = nullptr;
    QLineEdit* price = nullptr;
    QLabel* old_price = nullptr;
    QWidget* details = nullptr;
  };
  DiscountGroup discount_group(const QString& icon_name, const QString& text, bool checked,
                               const QString& price);
  void build_expiry(const products::ProductForm& start);
  void on_website_visibility_change();
  void toggle_discount_uis();

  FormRows rows_;
  Prices prices_;
  QCheckBox* is_pinned_var = nullptr;
  QCheckBox* is_raw_material_var = nullptr;
  QCheckBox* show_on_website_var = nullptr;
  QCheckBox* show_price_on_website_var = nullptr;
  DiscountGroup piece_;
  DiscountGroup carton_;
  QWidget* expiry_row = nullptr;
  QLineEdit* expiry_date_ent = nullptr;
  QWidget* show_expiry_row = nullptr;
  QCheckBox* show_expiry_var = nullptr;
};

}  // namespace pos
