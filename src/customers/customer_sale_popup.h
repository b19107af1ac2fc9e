#pragma once
// One sale of a customer's account, read-only, on a dark cover over the details window: its
// lines, the five totals and the receipt's print button. Escape closes it before the details
// window, and it goes with the details window.

#include "customers/logic/customer_history.h"
#include "customers/overlay_card.h"
#include "ui/colors.h"

class QPushButton;

namespace pos {

class CustomTreeTable;

class CustomerSalePopup : public OverlayCard {
  Q_OBJECT

 public:
  // Null when no sale has that id.
  static CustomerSalePopup* open(QWidget* details, qint64 sale_id, bool is_ltr);

  void print_invoice();
  const customers::SalePopup& sale() const { return sale_; }
  CustomTreeTable* lines_table() const { return table_; }
  QPushButton* print_button() const { return print_btn_; }

 private:
  CustomerSalePopup(QWidget* cover, customers::SalePopup sale, bool is_ltr);
  void add_sum_row(QWidget* box, const QString& label, double val, const ColorPair& color,
                   bool bold);

  customers::SalePopup sale_;
  bool is_ltr_;
  CustomTreeTable* table_ = nullptr;
  QPushButton* print_btn_ = nullptr;
};

}  // namespace pos
