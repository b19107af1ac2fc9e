/*
 * Reads a saved sale into editable lines, and later writes the edited version over it or removes
 * the sale. The loaded copy travels through the editor and comes back in the request, where it is
 * both the base for every difference and the proof that the row has not moved on. Saving checks
 * the request by itself first, then opens a connection, compares the row under the write
 * transaction, moves stock and debt, writes the row and logs. Deleting takes the same path with
 * whole quantities in place of differences. The commit comes last, so every refusal returns before
 * it.
 */
#include "sales/logic/sale_correction.h"

#include <QHash>
#include <algorithm>

#include "catalog/logic/product_lookup.h"
#include "catalog/logic/stock_move.h"
#include "core/activity_log.h"
#include "core/clock.h"
#include "core/customer_names.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/text.h"
#include "core/tombstone.h"
#include "customers/accounts/logic/customer_debt.h"
#include "sales/logic/cart.h"
#include "sales/logic/remote_sales.h"
#include "sales/logic/sale_figures.h"
#include "sales/logic/sold_lines.h"

namespace pos::sales {

namespace {

QString user_or_default(const QString& name) {
  return name.isEmpty() ? QStringLiteral("موظف") : name;
}

// Moves a line's quantity change into stock, in pieces for a carton line.
void move_line(db::Connection& conn, const EditableLine& line, double change, const QString& now,
               QString* resolved_barcode = nullptr) {
  // The product a line moves: its stored barcode, else the one the catalogue gives its name.
  const auto product = catalog::line_product(conn, line.barcode, line.name);
  // With no product found nothing moves, and resolved_barcode stays as the caller set it.
  if (!product) return;
  // Filled before the test for a zero change, because a line whose quantity stayed the same still
  // needs its barcode for the rewritten record.
  if (resolved_barcode) *resolved_barcode = product->barcode;
  if (change == 0) return;
  // A positive change puts goods back and a negative one takes them out. With a factor of 12, a
  // change of 2 returns 24 pieces.
  const double factor = stock_factor(line.name, product->names, product->unit);
  catalog::move_stock(conn, product->barcode, change * factor, product->unit, now);
}

// Compares the row with the loaded copy by its remaining debt and its full items text. It has to
// run inside the write transaction, or another writer could change the row between this check and
// the update.
bool unchanged_since_loaded(db::Connection& conn, const SaleForEdit& loaded) {
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT remaining_debt, items_detail FROM sales_transactions WHERE id = ?"),
      {loaded.id});
  // A row that is gone counts as changed.
  if (!row) return false;
  const QVariant remaining = (*row)[0];
  const bool same_debt =
      remaining.isNull() == loaded.remaining_debt.isNull() &&
      (remaining.isNull() || remaining.toDouble() == loaded.remaining_debt.toDouble());
  return same_debt && row->text(1) == loaded.items_detail;
}

// Gives the number an entry stands for, or nullopt when the text does not parse. An empty entry is
// 0, which the caller refuses as a quantity but accepts as a price.
std::optional<double> entry_number(const QString& text, const QString& shown, double stored) {
  // An entry the user left as it was keeps the stored number exactly.
  if (text == shown) return stored;
  if (text.trimmed().isEmpty()) return 0.0;
  return parse_amount(text);
}

}  // namespace

