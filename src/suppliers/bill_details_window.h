#pragma once
// One ledger row in full: the header with the supplier, the invoice number and the date, the
// purchased lines of a purchase, the boxes of invoice total, amount paid and new debt, and the
// buttons: Edit for every row and Delete for a purchase, both carried out by the page.

#include "suppliers/logic/supplier_ledger.h"
#include "ui/modal_window.h"

class QLabel;

namespace pos {

class CustomTreeTable;

namespace suppliers {

class BillDetailsWindow : public ModalWindow {
  Q_OBJECT

 public:
  BillDetailsWindow(QWidget* parent, const LedgerDisplayRow& row, bool is_ltr);

  QLabel* title_label() const { return title_lbl_; }
  CustomTreeTable* lines_table() const { return lines_; }
  QLabel* no_items_label() const { return no_items_lbl_; }
  // The three boxes' values: invoice total, amount paid, new debt.
  QStringList summary_texts() const;
  QPushButton* close_button() const { return close_btn_; }
  QPushButton* edit_button() const { return edit_btn_; }
  QPushButton* delete_button() const { return delete_btn_; }  // null unless a purchase

 signals:
  void edit_requested();
  void delete_requested();

 private:
  QWidget* build_header(const LedgerDisplayRow& row, bool is_ltr);
  void build_lines(const LedgerRow& row, bool is_ltr);
  QWidget* build_summary(const LedgerRow& row, bool is_ltr);

  QLabel* title_lbl_ = nullptr;
  CustomTreeTable* lines_ = nullptr;
  QLabel* no_items_lbl_ = nullptr;
  QList<QLabel*> summary_values_;
  QPushButton* close_btn_ = nullptr;
  QPushButton* edit_btn_ = nullptr;
  QPushButton* delete_btn_ = nullptr;
};

}  // namespace suppliers
}  // namespace pos
