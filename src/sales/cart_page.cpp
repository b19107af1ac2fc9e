// The sales page's cart and checkout: products into the cart through the quantity dialog, the
// total and the paid field, saving the sale and what follows it, and the page reset.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/db.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "platform/print_printers.h"
#include "previews/previews.h"
#include "printing/logic/print_failure.h"
#include "printing/logic/receipt_printer.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/logic/cart.h"
#include "sales/logic/sale_store.h"
#include "sales/qty_dialog.h"
#include "sales/sales_tab.h"
#include "ui/arabic_label.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/message_box.h"

namespace pos::sales {

namespace {

const QString kWarningTitle = QStringLiteral("تنبيه");
const QString kNotListed = QStringLiteral("هذا المنتج غير مدرج لهذا النوع من الأسعار");

}  // namespace

void SalesTab::add_to_cart(const QString& name, std::optional<double> price,
                           const QString& barcode) {
  // An empty optional marks a price type this product has no price for; a price of 0 passes and
  // can be changed in the dialog.
  if (!price) {
    show_warning(window(), kWarningTitle, kNotListed);
    return;
  }
  open_qty_price_dialog(name, *price, barcode);
}

void SalesTab::open_qty_price_dialog(const QString& name, double price, const QString& barcode,
                                     const std::optional<QString>& edit_row) {
  QtyPriceDialog::open(this, name, price, barcode, edit_row);
}

void SalesTab::add_to_cart_final(const QString& name, double qty, double price,
                                 const QString& barcode) {
  // Decides between merging and appending on a snapshot of the lines. A row of 0 or more is a
  // position in that snapshot, which ids() translates into the id that replace needs.
  const CartPlacement placed = place_cart_line(cart->lines(), cart_line(name, qty, price, barcode));
  if (placed.row >= 0) {
    cart->replace(cart->ids().at(placed.row), placed.line);
  } else {
    cart->append(placed.line);
  }
  update_total();
}

void SalesTab::update_total() {
  cart_panel_->update_total();
  // The debt rows are refreshed along with the total, so callers that change the cart need only
  // this one call.
  update_debt_labels();
}

// Gathers the request from the widgets, stores it, and only then resets the page, nudges the sync
// and deals with the receipt. Each early return comes before the reset, so after a refusal or an
// error the cart and the payment fields are still there for another try.
void SalesTab::save_sale() {
  SaleRequest request;
  request.lines = cart->lines();
  if (request.lines.isEmpty()) {
    show_warning(window(), kWarningTitle, QStringLiteral("فارغة المشتريات سلة"));
    return;
  }
  request.customer = customer_search_->customer();
  request.payment_label = cart_panel_->payment_label();
  // Credit is recognised by comparing the shown label with the translated word, so the payment
  // choices must be built from the same translation.
  request.credit_payment = request.payment_label == _("credit");
  request.paid_text = cart_panel_->paid_text();
  request.due_date_text = cart_panel_->due_date_text();
  request.employee_name = user_data.full_name;
  // An id of 0 or less is not a real employee id here: the field stays unset and the sale carries
  // only the name.
  if (user_data.id > 0) request.employee_id = user_data.id;

  SaveSaleResult result;
  try {
    // A factory is passed instead of an open connection, because the store may be called twice
    // with the user's question in between, and no connection has to stay open while the question
    // waits.
    const ConnectionFactory connect = [] { return connect_db(); };
    result = sales::save_sale(connect, request);
    // The first call asks by refusing. A yes repeats the same request with the confirmation set,
    // and the new result replaces the old one and goes through the refusal handling below; a no
    // leaves the page as it was.
    if (result.refusal == SaleRefusal::CreditLimitQuestion) {
      if (!ask_yes_no(window(), _("warning"),
                      _("credit_limit_exceeded_confirm", {format_currency(result.limit_debt),
                                                          format_currency(result.credit_limit)}))) {
        return;
      }
      request.credit_limit_confirmed = true;
      result = sales::save_sale(connect, request);
    }
  } catch (const std::exception& e) {
    show_error(window(), _("error"), _("sale_save_failed", {QString::fromUtf8(e.what())}));
    return;
  }
  if (result.refusal) {
    switch (*result.refusal) {
      case SaleRefusal::EmptyCart:
        show_warning(window(), kWarningTitle, QStringLiteral("فارغة المشتريات سلة"));
        break;
      case SaleRefusal::CreditNotAllowed:
        show_warning(window(), kWarningTitle,
                     QStringLiteral("بالأجل البيع لـ مسجل عميل اختيار يرجى"));
        break;
      case SaleRefusal::InvalidDueDate:
        show_warning(window(), _("warning"), _("invalid_due_date"));
        break;
      case SaleRefusal::InvalidPaidAmount:
        show_warning(window(), _("warning"), _("sale_invalid_paid_amount"));
        break;
      // The question was already put to the user above, so nothing more is shown.
      case SaleRefusal::CreditLimitQuestion:
        break;
    }
    return;
  }
  if (!result.sale) return;

  // Stored: the cart goes at once, so a second press cannot save it twice; every later step
  // reports its own failure.
  const QString msg = sale_message(*result.sale);
  // Built from the request and the stored sale, not from the widgets, which the next step empties.
  const printing::InvoiceDocument doc =
      printing::build_invoice_document(invoice_sale(request, *result.sale));
  reset_ui_after_save();
  nudge_direct_sync(this);
  // The sale is already stored, so a failing refresh is only reported, and the confirmation and
  // the receipt still follow.
  try {
    if (refresh_callback) refresh_callback();
  } catch (const std::exception& e) {
    show_error(window(), _("error"), QString::fromUtf8(e.what()));
  }
  show_info(window(), _("sale_saved_title"), msg);
  // Without a stored setting the value is "0", which leads to the preview; only "1" sends the
  // receipt straight to the printer.
  if (get_setting(QStringLiteral("auto_print_invoice"), QStringLiteral("0")) ==
      QLatin1String("1")) {
    send_to_printer(doc);
  } else {
    try {
      previews::show_receipt_preview(this, doc);
    } catch (const std::exception& e) {
      show_error(window(), _("error"), QString::fromUtf8(e.what()));
    }
  }
}

void SalesTab::send_to_printer(const printing::InvoiceDocument& doc) {
  try {
    // The printer list is read inside the try as well, so a failure to list printers ends in the
    // same message as a failure to print and does not reach save_sale.
    printing::print_receipt(doc, platform::system_printers());
  } catch (const std::exception& e) {
    show_error(window(), _("print_error_title"), printing::print_failure_text(e));
  }
}

// The full reset also hides the print button; the reset after a sale leaves that button as it is.
void SalesTab::reset_ui() {
  reset_ui_after_save();
  cart_panel_->hide_print_button();
}

void SalesTab::reset_ui_after_save() {
  cart->clear();
  // Needs the cart emptied first, or the panel would total the old lines. It still reads the debt
  // of the customer chosen before, which is why the debt rows are refreshed again further down.
  update_total();
  customer_search_->show_customer(QString::fromUtf8(kCashCustomer), QString::fromUtf8(kRetail));
  barcode_entry->clear();
  cart_panel_->clear_payment();
  barcode_entry->setFocus(Qt::OtherFocusReason);
  update_debt_labels();
  // Comes after the entry is cleared, so that the product list is not filtered by the text of the
  // finished sale.
  on_product_search();
}

}  // namespace pos::sales
