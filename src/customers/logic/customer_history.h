#pragma once
// One customer's account as the details window and the printed statement read it: the sales
// and payments in date order with a running balance that starts from the opening debt and ends
// at the debt both show, a payment the cloud service refused for good listed as not counted; and
// one sale as its pop-up shows it.

#include <QString>
#include <optional>
#include <vector>

#include "core/db.h"
#include "customers/logic/customer_records.h"
#include "printing/logic/invoice_document.h"
#include "printing/logic/receipt_printer.h"

namespace pos::customers {

enum class EntryKind { Opening, Sale, Payment };

struct HistoryEntry {
  EntryKind kind = EntryKind::Sale;  // a sale of total 0 counts as a payment
  qint64 id = 0;                     // the sale's or the payment's id; 0 for the opening debt
  std::optional<qint64> sale_id;     // set for every entry read from a sale
  QString date;                      // as stored; empty when NULL
  std::optional<double> total;       // none: the cell stays empty
  std::optional<double> paid;
  double balance = 0;  // the running balance after this entry
  QString key;         // "sale_12_3": type, id and position from 1
  // False for a payment the cloud service refused for good: listed, its balance unmoved.
  bool counted = true;
  bool payment_tag() const { return kind == EntryKind::Payment; }
};

struct CustomerHistory {
  CustomerRecord customer;
  std::vector<HistoryEntry> entries;
  // The account's debt: the last running balance, 0 without entries. The details window's
  // header and the statement's total show this figure, so they never part from the rows.
  double balance() const;
  // The table's Total, Paid and Remaining texts per entry, for the printed statement.
  std::vector<printing::StatementRow> statement_rows() const;
  // The printed statement: the customer's shown name and phone, balance() and the rows.
  printing::CustomerStatement statement() const;
};

// None when no customer has that id.
std::optional<CustomerHistory> customer_history(db::Connection& conn, qint64 customer_id);

struct PopupLine {
  QString name;
  QString quantity;  // as stored
  double unit_price = 0;
  double line_total = 0;
};

struct SalePopup {
  qint64 id = 0;
  QString date;
  QString customer_name;
  QString payment_method;
  std::vector<PopupLine> lines;
  double total = 0;
  double paid = 0;
  double remaining = 0;
  // The unpaid parts of the same customer's sales stamped strictly earlier.
  double previous_debt = 0;
  double new_total_debt() const { return previous_debt + remaining; }
};

// None when no sale has that id. Records of fewer than four fields are skipped; a price or
// total that is not a number ends the list there.
std::optional<SalePopup> sale_popup(db::Connection& conn, qint64 sale_id);

// The sale as its receipt prints it, with the debts of the day it was made; the customer's
// identifiers are read by name.
printing::InvoiceSale popup_invoice_sale(db::Connection& conn, const SalePopup& sale);

}  // namespace pos::customers
