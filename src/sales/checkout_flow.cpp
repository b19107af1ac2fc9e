/*
 * Turns the cart panel's contents into a stored sale and then a receipt. save_sale fills a
 * request, stops with a message on a refusal or an error, and asks the user when the credit limit
 * is exceeded. Until the store succeeds the cart is left as it is, so the user can correct the
 * entry and press again. After that it is cleared, and the receipt is made from the request and
 * the stored sale, not from the panel.
 */
#include "sales/checkout_flow.h"

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "platform/print_printers.h"
#include "previews/previews.h"
#include "printing/logic/print_failure.h"
#include "printing/logic/receipt_printer.h"
#include "printing/send_document.h"
#include "sales/cart_flow.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/logic/sale_details.h"
#include "sales/logic/sale_store.h"
#include "ui/direct_sync_host.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"

namespace pos::sales {

namespace {

// An amount and its currency as one run a line never breaks ("دج 1,000.00" cut after "دج" reads
// as two figures in Arabic).
QString unbroken_money(double amount) {
  // Replaces each ordinary space in the formatted text, including any inside the figure.
  return format_currency(amount).replace(QLatin1Char(' '), QChar(QChar::Nbsp));
}

}  // namespace

CheckoutFlow::CheckoutFlow(QWidget* page, CartPanel* panel, CartFlow* cart, UserData user,
                           std::function<void()> after_sale)
    : QObject(page),
      page_(page),
      panel_(panel),
      cart_(cart),
      user_(std::move(user)),
      after_sale_(std::move(after_sale)) {}

void CheckoutFlow::save_sale() {
  SaleRequest request;
  request.lines = panel_->cart().lines();
  if (request.lines.isEmpty()) {
    show_warning(page_->window(), _("warning"), _("empty_cart_warning"));
    return;
  }
  // A name typed in the customer entry and never taken would leave the entry showing a customer
  // the sale does not go to.
  CustomerSearch* customer = panel_->customer_search();
  if (const QString typed = customer->name_not_taken(); !typed.isEmpty()) {
    // The entry goes back to the sale's customer before the message appears. typed is a copy taken
    // earlier, so the message can still name what was dropped. The sale is not saved by this
    // press; the next one uses the customer now shown unless another name is typed.
    customer->show_sale_customer();
    show_warning(page_->window(), _("warning"),
                 mixed_text("customer_name_not_taken", {typed, customer->shown_name()}));
    return;
  }
  request.customer = customer->customer();
  request.payment_label = panel_->payment_label();
  request.credit_payment = panel_->payment_key() == QLatin1String("credit");
  request.paid_text = panel_->paid_text();
  request.due_date_text = panel_->due_date_text();
  request.employee_name = user_.full_name;
  // The employee id is set only when positive; otherwise the request keeps its default and carries
  // the name alone.
  if (user_.id > 0) request.employee_id = user_.id;

  SaveSaleResult result;
  try {
    const ConnectionFactory connect = [] { return connect_db(); };
    // The sales:: prefix is needed: inside this method a bare save_sale names the method itself,
    // which hides the free function.
    result = sales::save_sale(connect, request);
    if (result.refusal == SaleRefusal::CreditLimitQuestion) {
      if (!ask_yes_no(
              page_->window(), _("warning"),
              mixed_text("credit_limit_exceeded_confirm", {unbroken_money(result.limit_debt),
                                                           unbroken_money(result.credit_limit)}))) {
        return;
      }
      request.credit_limit_confirmed = true;
      // The same request goes through a second time with the confirmation set. Its result replaces
      // the first, so a different refusal on this pass still reaches the switch below. Answering
      // no has already returned with the cart untouched.
      result = sales::save_sale(connect, request);
    }
  } catch (const std::exception& e) {
    show_error(page_->window(), _("error"), _("sale_save_failed", {QString::fromUtf8(e.what())}));
    return;
  }
  if (result.refusal) {
    switch (*result.refusal) {
      case SaleRefusal::EmptyCart:
        show_warning(page_->window(), _("warning"), _("empty_cart_warning"));
        break;
      case SaleRefusal::CreditNotAllowed:
        show_warning(page_->window(), _("warning"), _("credit_sale_needs_customer"));
        break;
      case SaleRefusal::InvalidDueDate:
        show_warning(page_->window(), _("warning"), _("invalid_due_date"));
        break;
      case SaleRefusal::InvalidPaidAmount:
        show_warning(page_->window(), _("warning"), _("sale_invalid_paid_amount"));
        break;
      case SaleRefusal::AmountOutOfRange:
        show_warning(page_->window(), _("warning"), _("amount_out_of_range"));
        break;
      // This question was put to the user above, so it gets no message here.
      case SaleRefusal::CreditLimitQuestion:
        break;
    }
    return;
  }
  // Everything below reads the stored sale, so a result without one ends here with the cart kept.
  if (!result.sale) return;

  // Stored: the cart goes at once, so a second press cannot save it twice; every later step
  // reports its own failure.
  const QString msg = sale_message(*result.sale);
  printing::InvoiceSale printed = invoice_sale(request, *result.sale);
  cart_->clear_sale();
  // Only the receipt's copy of the lines gets the names for display; the request was stored before
  // this.
  show_product_names_or_keep(printed.lines);
  const printing::InvoiceDocument doc = printing::build_invoice_document(printed);
  nudge_direct_sync(page_);
  try {
    // The callback may be empty, and calling an empty std::function throws. An error from the
    // refresh is shown but does not stop the receipt, because the sale is already stored.
    if (after_sale_) after_sale_();
  } catch (const std::exception& e) {
    show_error(page_->window(), _("error"), QString::fromUtf8(e.what()));
  }
  show_info(page_->window(), _("sale_saved_title"), msg);
  // A missing setting reads as "0", so the receipt is previewed unless the stored value is exactly
  // "1".
  if (get_setting(QStringLiteral("auto_print_invoice"), QStringLiteral("0")) ==
      QLatin1String("1")) {
    send_to_printer(doc);
  } else {
    try {
      previews::show_receipt_preview(page_, doc);
    } catch (const std::exception& e) {
      show_error(page_->window(), _("error"), QString::fromUtf8(e.what()));
    }
  }
}

void CheckoutFlow::send_to_printer(const printing::InvoiceDocument& doc) {
  try {
    platform::PrinterSystem& printers = platform::system_printers();
    printing::send_document(page_->window(), printers, {},
                            printing::document_file_name(_("inv_facture_title"), doc.id_text()),
                            [&](const printing::PrintTarget& target) {
                              // The callback holds doc by reference, and doc is a local of
                              // save_sale, so it has to run before that method returns.
                              printing::print_receipt(doc, printers, target);
                            });
  } catch (const std::exception& e) {
    // Print errors end here with their own title and wording, so save_sale needs no catch around
    // this call; the stored sale is not affected.
    show_error(page_->window(), _("print_error_title"), printing::print_failure_text(e));
  }
}

}  // namespace pos::sales
