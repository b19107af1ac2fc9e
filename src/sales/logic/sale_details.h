#pragma once
// A saved sale as its details card shows it and as its documents are printed again.

#include <QString>
#include <optional>
#include <vector>

#include "core/db.h"
#include "printing/logic/invoice_document.h"

namespace pos::sales {

struct DetailLine {
  QString name;      // as stored
  QString qty_text;  // as stored
  double qty = 0;
  double price = 0;
  double line_total = 0;  // the stored total, else quantity x price
  QString barcode;
};

struct SaleDetails {
  qint64 id = 0;
  QString customer_name;
  QString date;
  QString payment_method;
  double total = 0;
  double paid = 0;
  double remaining = 0;
  double debt_after = 0;  // the customer's debt right after the sale; empty counts 0
  std::vector<DetailLine> lines;
  double previous_debt() const { return debt_after - (total - paid); }
  // Total, paid and the customer's debt before and after the sale as they stood when it was
  // made: the row keeps the debt after it (a correction moves that with the debt; a customer
  // without credit keeps none, and owes nothing before or after). None for a row that cannot
  // tell them: older rows and rows from the service keep a 0 that does not cover the sale's own
  // unpaid part.
  std::optional<printing::InvoiceTotals> totals_as_made() const;
  // The figures the details card and every reprint of the sale show: those of the day it was
  // made, or for a row that cannot tell them, no earlier debt and the sale's own unpaid part.
  printing::InvoiceTotals shown_totals() const;
};

// Records of fewer than three fields, or with numbers that do not read, are left out; older
// rows joined by a bare "|" are read too.
std::vector<DetailLine> detail_lines(const QString& items_detail);
std::optional<SaleDetails> load_sale_details(db::Connection& conn, qint64 sale_id);
// Each line's name as the details card and the paper show it (catalog::shown_line_names): the
// name, in the interface language, of the product the line belongs to when the line carries one
// of that product's own names; a carton line with its unit in the interface language; the
// stored name otherwise (a product renamed since, none found).
void show_product_names(db::Connection& conn, std::vector<DetailLine>& lines);
void show_product_names(db::Connection& conn, std::vector<printing::InvoiceLine>& lines);
// The same on a connection of its own, for a screen or a paper that shows the lines anyway: on a
// database failure, told on the console, each line keeps its stored name.
void show_product_names_or_keep(std::vector<printing::InvoiceLine>& lines);
// The sale as the receipt, delivery note and formal invoice print it again: the customer's
// identifiers as they are now, `customer_label` as the customer's name, and shown_totals().
printing::InvoiceSale details_invoice_sale(db::Connection& conn, const SaleDetails& sale,
                                           const QString& customer_label);

}  // namespace pos::sales
