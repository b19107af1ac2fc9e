#include "suppliers/logic/purchase_corrections.h"

#include <QHash>
#include <QStringList>
#include <cmath>

#include "catalog/logic/product_lookup.h"
#include "catalog/logic/stock_move.h"
#include "core/activity_log.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/json.h"
#include "core/text.h"
#include "core/tombstone.h"

namespace pos::suppliers {

namespace {

const QString kSupplierEntity = QStringLiteral("مورد");

QString user_or_default(const QString& name) {
  return name.isEmpty() ? QStringLiteral("موظف") : name;
}

CorrectionResult refused(CorrectionRefusal why, const QString& line = {}) {
  CorrectionResult r;
  r.refusal = why;
  r.line = line;
  return r;
}

struct StoredRow {
  QString supplier_name;
  QString type;
  double amount = 0;
  QString note;
  QString items_json;
  QString remote_id;
  QVariant receipt_id;
  QString date;
};

std::optional<StoredRow> read_row(db::Connection& conn, qint64 id) {
  const auto r = conn.fetch_one(QStringLiteral("SELECT supplier_name, type, amount, note, "
                                               "items_json, remote_id, receipt_id, date FROM "
                                               "supplier_transactions WHERE id = ?"),
                                {id});
  if (!r) return std::nullopt;
  return StoredRow{r->text(0), r->text(1), r->real(2), r->text(3),
                   r->text(4), r->text(5), (*r)[6],    r->text(7)};
}

// The stored lines of a row as the strict reader takes them.
StrictPurchaseLines stored_lines(const StoredRow& row) {
  LedgerRow lines_of;
  lines_of.type = row.type;
  lines_of.note = row.note;
  lines_of.items_json = row.items_json;
  return purchase_lines_strict(lines_of);
}

bool still_as_shown(const StoredRow& row, double amount, const QString& note,
                    const QString& items_json) {
  return row.amount == amount && row.note == note && row.items_json == items_json;
}

bool supplier_exists(db::Connection& conn, const QString& name) {
  return conn.fetch_one(QStringLiteral("SELECT 1 FROM suppliers WHERE name = ?"), {name})
      .has_value();
}

// The receipt saved with the ledger row: the one its `receipt_id` names; for an older row
// without one, the only receipt of the same supplier and date.
struct Receipt {
  qint64 id = 0;
  QString remote_id;
};
std::optional<Receipt> paired_receipt(db::Connection& conn, const StoredRow& row) {
  if (!row.receipt_id.isNull()) {
    const auto r =
        conn.fetch_one(QStringLiteral("SELECT id, remote_id FROM purchase_receipts WHERE id = ?"),
                       {row.receipt_id});
    if (!r) return std::nullopt;
    return Receipt{r->integer(0), r->text(1)};
  }
  const auto rows = conn.execute(QStringLiteral("SELECT id, remote_id FROM purchase_receipts WHERE "
                                                "supplier_name = ? AND date = ? LIMIT 2"),
                                 {row.supplier_name, row.date});
  if (rows.size() != 1) return std::nullopt;
  return Receipt{rows[0].integer(0), rows[0].text(1)};
}

// Stock moves of one correction, netted per product in the order first met, so a line taken
// out and put back unchanged leaves its product untouched.
class StockMoves {
 public:
  explicit StockMoves(db::Connection& conn) : conn_(conn) {}

  // Adds the pieces to the product a line moves: its stored barcode, else (an old line) the one
  // the catalogue gives its name. That product's barcode; none when there is no product.
  std::optional<QString> add(const QString& barcode, const QString& name, double pieces) {
    const auto p = catalog::line_product(conn_, barcode, name);
    if (!p) return std::nullopt;
    const QString key = p->barcode;
    if (!index_.contains(key)) {
      index_.insert(key, moves_.size());
      moves_.push_back({key, p->unit, 0});
    }
    moves_[index_.value(key)].pieces += pieces;
    return key;
  }

  void apply(const QString& stamp) {
    for (const Move& m : moves_) {
      if (m.pieces != 0) catalog::move_stock(conn_, m.barcode, m.pieces, m.unit, stamp);
    }
  }

