#pragma once
// Held orders: the cart put aside under its customer and payment, taken back into the cart
// (holding the current one first), or deleted; the strip of chips follows each change.

#include <QObject>

namespace pos::sales {

class CartFlow;
class CartPanel;
class HeldOrdersStrip;

class HeldOrdersFlow : public QObject {
  Q_OBJECT

 public:
  // `page` parents the messages.
  HeldOrdersFlow(QWidget* page, CartPanel* panel, CartFlow* cart, HeldOrdersStrip* strip);

  // `silent`: no message, for the hold made before a resume.
  void hold_current_order(bool silent = false);
  void resume_pending_order(qint64 order_id);
  void delete_pending_order(qint64 order_id);

 private:
  QWidget* page_;
  CartPanel* panel_;
  CartFlow* cart_;
  HeldOrdersStrip* strip_;
};

}  // namespace pos::sales
