#pragma once
// The card of one web order in the page's list: status badge, number, customer, phone, table or
// address, lines, totals and the order's buttons. It shares the page's record, so a status or
// hold change made on the record is what apply_visuals shows, in place.

#include <QFrame>
#include <memory>

#include "web_orders/logic/web_order.h"

class QLabel;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace pos::web_orders {

class OrderCard : public QFrame {
  Q_OBJECT

 public:
  // Throws WebOrderError (before any widget is made) for an amount or item list that cannot be
  // read; the page shows an error card instead.
  OrderCard(QWidget* parent, std::shared_ptr<WebOrder> order, bool is_ltr);

  const std::shared_ptr<WebOrder>& order() const { return order_; }
  // Colours and texts follow the record's status and hold; the held icon and the hint come and
  // go, and what comes gets the double click too.
  void apply_visuals();

  QString badge_text() const;
  QString hold_text() const;
  bool has_hint() const { return hint_ != nullptr; }
  bool has_held_icon() const { return held_icon_ != nullptr; }

 signals:
  void cycle_requested();
  void call_requested(const QString& phone);
  void map_requested(const QString& address);
  void delete_requested();
  void hold_requested();
  void print_requested();
  void save_requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch_double_clicks(QWidget* widget);

  std::shared_ptr<WebOrder> order_;
  bool is_ltr_;
  QVBoxLayout* layout_ = nullptr;
  QHBoxLayout* badge_layout_ = nullptr;
  QFrame* badge_frame_ = nullptr;
  QFrame* badge_box_ = nullptr;
  QLabel* badge_ = nullptr;
  QLabel* held_icon_ = nullptr;
  QPushButton* hold_btn_ = nullptr;
  QLabel* hint_ = nullptr;
};

}  // namespace pos::web_orders
