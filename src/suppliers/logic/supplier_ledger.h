#pragma once
// The supplier ledger as the suppliers screen reads it: one supplier's history or every
// supplier's log, newest first, each purchase with its shop-wide number, read in pages; the
// texts of a log row and the lines of a purchase bill. No widgets.

#include <QString>
#include <optional>
#include <vector>

#include "core/db.h"
#include "core/json.h"
#include "suppliers/logic/purchase_record.h"

namespace pos::suppliers {

// Stored type words; every reader accepts both forms of a kind.
bool is_purchase_type(const QString& type);
bool is_payment_type(const QString& type);
// "Purchase" / "Debt Payment" translated; any other value as stored.
QString transaction_type_label(const QString& type);

// One ledger row as the bill window and the corrections take it.
struct LedgerRow {
  qint64 id = 0;
  QString date;
  QString type;
  double amount = 0;
  QString note;
  double balance_after = 0;
  QString items_json;
};

// One drawn row of the log: the ledger row, its purchase number and who recorded it where.
struct LedgerDisplayRow {
  LedgerRow row;
  std::optional<qint64> purchase_number;  // purchases only
  QString supplier_name;
  QString device_type;
  QString created_by_name;
};

// Which rows a load shows: one supplier's (exact name) or every supplier's, those with a product
// text keeping only rows whose `items_json` is LIKE "%text%" (wildcards kept).
struct LedgerQuery {
  enum class Kind { all_suppliers, one_supplier };
  Kind kind = Kind::all_suppliers;
  QString text;
};

// Where the next page begins: after (date, id), the next purchase older than it numbered `number`.
struct LedgerCursor {
  QString date;
  qint64 id = 0;
  qint64 number = 0;
};

struct LedgerPage {
  std::vector<LedgerDisplayRow> rows;
  std::optional<LedgerCursor> next;  // none once the ledger is read to its end
};

// Up to `limit` rows (0: no limit) newest first ((date, id) descending), from `after` on. The
// numbers come from one pass newest first: the count of all purchases counting down.
LedgerPage fetch_ledger_page(db::Connection& conn, const LedgerQuery& query,
                             const std::optional<LedgerCursor>& after, int limit);
std::vector<LedgerDisplayRow> supplier_history(db::Connection& conn, const QString& name);
std::vector<LedgerDisplayRow> all_suppliers_log(db::Connection& conn, const QString& product_text);

// The paid part of a purchase: the note's second "|" field as a number; none when missing.
std::optional<double> note_paid(const QString& note);

// The texts of a log row's cells.
struct LedgerCells {
  QString purchase_value;  // "-" unless a purchase
  QString payment;         // "-" unless a payment or a purchase with a paid part above 0
  QString remaining;
  QString type_label;
  QString user;  // device word, then the author in parentheses on a second line
};
LedgerCells ledger_cells(const LedgerDisplayRow& row);
// The translated words of the cells, made once for a page of rows rather than once per row.
struct LedgerLabels {
  QString purchase;
  QString payment;
  QString phone;
  QString computer;
};
LedgerLabels ledger_labels();
LedgerCells ledger_cells(const LedgerDisplayRow& row, const LedgerLabels& labels);

// The log's text-size step as stored: a whole number, anything else 0.
inline constexpr int kMinFontDelta = -3;
inline constexpr int kMaxFontDelta = 6;
int parse_font_delta(const QString& stored);
int step_font_delta(int current, int step);
int log_row_height(int delta);

// One product line of a purchase bill.
struct BillLine {
  QString name;  // "-" when the line has none
  QString qty;   // as stored: 2, 1.5, 2.0, text unchanged; "-" when missing
  double cost = 0;
  double total = 0;
};
// From `items_json`, else from the note's product fields (stopping at the first bad one).
std::vector<BillLine> purchase_lines(const LedgerRow& row);
// What the bill shows as paid: for a purchase the note's paid part (0 when unread), otherwise
// the amount.
double bill_paid_amount(const LedgerRow& row);

// One stored line of a purchase as the corrections take it: its values typed, and the object it
// was stored as (every key in stored order; empty for a line read from the note).
struct StoredPurchaseLine {
  PurchaseLine line;  // unit_factor 1 when none was stored
  json::Object stored;
  // The stored keys that gave the cost and the total ("price", "line_total" on older lines).
  QString cost_key;
  QString total_key;
};

struct StrictPurchaseLines {
  std::vector<StoredPurchaseLine> lines;
  // Set when a line cannot be read: its name, or "#n" for a line without one.
  std::optional<QString> unreadable;
};
// The lines a correction reverses and edits, read strictly: from `items_json` when it holds
// any, else from the note's product fields (what the bill window shows). One line whose
// quantity, cost, total or unit factor is no number, a note field that is not four parts, or
// `items_json` that is no array of objects makes the whole purchase unreadable.
StrictPurchaseLines purchase_lines_strict(const LedgerRow& row);

}  // namespace pos::suppliers
