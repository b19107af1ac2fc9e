#pragma once
// The quantity, price and unit dialog of the sales page: confirms or changes the quantity and
// the unit price of a line, and the unit for products sold by the carton.

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "sales/logic/qty_dialog_logic.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pos {
class ModalWindow;
namespace sales {

class CartFlow;

class QtyPriceDialog : public QObject {
  Q_OBJECT

 public:
  // Opens over the page and returns at once; the dialog owns itself and hands the line to
  // `cart`. With `edit_row`, the field starts at that cart row's quantity and the confirmed
  // quantity replaces it.
  static QtyPriceDialog* open(QWidget* page, CartFlow* cart, const QString& product_name_raw,
                              double price, const QString& barcode,
                              const std::optional<QString>& edit_row = std::nullopt);

  void on_unit_change();
  void move_to_price();
  void on_price_return();
  void confirm();
  void on_cancel();
  void set_focus();

  ModalWindow* dialog() const { return dialog_; }
  QLineEdit* qty_entry() const { return qty_entry_; }
  QLineEdit* price_entry() const { return price_entry_; }
  QComboBox* unit_combo() const { return unit_combo_; }  // null when no unit choice

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QtyPriceDialog(CartFlow* cart, ModalWindow* dialog);
  void build(double price);
  QString current_unit() const;

  QPointer<CartFlow> cart_;
  ModalWindow* dialog_;
  QString product_name_;
  QString unit_;
  QString barcode_;
  std::optional<catalog::UnitPrices> product_;
  std::optional<QString> edit_row_;
  QComboBox* unit_combo_ = nullptr;
  QLineEdit* qty_entry_ = nullptr;
  QLineEdit* price_entry_ = nullptr;
};

}  // namespace sales
}  // namespace pos