LoadSaleResult load_sale_for_edit(db::Connection& conn, qint64 sale_id) {
  LoadSaleResult result;
  const auto r = conn.fetch_one(
      QStringLiteral("SELECT id, customer_name, total_amount, paid_amount, payment_method, "
                     "remaining_debt, date, items_detail FROM sales_transactions WHERE id = ?"),
      {sale_id});
  if (!r) return result;
  SaleForEdit sale;
  sale.id = r->integer(0);
  sale.customer_name = r->text(1);
  sale.total = r->real(2);
  sale.paid = r->real(3);
  sale.payment_method = r->text(4);
  sale.remaining_debt = (*r)[5];
  sale.date = r->text(6);
  sale.items_detail = r->text(7);
  // Counts only the lines that are kept, so a skipped record uses up no id. save_sale_correction
  // finds lines by this id.
  int id = 0;
  for (const SoldLine& sold : sold_lines(sale.items_detail)) {
    if (sold.fields < 4) continue;  // the editor never showed such a record
    // One unreadable line ends the whole load: result.sale is set only at the end, so it is still
    // empty here.
    if (!sold.qty || !sold.price) {
      result.unreadable = UnreadableLine{sold.name};
      return result;
    }
    EditableLine line;
    line.id = id++;
    line.name = sold.name;
    line.qty = *sold.qty;
    line.price = *sold.price;
    line.barcode = sold.barcode;
    line.qty_text = sold.qty_text;
    // The price text is made from the number, while the quantity text comes from the record. Both
    // must reach the entries unchanged, as entry_number compares against them.
    line.price_text = format_amount_plain(*sold.price);
    sale.lines.push_back(line);
  }
  QHash<QString, double> returned;
  for (const db::Row& row : conn.execute(QStringLiteral("SELECT product_name, SUM(quantity) FROM "
                                                        "sales_returns WHERE sale_id = ? GROUP BY "
                                                        "product_name"),
                                         {sale_id})) {
    returned.insert(row.text(0), row.real(1));
    // Taken from the returns and not from the lines, so a return under a name that no line carries
    // still stops delete_sale.
    if (row.real(1) > 0) sale.has_returns = true;
  }
  // What came back under a name is shared out over its lines in stored order.
  for (EditableLine& line : sale.lines) {
    // A reference, so what one line takes is gone for the next line of the same name. With 5
    // returned over lines of 3 and 4, the first gets 3 and the second 2. A name without returns is
    // inserted here as 0.
    double& left = returned[line.name];
    line.returned = std::min(left, line.qty);
    left -= line.returned;
  }
  result.sale = std::move(sale);
  return result;
}

CorrectionResult save_sale_correction(const std::function<db::Connection()>& connect,
                                      const SaleCorrectionRequest& request) {
  CorrectionResult result;
  const SaleForEdit& loaded = request.loaded;
  // Holds the new numbers beside a pointer into request.loaded.lines, which stays valid because
  // the request is not changed during the call.
  struct Kept {
    const EditableLine* stored;
    double qty;
    double price;
  };
  std::vector<Kept> kept;
  for (const LineEdit& edit : request.lines) {
    const auto it = std::find_if(loaded.lines.begin(), loaded.lines.end(),
                                 [&](const EditableLine& l) { return l.id == edit.id; });
    // An edit whose id matches no loaded line is ignored.
    if (it == loaded.lines.end()) continue;
    const auto qty = entry_number(edit.qty_text, it->qty_text, it->qty);
    const auto price = entry_number(edit.price_text, it->price_text, it->price);
    if (!qty || !price) return {CorrectionRefusal::InvalidValue, it->name};
    // Written as a negation so that NaN is refused too.
    if (!(*qty > 0)) return {CorrectionRefusal::NonPositiveQty, it->name};
    if (*qty < it->returned) return {CorrectionRefusal::BelowReturned, it->name};
    kept.push_back({&*it, *qty, *price});
  }
  std::vector<const EditableLine*> removed;
  // A loaded line that no edit kept was removed in the editor. It may go only if nothing of it was
  // returned.
  for (const EditableLine& line : loaded.lines) {
    const bool shown = std::any_of(kept.begin(), kept.end(),
                                   [&](const Kept& k) { return k.stored->id == line.id; });
    if (shown) continue;
    if (line.returned > 0) return {CorrectionRefusal::RemovedWithReturns, line.name};
    removed.push_back(&line);
  }
  const QString paid_text = request.paid_text.trimmed();
  // An empty paid text means nothing was paid, so the whole total stays owed.
  const auto paid = paid_text.isEmpty() ? std::optional<double>(0.0) : parse_amount(paid_text);
  if (!paid || *paid < 0) return {CorrectionRefusal::InvalidPaid, {}};
  double total = 0;
  for (const Kept& k : kept) total += k.qty * k.price;
  // An overpayment leaves 0 owed: a total of 100 with 120 paid gives 0, not -20.
  const double remaining = std::max(0.0, total - *paid);
  // A line of a negative price, or quantities and prices each in range, can make a total no
  // sale may hold.
  if (figures_fault({total, *paid, remaining, {}, {}, {}}))
    return {CorrectionRefusal::InvalidFigures, {}};

  auto conn = connect();
  db::WriteTransaction tx(conn);
  if (!unchanged_since_loaded(conn, loaded)) return {CorrectionRefusal::ChangedSinceOpened, {}};
  const QString now = clock::now_stamp();
  QList<QStringList> records;
  for (const Kept& k : kept) {
    QString barcode;
    // Old quantity less new: 5 sold and corrected to 3 gives 2 back, and 3 corrected to 5 takes 2
    // more out.
    move_line(conn, *k.stored, k.stored->qty - k.qty, now, &barcode);
    const double line_total = k.qty * k.price;
    records << QStringList{k.stored->name, number_text(k.qty), number_text(k.price),
                           number_text(line_total), barcode};
  }
  for (const EditableLine* line : removed) move_line(conn, *line, line->qty, now);
  const double old_remaining = loaded.remaining_debt.toDouble();
  // Only the difference reaches the customer: 40 owed before and 25 now gives -15. A null old debt
  // counts as 0.
  const double delta = remaining - old_remaining;
  if (loaded.customer_name != QString::fromUtf8(kWalkInCustomer) && delta != 0)
    customers::add_to_debt(conn, loaded.customer_name, delta);
  // Also shifts customer_debt_after by the new debt less the row's own old one. That equals delta,
  // because the row was found to match the loaded copy.
  if (!write_sale_figures(conn, loaded.id,
                          {total, *paid, remaining, join_line_records(records), {}, {}},
                          FiguresFrom::correction))
    return {CorrectionRefusal::ChangedSinceOpened, {}};
  log_activity(user_or_default(request.user_name), QStringLiteral("تعديل"),
               QStringLiteral("فاتورة بيع"), QString::number(loaded.id),
               QStringLiteral("تعديل فاتورة بيع #") + QString::number(loaded.id) +
                   QStringLiteral(" للعميل: ") + translate_customer_name(loaded.customer_name),
               &conn);
  tx.commit();
  result.new_total = total;
  result.new_remaining = remaining;
  return result;
}

