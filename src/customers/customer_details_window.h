#pragma once
// The account of one customer: the summary band, the sales and payments with their running
// balance, and the three actions (record a payment, print the statement, recalculate the
// debt). A dialog on the window's stack; the payment card and the sale pop-up lie inside it.

#include <QPointer>
#include <functional>

#include "core/user.h"
#include "customers/logic/customer_history.h"
#include "ui/modal_window.h"

class QPushButton;

namespace pos {

class CustomTreeTable;
class CustomerPaymentCard;
class CustomerSalePopup;

class CustomerDetailsWindow : public ModalWindow {
  Q_OBJECT

 public:
  // Nothing opens when no customer has that id (null).
  static CustomerDetailsWindow* open(QWidget* parent, qint64 customer_id, const UserData& user,
                                     std::function<void()> on_saved);

  void record_payment_window();
  void print_statement();
  void recalculate_debt();
  void show_invoice_popup(qint64 sale_id);
  void on_double_click(const QString& row_key);

  const customers::CustomerHistory& history() const { return history_; }
  CustomTreeTable* table() const { return table_; }
  // Out of line: the pointer conversion needs the full types.
  CustomerPaymentCard* payment_card() const;
  CustomerSalePopup* sale_popup() const;
  QPushButton* payment_button() const { return payment_btn_; }
  QPushButton* print_button() const { return print_btn_; }
  QPushButton* recalculate_button() const { return recalc_btn_; }

 private:
  CustomerDetailsWindow(QWidget* parent, customers::CustomerHistory history, const UserData& user,
                        std::function<void()> on_saved);
  void build_summary();
  void build_table();
  void build_buttons();
  void after_payment(double amount);

  customers::CustomerHistory history_;
  UserData user_;
  std::function<void()> on_saved_;
  QWidget* page_ = nullptr;
  bool is_ltr_;
  CustomTreeTable* table_ = nullptr;
  QPushButton* payment_btn_ = nullptr;
  QPushButton* print_btn_ = nullptr;
  QPushButton* recalc_btn_ = nullptr;
  QPointer<CustomerPaymentCard> payment_card_;
  QPointer<CustomerSalePopup> sale_popup_;
};

}  // namespace pos
