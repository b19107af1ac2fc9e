#pragma once
// Checkout: the cart, customer and payment gathered into one sale request and saved (with the
// credit-limit question), then what follows a stored sale: the page cleared, the other pages
// refreshed, the receipt printed or previewed.

#include <QObject>
#include <functional>

#include "core/user.h"
#include "printing/logic/invoice_document.h"

namespace pos::sales {

class CartFlow;
class CartPanel;

class CheckoutFlow : public QObject {
  Q_OBJECT

 public:
  // `page` parents the messages and the preview; `after_sale` refreshes the other pages.
  CheckoutFlow(QWidget* page, CartPanel* panel, CartFlow* cart, UserData user,
               std::function<void()> after_sale);

  void save_sale();
  // What it should print is not settled; the key does nothing visible.
  void print_invoice() {}

 private:
  void send_to_printer(const printing::InvoiceDocument& doc);

  QWidget* page_;
  CartPanel* panel_;
  CartFlow* cart_;
  UserData user_;
  std::function<void()> after_sale_;
};

}  // namespace pos::sales