CorrectionResult delete_sale(const std::function<db::Connection()>& connect,
                             const SaleDeletionRequest& request) {
  const SaleForEdit& loaded = request.loaded;
  // Deletion gives back each line's full quantity without subtracting what was returned, so a sale
  // with returns is turned away.
  if (loaded.has_returns) return {CorrectionRefusal::HasReturns, {}};
  auto conn = connect();
  db::WriteTransaction tx(conn);
  if (!unchanged_since_loaded(conn, loaded)) return {CorrectionRefusal::ChangedSinceOpened, {}};
  const QString now = clock::now_stamp();
  for (const EditableLine& line : loaded.lines) move_line(conn, line, line.qty, now);
  const double old_remaining = loaded.remaining_debt.toDouble();
  if (loaded.customer_name != QString::fromUtf8(kWalkInCustomer) && old_remaining != 0)
    customers::add_to_debt(conn, loaded.customer_name, -old_remaining);
  // A sale the cloud may know is marked, so the next pull does not bring it back.
  const auto sync = conn.fetch_one(
      QStringLiteral("SELECT remote_id, is_synced FROM sales_transactions WHERE id = ?"),
      {loaded.id});
  // Read before the DELETE, while the row still exists. A stored remote_id is used first, then the
  // upload id when is_synced is not 0; a row with neither gets no tombstone.
  if (sync) {
    const QString remote_id = sync->text(0);
    if (!remote_id.isEmpty())
      write_tombstone(conn, QStringLiteral("sales_transactions"), remote_id);
    else if (sync->integer(1) != 0)  // synced, or waiting only for the look after a rename
      write_tombstone(conn, QStringLiteral("sales_transactions"), own_upload_id(loaded.id));
  }
  conn.execute(QStringLiteral("DELETE FROM sales_transactions WHERE id = ?"), {loaded.id});
  // Asked directly after the DELETE, before the log call can run another statement on this
  // connection.
  if (conn.changes() == 0) return {CorrectionRefusal::ChangedSinceOpened, {}};
  log_activity(user_or_default(request.user_name), QStringLiteral("حذف"),
               QStringLiteral("فاتورة بيع"), QString::number(loaded.id),
               QStringLiteral("حذف فاتورة بيع #") + QString::number(loaded.id) +
                   QStringLiteral(" للعميل: ") + translate_customer_name(loaded.customer_name),
               &conn);
  tx.commit();
  return {};
}

}  // namespace pos::sales