 private:
  struct Move {
    QString barcode;
    QString unit;
    double pieces;
  };
  db::Connection& conn_;
  std::vector<Move> moves_;
  QHash<QString, qsizetype> index_;
};

double pieces(const PurchaseLine& line) {
  return line.qty * static_cast<double>(line.unit_factor > 0 ? line.unit_factor : 1);
}

std::optional<double> finite(const std::optional<double>& v) {
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// An entry left as it was shown keeps the stored number exactly; an emptied one is 0.
std::optional<double> entry_value(const QString& text, double stored, bool loaded) {
  if (loaded && text == entry_text(stored)) return stored;
  if (text.trimmed().isEmpty()) return 0.0;
  return finite(parse_amount(text));
}

}  // namespace

QString entry_text(double value) { return format_amount_plain(value); }

std::optional<PickedProduct> product_for_added_line(db::Connection& conn, const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return std::nullopt;
  auto p = catalog::product_by_barcode(conn, text);
  if (!p) p = catalog::first_product_named(conn, text);
  if (!p) return std::nullopt;
  return PickedProduct{p->barcode, p->names.value(0), p->cost};
}

QString edited_items_json(const std::vector<EditedLineValues>& lines) {
  json::Array items;
  items.reserve(lines.size());
  for (const EditedLineValues& l : lines) {
    json::Object item{{QStringLiteral("name"), l.name},
                      {QStringLiteral("qty"), l.qty},
                      {QStringLiteral("cost"), l.cost},
                      {QStringLiteral("total"), l.total}};
    if (!l.stored) {
      item.set(QStringLiteral("barcode"), l.barcode);
      item.set(QStringLiteral("unit_factor"), 1);
      item.set(QStringLiteral("piece_cost"), l.cost);
    } else {
      // Every other stored key stays where it was; the keys that stood for the cost and the
      // total on older lines are replaced by "cost" and "total" above.
      const StoredPurchaseLine& s = *l.stored;
      const bool cost_changed = l.cost != s.line.cost;
      for (const auto& [key, value] : s.stored) {
        if (key == QLatin1String("name") || key == QLatin1String("qty") ||
            key == QLatin1String("cost") || key == QLatin1String("total") || key == s.cost_key ||
            key == s.total_key) {
          continue;
        }
        if (key == QLatin1String("piece_cost") && cost_changed) {
          item.set(key, l.cost / static_cast<double>(s.line.unit_factor));
        } else {
          item.set(key, value);
        }
      }
    }
    items.push_back(json::Value(std::move(item)));
  }
  return json::dump(json::Value(std::move(items)));
}

QString edited_note(double prev_debt, double paid, double debt_after,
                    const std::vector<EditedLineValues>& lines) {
  QStringList records;
  for (const EditedLineValues& l : lines) {
    records << QStringList{l.name, number_text(l.qty), number_text(l.cost), number_text(l.total)}
                   .join(QLatin1Char('#'));
  }
  return QStringList{number_text(prev_debt), number_text(paid), number_text(debt_after)}.join(
             QLatin1Char('|')) +
         QLatin1Char('|') + records.join(QLatin1Char('|'));
}

CorrectionResult delete_purchase_invoice(const ConnectionFactory& connect,
                                         const PurchaseDeletion& request) {
  const LedgerRow& shown = request.shown;
  auto conn = connect();
  db::WriteTransaction tx(conn);
  const auto row = read_row(conn, shown.id);
  if (!row) return refused(CorrectionRefusal::NotFound);
  if (!still_as_shown(*row, shown.amount, shown.note, shown.items_json))
    return refused(CorrectionRefusal::ChangedSinceOpened);
  if (!is_purchase_type(row->type)) return refused(CorrectionRefusal::ChangedSinceOpened);
  const StrictPurchaseLines lines = stored_lines(*row);
  if (lines.unreadable) return refused(CorrectionRefusal::UnreadableLine, *lines.unreadable);
  if (!supplier_exists(conn, row->supplier_name)) return refused(CorrectionRefusal::NoSupplier);

  const QString now = clock::now_stamp();
  StockMoves moves(conn);
  for (const StoredPurchaseLine& l : lines.lines) {
    if (!l.line.name.isEmpty() || !l.line.barcode.isEmpty())
      moves.add(l.line.barcode, l.line.name, -pieces(l.line));
  }
  moves.apply(now);

  const double unpaid = row->amount - note_paid(row->note).value_or(0);
  conn.execute(QStringLiteral("UPDATE suppliers SET debt = COALESCE(debt, 0) - ? WHERE name = ?"),
               {unpaid, row->supplier_name});
  if (conn.changes() == 0) return refused(CorrectionRefusal::NoSupplier);

  CorrectionResult result;
  result.supplier_name = row->supplier_name;
  const auto receipt = paired_receipt(conn, *row);
  if (receipt) {
    conn.execute(QStringLiteral("DELETE FROM purchase_receipts WHERE id = ?"), {receipt->id});
    if (conn.changes() == 0) return refused(CorrectionRefusal::ChangedSinceOpened);
  }
  // The cloud keeps the invoice by the receipt's id, or, for a purchase recorded on the phone,
  // by the ledger row's; the relay sends the mark until the service accepts it.
  if (receipt && !receipt->remote_id.isEmpty()) {
    write_tombstone(conn, QStringLiteral("purchase_receipts"), receipt->remote_id);
    result.notice = CloudNotice::Tombstone;
    result.remote_id = receipt->remote_id;
  } else if (!row->remote_id.isEmpty()) {
    write_tombstone(conn, QStringLiteral("supplier_transactions"), row->remote_id);
    result.notice = CloudNotice::Tombstone;
    result.remote_id = row->remote_id;
  }
  conn.execute(QStringLiteral("DELETE FROM supplier_transactions WHERE id = ?"), {shown.id});
  if (conn.changes() == 0) return refused(CorrectionRefusal::NotFound);
  log_activity(user_or_default(request.user_name), QStringLiteral("حذف"), kSupplierEntity,
               row->supplier_name,
               QStringLiteral("حذف فاتورة شراء من المورد: ") + row->supplier_name, &conn);
  tx.commit();
  return result;
}

LoadPurchaseResult load_purchase_for_edit(db::Connection& conn, qint64 id) {
  LoadPurchaseResult result;
  const auto row = read_row(conn, id);
  if (!row) {
    result.refusal = CorrectionRefusal::NotFound;
    return result;
  }
  if (!is_purchase_type(row->type)) {
    result.refusal = CorrectionRefusal::ChangedSinceOpened;
    return result;
  }
  const QStringList fields = row->note.split(QLatin1Char('|'));
  const auto prev_debt = fields.size() >= 2 ? finite(parse_number(fields[0])) : std::nullopt;
  const auto old_paid = fields.size() >= 2 ? finite(parse_number(fields[1])) : std::nullopt;
  if (!prev_debt || !old_paid) {
    result.refusal = CorrectionRefusal::UnreadableNote;
    return result;
  }
  StrictPurchaseLines lines = stored_lines(*row);
  if (lines.unreadable) {
    result.refusal = CorrectionRefusal::UnreadableLine;
    result.line = *lines.unreadable;
    return result;
  }
  PurchaseForEdit p;
  p.id = id;
  p.date = row->date;
  p.supplier_name = row->supplier_name;
  p.amount = row->amount;
  p.note = row->note;
  p.items_json = row->items_json;
  p.prev_debt = *prev_debt;
  p.old_paid = *old_paid;
  p.lines = std::move(lines.lines);
  result.purchase = std::move(p);
  return result;
}

CorrectionResult save_edit_purchase(const ConnectionFactory& connect,
                                    const PurchaseEditRequest& request) {
  const PurchaseForEdit& loaded = request.loaded;
  // The entries are read once here, before anything is written.
  std::vector<EditedLineValues> values;
  for (const EditedLine& e : request.lines) {
    EditedLineValues v;
    const StoredPurchaseLine* s = nullptr;
    if (e.stored) {
      if (*e.stored >= loaded.lines.size()) return refused(CorrectionRefusal::ChangedSinceOpened);
      s = &loaded.lines[*e.stored];
      v.stored = s;
      v.name = s->line.name;
      v.barcode = s->line.barcode;
    } else {
      v.name = e.name;
      v.barcode = e.barcode;
    }
    const auto qty = entry_value(e.qty_text, s ? s->line.qty : 0, s != nullptr);
    const auto cost = entry_value(e.cost_text, s ? s->line.cost : 0, s != nullptr);
    if (!qty || !cost) return refused(CorrectionRefusal::InvalidValue, v.name);
    if (*qty < 0) return refused(CorrectionRefusal::NegativeQty, v.name);
    v.qty = *qty;
    v.cost = *cost;
    // A line left alone keeps the total it was stored with.
    v.total = s && v.qty == s->line.qty && v.cost == s->line.cost ? s->line.total : v.qty * v.cost;
    values.push_back(v);
  }
  const QString paid_text = request.paid_text.trimmed();
  const auto paid =
      paid_text.isEmpty() ? std::optional<double>(0.0) : finite(parse_amount(paid_text));
  if (!paid) return refused(CorrectionRefusal::InvalidPaid);

  auto conn = connect();
  db::WriteTransaction tx(conn);
  const auto row = read_row(conn, loaded.id);
  if (!row) return refused(CorrectionRefusal::NotFound);
  if (!still_as_shown(*row, loaded.amount, loaded.note, loaded.items_json))
    return refused(CorrectionRefusal::ChangedSinceOpened);
  if (!supplier_exists(conn, row->supplier_name)) return refused(CorrectionRefusal::NoSupplier);
  for (EditedLineValues& v : values) {
    if (v.stored) continue;
    const auto p = catalog::product_by_barcode(conn, v.barcode);
    if (!p) return refused(CorrectionRefusal::UnknownProduct, v.name);
    v.name = p->names.value(0);
  }

  const QString now = clock::now_stamp();
  StockMoves moves(conn);
  for (const StoredPurchaseLine& l : loaded.lines) {
    if (!l.line.name.isEmpty() || !l.line.barcode.isEmpty())
      moves.add(l.line.barcode, l.line.name, -pieces(l.line));
  }
  struct CostWrite {
    QString barcode;
    double piece_cost;
  };
  std::vector<CostWrite> costs;
  double new_total = 0;
  for (const EditedLineValues& v : values) {
    new_total += v.total;
    const qint64 factor = v.stored ? v.stored->line.unit_factor : 1;
    PurchaseLine moved;
    moved.qty = v.qty;
    moved.unit_factor = factor;
    if (v.barcode.isEmpty() && v.name.isEmpty()) continue;
    const auto key = moves.add(v.barcode, v.name, pieces(moved));
    if (!key) continue;
    // Only a line whose cost was changed, or a new one, sets the product's cost: an old cost
    // written back would undo the purchases made since.
    if (!v.stored || v.cost != v.stored->line.cost)
      costs.push_back({*key, v.cost / static_cast<double>(factor > 0 ? factor : 1)});
  }
  moves.apply(now);
  for (const CostWrite& c : costs) {
    catalog::set_cost(conn, c.barcode, c.piece_cost, now);
  }

  const double new_net = new_total - *paid;
  const double old_net = row->amount - loaded.old_paid;
  const QString items_json = edited_items_json(values);
  const QString note = edited_note(loaded.prev_debt, *paid, loaded.prev_debt + new_net, values);
  conn.execute(QStringLiteral("UPDATE supplier_transactions SET amount = ?, note = ?, "
                              "items_json = ?, is_synced = 0 WHERE id = ?"),
               {new_total, note, items_json, loaded.id});
  if (conn.changes() == 0) return refused(CorrectionRefusal::NotFound);

  CorrectionResult result;
  result.supplier_name = row->supplier_name;
  result.new_total = new_total;
  if (const auto receipt = paired_receipt(conn, *row)) {
    conn.execute(QStringLiteral("UPDATE purchase_receipts SET total_amount = ?, paid_amount = ?, "
                                "remaining_debt = ?, items_json = ?, is_synced = 0 WHERE id = ?"),
                 {new_total, *paid, new_net, items_json, receipt->id});
    if (conn.changes() == 0) return refused(CorrectionRefusal::ChangedSinceOpened);
    result.notice = CloudNotice::PushReceipts;
  } else if (!row->remote_id.isEmpty()) {
    result.notice = CloudNotice::LedgerRowChanged;
    result.remote_id = row->remote_id;
  }
  conn.execute(QStringLiteral("UPDATE suppliers SET debt = COALESCE(debt, 0) + ? WHERE name = ?"),
               {new_net - old_net, row->supplier_name});
  if (conn.changes() == 0) return refused(CorrectionRefusal::NoSupplier);
  log_activity(user_or_default(request.user_name), QStringLiteral("تعديل"), kSupplierEntity,
               row->supplier_name,
               QStringLiteral("تعديل فاتورة شراء من المورد: ") + row->supplier_name +
                   QStringLiteral(" (الإجمالي الجديد: ") + format_currency(new_total) +
                   QLatin1Char(')'),
               &conn);
  tx.commit();
  return result;
}

CorrectionResult edit_ledger_amount(const ConnectionFactory& connect,
                                    const LedgerAmountEdit& request) {
  const auto amount = finite(parse_amount(request.amount_text));
  if (!amount) return refused(CorrectionRefusal::InvalidAmount);
  auto conn = connect();
  db::WriteTransaction tx(conn);
  const auto row = read_row(conn, request.id);
  if (!row) return refused(CorrectionRefusal::NotFound);
  if (is_purchase_type(row->type)) return refused(CorrectionRefusal::IsPurchase);
  if (row->amount != request.shown_amount) return refused(CorrectionRefusal::ChangedSinceOpened);
  conn.execute(
      QStringLiteral("UPDATE supplier_transactions SET amount = ?, is_synced = 0 WHERE id = ?"),
      {*amount, request.id});
  if (conn.changes() == 0) return refused(CorrectionRefusal::NotFound);
  // A payment lowered the debt by its amount: the correction moves it by the difference.
  conn.execute(QStringLiteral("UPDATE suppliers SET debt = COALESCE(debt, 0) + ? WHERE name = ?"),
               {row->amount - *amount, row->supplier_name});
  if (conn.changes() == 0) return refused(CorrectionRefusal::NoSupplier);
  log_activity(user_or_default(request.user_name), QStringLiteral("تعديل"), kSupplierEntity,
               row->supplier_name,
               QStringLiteral("تعديل مبلغ عملية للمورد: ") + row->supplier_name +
                   QStringLiteral(" (") + format_currency(row->amount) + QStringLiteral(" ← ") +
                   format_currency(*amount) + QLatin1Char(')'),
               &conn);
  tx.commit();
  CorrectionResult result;
  result.supplier_name = row->supplier_name;
  result.new_total = *amount;
  return result;
}

}  // namespace pos::suppliers
