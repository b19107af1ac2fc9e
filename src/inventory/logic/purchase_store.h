#pragma once
// Saving a purchase: in one write transaction, from the supplier's debt read to the commit, the
// stock, cost, prices and expiry of every product on the list (through the catalogue), the
// receipt, the supplier's debt and the ledger row that points at the receipt (through the
// suppliers' ledger) and the activity log. No widgets.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/db.h"
#include "core/user.h"
#include "inventory/logic/purchase_line.h"

namespace pos::inventory {

using ConnectionFactory = std::function<db::Connection()>;

struct PurchaseRequest {
  QList<PurchaseLine> lines;
  QString supplier_text;
  // The supplier chosen from the list; none when the field was typed or edited since.
  std::optional<qint64> supplier_id;
  QString paid_text;
  std::optional<UserData> user;
};

enum class PurchaseRefusal {
  EmptyList,
  NoSupplier,
  InvalidPaid,       // no number, or negative
  ProductGone,       // `line_index` and `line_name` say which line
  AmountOutOfRange,  // the total or the supplier's debt after it beyond kMaxAmount
};

struct SavedPurchase {
  qint64 receipt_id = 0;
  qint64 ledger_id = 0;
  QString supplier_name;
  bool known_supplier = false;  // a supplier row took the debt
  double total = 0;
  double paid = 0;
  double previous_debt = 0;
  double new_debt = 0;
  QString date;
  QString note;
  QString items_json;
};

struct SavePurchaseResult {
  std::optional<PurchaseRefusal> refusal;
  int line_index = -1;
  QString line_name;
  std::optional<SavedPurchase> saved;
};

// The bill total: the lines' totals added in order.
double purchase_total(const QList<PurchaseLine>& lines);
// The preview's new debt: previous + total - paid, a paid text that is no number counting 0.
double preview_new_debt(double previous_debt, double total, const QString& paid_text);

// Checks, then writes and commits on one connection from `connect`. A refusal writes nothing;
// database failures throw db::DbError and leave nothing behind.
SavePurchaseResult save_purchase(const ConnectionFactory& connect, const PurchaseRequest& request);

}  // namespace pos::inventory
