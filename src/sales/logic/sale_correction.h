#pragma once
// Correcting or deleting a saved sale: stock, the customer's debt and the sale's debt snapshot
// move by the differences, in one write transaction with its log row, and only while the sale
// still holds what the editor loaded.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "core/db.h"

namespace pos::sales {

// A stored line as the editor shows it, with the texts its entries start from.
struct EditableLine {
  int id = 0;  // 0, 1, ... in stored order
  QString name;
  double qty = 0;
  double price = 0;
  QString barcode;  // empty when the record had none
  QString qty_text;
  QString price_text;
  double returned = 0;  // what returns took back under this name, shared out in stored order
};

struct SaleForEdit {
  qint64 id = 0;
  QString customer_name;
  double total = 0;
  double paid = 0;
  QString payment_method;
  QVariant remaining_debt;
  QString date;
  QString items_detail;
  std::vector<EditableLine> lines;
  bool has_returns = false;
};

// A stored line whose quantity or price is not a number: the editor does not open.
struct UnreadableLine {
  QString name;
};

struct LoadSaleResult {
  std::optional<SaleForEdit> sale;  // none: no such sale, or an unreadable line
  std::optional<UnreadableLine> unreadable;
};
LoadSaleResult load_sale_for_edit(db::Connection& conn, qint64 sale_id);

struct LineEdit {
  int id = 0;
  QString qty_text;
  QString price_text;
};

struct SaleCorrectionRequest {
  SaleForEdit loaded;           // as the editor opened it
  std::vector<LineEdit> lines;  // the lines still shown, in order
  QString paid_text;
  QString user_name;  // empty: "موظف"
};

enum class CorrectionRefusal {
  InvalidValue,        // a quantity or price that is not a number
  NonPositiveQty,      // a quantity of 0 or less
  InvalidPaid,         // a paid text that is not a number, or below 0
  InvalidFigures,      // a total no sale may hold (figures_fault): below 0 or out of range
  BelowReturned,       // a quantity below what was already returned of it
  RemovedWithReturns,  // a removed line that has returns
  HasReturns,          // a deletion of a sale with returns
  ChangedSinceOpened,  // the sale no longer holds what the editor loaded
};

struct CorrectionResult {
  std::optional<CorrectionRefusal> refusal;
  QString line_name;  // the line a refusal names
  double new_total = 0;
  double new_remaining = 0;
};

CorrectionResult save_sale_correction(const std::function<db::Connection()>& connect,
                                      const SaleCorrectionRequest& request);

struct SaleDeletionRequest {
  SaleForEdit loaded;
  QString user_name;
};
CorrectionResult delete_sale(const std::function<db::Connection()>& connect,
                             const SaleDeletionRequest& request);

}  // namespace pos::sales
