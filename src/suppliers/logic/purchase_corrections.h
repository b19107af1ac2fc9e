#pragma once
// Corrections of recorded supplier transactions: deleting a purchase invoice, editing one line
// by line, and correcting the amount of any other ledger row. Each is one write transaction
// that moves stock (by the barcode and unit factor stored on the line) and the supplier's debt
// together with the rows and the activity log, and only while the ledger row still holds what
// was shown; a refusal writes nothing. The supplier row keeps its sync mark: the corrected rows
// and the relays carry the change. No widgets.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "core/db.h"
#include "suppliers/logic/supplier_ledger.h"

namespace pos::suppliers {

using ConnectionFactory = std::function<db::Connection()>;

enum class CorrectionRefusal {
  NotFound,            // no ledger row of that id any more
  ChangedSinceOpened,  // the row no longer holds what was shown
  UnreadableLine,      // a stored line cannot be read; `line` names it
  UnreadableNote,      // the note lacks the debt before and the paid amount as numbers
  NoSupplier,          // no supplier carries the row's name
  InvalidPaid,         // the paid text is not a number
  InvalidValue,        // a quantity or cost that is not a number; `line` names it
  NegativeQty,         // a quantity below 0; `line` names it
  UnknownProduct,      // an added line whose product is gone; `line` names it
  InvalidAmount,       // the ledger row editor's amount is not a number
  IsPurchase,          // a purchase is corrected by the invoice editor, not by its amount
};

// Where the cloud service hears of a committed correction.
enum class CloudNotice {
  None,
  PushReceipts,      // the paired receipt was rewritten and marked unsynced
  LedgerRowChanged,  // a purchase known only as a ledger row (recorded on the phone)
  Tombstone,         // a deletion queued for the relay
};

struct CorrectionResult {
  std::optional<CorrectionRefusal> refusal;
  QString line;  // the line a refusal names
  QString supplier_name;
  double new_total = 0;
  CloudNotice notice = CloudNotice::None;
  QString remote_id;  // the ledger row's, for LedgerRowChanged; the tombstone's id
};

// Deleting a purchase invoice as the bill window showed it.
struct PurchaseDeletion {
  LedgerRow shown;
  QString user_name;  // empty: "موظف"
};
// Takes the lines' pieces out of stock and the unpaid part off the supplier's debt, deletes the
// ledger row and its paired receipt, and queues a tombstone when the cloud knows the purchase.
CorrectionResult delete_purchase_invoice(const ConnectionFactory& connect,
                                         const PurchaseDeletion& request);

// A purchase as the invoice editor opens it.
struct PurchaseForEdit {
  qint64 id = 0;
  QString date;
  QString supplier_name;
  double amount = 0;
  QString note;        // as loaded
  QString items_json;  // as loaded
  double prev_debt = 0;
  double old_paid = 0;
  std::vector<StoredPurchaseLine> lines;
};

struct LoadPurchaseResult {
  std::optional<PurchaseForEdit> purchase;
  std::optional<CorrectionRefusal> refusal;
  QString line;
};
LoadPurchaseResult load_purchase_for_edit(db::Connection& conn, qint64 id);

// What an editor entry starts from for a loaded value.
QString entry_text(double value);

// The product a line added in the editor moves: the one chosen from the results, else the one
// whose barcode is the typed text, else the first of exactly that name.
struct PickedProduct {
  QString barcode;
  QString name;
  double cost = 0;
};
std::optional<PickedProduct> product_for_added_line(db::Connection& conn, const QString& typed);

// One line of the edited invoice, in order.
struct EditedLine {
  std::optional<size_t> stored;  // index into the loaded lines; none for an added line
  QString qty_text;
  QString cost_text;
  QString barcode;  // an added line's product
  QString name;     // an added line's shown name
};

struct PurchaseEditRequest {
  PurchaseForEdit loaded;
  std::vector<EditedLine> lines;
  QString paid_text;  // empty: 0
  QString user_name;
};

// Reverses the loaded lines and puts the edited ones in, writes the cost of the changed and
// added lines (unit cost over the unit factor), rewrites the ledger row and its paired receipt
// and moves the debt by the change of the unpaid part.
CorrectionResult save_edit_purchase(const ConnectionFactory& connect,
                                    const PurchaseEditRequest& request);

// The cleaned line list both rows store after an edit, and the note beside it.
struct EditedLineValues {
  const StoredPurchaseLine* stored = nullptr;  // null for an added line
  QString name;
  QString barcode;
  double qty = 0;
  double cost = 0;
  double total = 0;
};
QString edited_items_json(const std::vector<EditedLineValues>& lines);
QString edited_note(double prev_debt, double paid, double debt_after,
                    const std::vector<EditedLineValues>& lines);

// Correcting the amount of one ledger row that is not a purchase.
struct LedgerAmountEdit {
  qint64 id = 0;
  double shown_amount = 0;
  QString amount_text;
  QString user_name;
};
// Moves the supplier's debt by (stored - new) and marks both rows unsynced.
CorrectionResult edit_ledger_amount(const ConnectionFactory& connect,
                                    const LedgerAmountEdit& request);

}  // namespace pos::suppliers
