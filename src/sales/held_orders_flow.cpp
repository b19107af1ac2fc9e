/*
 * Moves a sale between the cart panel and the stored held orders, started by the strip's two
 * signals or by a direct call to hold. Holding gathers lines, customer and payment from the panel,
 * stores them and then clears the sale. Resuming looks at the stored order, holds the present cart
 * if it has lines, takes the order out of storage and only then fills the panel. The strip is
 * refreshed afterwards, as it reads its chips from the database.
 */
#include "sales/held_orders_flow.h"

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "sales/cart_flow.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/held_orders_strip.h"
#include "sales/logic/held_orders.h"
#include "ui/message_box.h"

namespace pos::sales {

HeldOrdersFlow::HeldOrdersFlow(QWidget* page, CartPanel* panel, CartFlow* cart,
                               HeldOrdersStrip* strip)
    : QObject(page), page_(page), panel_(panel), cart_(cart), strip_(strip) {
  connect(strip_, &HeldOrdersStrip::resume_requested, this,
          [this](qint64 id) { resume_pending_order(id); });
  connect(strip_, &HeldOrdersStrip::delete_requested, this,
          [this](qint64 id) { delete_pending_order(id); });
}

void HeldOrdersFlow::hold_current_order(bool silent) {
  const QList<CartLine> lines = panel_->cart().lines();
  if (lines.isEmpty()) {
    if (!silent) show_warning(page_->window(), _("warning"), _("empty_cart_hold_warning"));
    return;
  }
  CustomerSearch* customer = panel_->customer_search();
  HeldOrder order{customer->customer(), customer->price_type(), lines,
                  held_paid_amount(panel_->paid_text()), panel_->payment_label()};
  {
    auto conn = connect_db();
    // hold_order commits before the sale is cleared, so a database error thrown here leaves the
    // cart as it was.
    hold_order(conn, order);
  }
  cart_->clear_sale(true);
  strip_->refresh();
  if (!silent) show_info(page_->window(), _("success"), _("order_held_success"));
}

void HeldOrdersFlow::resume_pending_order(qint64 order_id) {
  {
    // Look before touching the cart: an order that cannot be read stays, and so does the cart.
    auto conn = connect_db();
    const TakenOrder peek = read_held_order(conn, order_id);
    if (peek.status == TakeStatus::Unreadable) {
      show_warning(page_->window(), _("warning"), _("held_order_unreadable"));
      return;
    }
    if (peek.status == TakeStatus::Missing) {
      strip_->refresh();
      return;
    }
  }
  CartTable& cart = panel_->cart();
  // Holding also clears the sale, so it waits until the peek has shown that the wanted order can
  // be read.
  if (!cart.empty()) hold_current_order(true);
  TakenOrder taken;
  {
    auto conn = connect_db();
    taken = take_held_order(conn, order_id);
  }
  // The take reads the row again, since it may have gone after the peek; the cart is filled only
  // when the stored copy was really deleted.
  if (taken.status != TakeStatus::Taken) {
    strip_->refresh();
    return;
  }
  const HeldOrder& order = taken.order;
  cart.clear();
  panel_->customer_search()->show_customer(
      order.customer_name,
      order.price_type.isEmpty() ? QString::fromUtf8(catalog::kRetail) : order.price_type);
  // Lines come back as held: no merging, no price look-up, no dialog.
  for (const CartLine& line : order.lines) cart.append(line);
  // followed_paid_text treats a paid text of 0 as one that follows the total, while a held 50
  // counts as the cashier's own amount unless it equals the last total.
  panel_->set_paid_text(order.paid_amount != 0 ? format_amount_plain(order.paid_amount)
                                               : QStringLiteral("0"));
  // A label held in another interface language is put back as it was stored.
  if (!order.payment_method.isEmpty()) panel_->set_payment_label(order.payment_method);
  // These come after the customer, lines and paid text are in place, so they work from the resumed
  // order.
  cart_->update_total();
  cart_->update_debt_labels();
  strip_->refresh();
}

void HeldOrdersFlow::delete_pending_order(qint64 order_id) {
  if (!ask_yes_no(page_->window(), _("confirm"), _("delete_pending_confirm"))) return;
  {
    auto conn = connect_db();
    delete_held_order(conn, order_id);
  }
  strip_->refresh();
}

}  // namespace pos::sales
