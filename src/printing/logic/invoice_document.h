#pragma once
// One saved sale as every document of it reads it: the roll receipt, the delivery note, the
// formal invoice, their previews and the PDF file. Built once from the sale and the shop's
// settings; the documents only lay it out.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/db.h"
#include "printing/logic/tax_breakdown.h"

namespace pos::printing {

struct InvoiceLine {
  QString name;  // as shown, with its unit ("Soda (كرتون)")
  double quantity = 0;
  double unit_price = 0;
  double line_total = 0;
  QString barcode;  // empty: none

  // "2.0", the stored number text; prices and totals with two decimals ("330.00") on every
  // document of every sale, printed first, again, or from a web order.
  QString quantity_text() const;
  QString unit_price_text() const;
  QString line_total_text() const;
  // The unit column of the formal invoice: the unit in the name's closing parentheses in the
  // interface language ("Carton"), the piece when the name has none.
  QString unit_text() const;
};

struct InvoiceCustomer {
  QString name;
  QString address;
  QString rc;
  QString nif;
  QString nis;
};

struct InvoiceTotals {
  double total = 0;
  double paid = 0;
  double previous_debt = 0;
  double remaining = 0;  // the customer's debt after the sale; 0 for a customer without credit
};

// What a saved sale hands to its documents.
struct InvoiceSale {
  QString id;    // the sale's number ("125"), or a web order's ("W-88"); empty: none
  QString date;  // "YYYY-MM-DD HH:MM:SS"
  InvoiceCustomer customer;
  std::vector<InvoiceLine> lines;
  InvoiceTotals totals;
  QString payment_label;  // as stored with the sale; empty: none
};

// The shop as its documents name it, from the settings.
struct StoreIdentity {
  QString name;
  QString phone;
  QString address;
  QString email;
  QString logo_path;  // empty: none
  QString commercial_register_no;
  QString tax_no;
  QString statistical_id_no;
  QString bank_account_no;
  QString footer;  // in the interface language
};

struct InvoicePayment {
  QString label;
  // "cash", "card" or "credit"; none for a label that names no known method.
  std::optional<QString> method_key;
};

struct InvoiceDocument {
  // Header.
  QString id;
  QString date;
  StoreIdentity store;
  InvoiceCustomer customer;
  std::vector<InvoiceLine> lines;
  InvoiceTotals totals;
  TaxBreakdown tax;
  InvoicePayment payment;

  const QString& id_text() const { return id; }
  // The first four characters of the date; empty for a shorter date.
  QString year() const;
};

// Reads the shop's settings (identity, footer, tax rates) as they are now.
InvoiceDocument build_invoice_document(const InvoiceSale& sale);

// The identifiers the customers table holds now under `stored_name`, with `shown_name` as the
// name; only the name when no customer has it or `stored_name` is empty.
InvoiceCustomer stored_invoice_customer(db::Connection& conn, const QString& stored_name,
                                        const QString& shown_name);

// The payment-method key of a stored payment label, whatever the interface language was when
// the sale was stored; none for an empty label or one of no known method.
std::optional<QString> payment_method_key(const QString& stored_label);

// The labels that count as cash, whatever the interface language was when the sale was stored.
inline constexpr const char* CASH_PAYMENT_VALUES[] = {"نقد", "نقدي", "Cash", "cash", "Espèces"};

// The texts of the formal invoice, the same on paper and on screen.
struct FormalInvoiceTexts {
  QString title;      // "Facture 15 / 2025"
  QString date_line;  // "Date: 2025-03-01 14:05:09"
  // The store's identifiers in two columns (reading-start side first), filled ones only.
  QStringList store_near;
  QStringList store_far;
  // The customer box: name, address and payment method; the customer's identifiers opposite.
  QStringList customer_near;
  QStringList customer_far;
  // Total without tax, VAT and stamp duty, each with its rate; then the total with taxes.
  QStringList tax_lines;
  QString total_ttc_line;
  QString amount_in_words;
  // The footer text, phone and e-mail on one line; empty when the shop has none of them.
  QString footer_line;
};
FormalInvoiceTexts formal_invoice_texts(const InvoiceDocument& doc);

}  // namespace pos::printing
