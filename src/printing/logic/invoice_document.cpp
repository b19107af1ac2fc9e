/*
 * Prepares what the invoices print, without drawing anything. build_invoice_document turns a sale
 * into a document with its customer, lines, payment method, taxes and store identity from the
 * settings. formal_invoice_texts then turns that document into finished strings in the current
 * language, sorted into the blocks the page shows. stored_invoice_customer supplies the customer's
 * details from the database, and the small InvoiceLine methods format single cells.
 */
#include "printing/logic/invoice_document.h"

#include "core/colon_label.h"
#include "core/db.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/number_to_words.h"
#include "core/product_names.h"
#include "core/text.h"
#include "core/translator.h"
#include "printing/logic/print_primitives.h"

namespace pos::printing {

QString InvoiceLine::quantity_text() const { return number_text(quantity); }
QString InvoiceLine::unit_price_text() const { return QString::number(unit_price, 'f', 2); }
QString InvoiceLine::line_total_text() const { return QString::number(line_total, 'f', 2); }

// The unit is taken from the suffix of the product name. A name without one, an empty unit and the
// stored Arabic word for piece all give the translated piece label.
QString InvoiceLine::unit_text() const {
  const std::optional<QString> unit = split_unit_suffix(name).unit;
  if (!unit || unit->isEmpty() || *unit == QStringLiteral("قطعة"))
    return _(QStringLiteral("inv_unit_piece"));
  return shown_unit(*unit);
}

// Relies on a date that begins with its year: "2024-05-01" gives "2024", and fewer than four
// characters give an empty string.
QString InvoiceDocument::year() const { return date.size() >= 4 ? date.left(4) : QString(); }

// Tries the fixed cash labels first, then looks for the translation key behind the label.
std::optional<QString> payment_method_key(const QString& label) {
  if (label.isEmpty()) return std::nullopt;
  for (const char* cash : CASH_PAYMENT_VALUES)
    if (label == QString::fromUtf8(cash)) return QStringLiteral("cash");
  // A label that is no known translation is tried as a key itself, so a stored "card" is accepted
  // as it is.
  const QString key = get_key(label).value_or(label);
  if (key == QLatin1String("cash") || key == QLatin1String("card") ||
      key == QLatin1String("credit"))
    return key;
  return std::nullopt;
}

// Looks the customer up by the stored name but prints the shown one, which may differ. When no row
// matches, only the name is filled.
InvoiceCustomer stored_invoice_customer(db::Connection& conn, const QString& stored_name,
                                        const QString& shown_name) {
  InvoiceCustomer out;
  out.name = shown_name;
  // A sale without a customer name is the cash customer's: no row of the table is its own.
  if (stored_name.isEmpty()) return out;
  if (const auto c = conn.fetch_one(
          QStringLiteral("SELECT address, commercial_register_no, tax_id_no, statistical_id_no "
                         "FROM customers WHERE name = ?"),
          {stored_name})) {
    // The indexes follow the column order of the SELECT; change both together.
    out.address = c->text(0);
    out.rc = c->text(1);
    out.nif = c->text(2);
    out.nis = c->text(3);
  }
  return out;
}

InvoiceDocument build_invoice_document(const InvoiceSale& sale) {
  InvoiceDocument doc;
  doc.id = sale.id;
  doc.date = sale.date;
  doc.customer = sale.customer;
  doc.customer.name = translate_document_customer(sale.customer.name);
  doc.lines = sale.lines;
  doc.totals = sale.totals;
  // Only the "cash" key can turn into credit below; card or an unknown method stays. A total of
  // 1000 with 400 paid leaves 600 and becomes credit, while a remainder of up to 0.005 counts as
  // rounding and stays cash.
  doc.payment = {sale.payment_label, payment_method_key(sale.payment_label)};
  // The till stores every sale as cash; one that leaves part of its total unpaid was sold on
  // credit, and its invoice says so.
  if (doc.payment.method_key == QLatin1String("cash") &&
      sale.totals.total - sale.totals.paid > 0.005)
    doc.payment.method_key = QStringLiteral("credit");
  doc.tax = compute_tax_breakdown(sale.totals.total);
  const auto setting = [](const char* key) { return get_setting(QString::fromLatin1(key)); };
  // Filled by position, and the values are all strings: a setting moved out of the order of the
  // store's fields would compile and print under the wrong label.
  doc.store = {setting("store_name"),      setting("store_phone"),
               setting("store_address"),   setting("store_email"),
               setting("store_logo"),      setting("commercial_register_no"),
               setting("store_tax_no"),    setting("statistical_id_no"),
               setting("bank_account_no"), translate_invoice_footer(setting("invoice_footer"))};
  return doc;
}

namespace {

QString labelled(const char* key, const QString& value) {
  return colon_line(_(QString::fromLatin1(key)), isolated(value));
}

// An empty value adds no line at all, so no label stands alone.
void add_filled(QStringList& lines, const char* key, const QString& value) {
  if (!value.isEmpty()) lines << labelled(key, value);
}

QString rate_label(const char* key, double rate) {
  return _(QString::fromLatin1(key)) + QStringLiteral(" (") + format_rate(rate) +
         QStringLiteral("%)");
}

}  // namespace

FormalInvoiceTexts formal_invoice_texts(const InvoiceDocument& doc) {
  FormalInvoiceTexts t;
  t.title = _(QStringLiteral("inv_facture_title")) + QLatin1Char(' ') + doc.id_text() +
            QStringLiteral(" / ") + doc.year();
  t.date_line = labelled("inv_date_label", doc.date);

  add_filled(t.store_near, "inv_rc_label", doc.store.commercial_register_no);
  add_filled(t.store_near, "inv_nif_label", doc.store.tax_no);
  add_filled(t.store_near, "inv_address_label", doc.store.address);
  add_filled(t.store_far, "inv_nis_label", doc.store.statistical_id_no);
  add_filled(t.store_far, "inv_cb_label", doc.store.bank_account_no);

  // Added without a check, unlike the lines after it, so the box names the customer even when the
  // name is empty.
  t.customer_near << labelled("inv_bill_to", doc.customer.name);
  add_filled(t.customer_near, "inv_address_label", doc.customer.address);
  // The key becomes part of the translation key: "credit" gives "inv_credit_payment". Without a
  // method there is no payment line.
  if (doc.payment.method_key)
    t.customer_near << labelled("inv_payment_method",
                                _(QStringLiteral("inv_%1_payment").arg(*doc.payment.method_key)));
  add_filled(t.customer_far, "inv_rc_label", doc.customer.rc);
  add_filled(t.customer_far, "inv_nif_label", doc.customer.nif);
  add_filled(t.customer_far, "inv_nis_label", doc.customer.nis);

  // Always three lines, even for zero amounts: the formal invoice sizes its totals box for exactly
  // three of 6.5 mm plus an 8.5 mm band, 28 mm in all.
  t.tax_lines << colon_line(_(QStringLiteral("inv_total_ht")), money(doc.tax.total_ht))
              << colon_line(rate_label("inv_vat", doc.tax.vat_rate), money(doc.tax.vat_amount))
              << colon_line(rate_label("inv_stamp", doc.tax.stamp_rate),
                            money(doc.tax.timbre_amount));
  t.total_ttc_line = colon_line(_(QStringLiteral("inv_total_ttc")), money(doc.tax.total_ttc));
  // Spelled from the same amount as the total line above, so figures and words agree.
  t.amount_in_words = amount_to_words(doc.tax.total_ttc, translator().current_language());

  // Only filled parts are joined. With none, footer_line is empty, and the formal invoice then
  // keeps no height for a footer and draws none.
  QStringList footer;
  if (!doc.store.footer.isEmpty()) footer << doc.store.footer;
  if (!doc.store.phone.isEmpty()) footer << QStringLiteral("☎ ") + isolated(doc.store.phone);
  if (!doc.store.email.isEmpty()) footer << QStringLiteral("✉ ") + isolated(doc.store.email);
  t.footer_line = footer.join(QStringLiteral("     "));
  return t;
}

}  // namespace pos::printing
