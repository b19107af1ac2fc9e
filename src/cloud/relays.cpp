/*
 * Reads waiting rows from the local database, turns each into a request through RequestContext,
 * and changes a row only after its answer is accepted. An accepted deletion removes its row, while
 * an accepted purchase edit keeps the row and sets is_synced. Both paths need a store id and a
 * key, check the stop signal before each row, and leave a failed row for a later call. Errors go
 * to stderr, not to the sync log.
 */
#include "cloud/relays.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "cloud/device_identity.h"
#include "core/db.h"
#include "core/json.h"

namespace pos::cloud {

namespace {

struct Waiting {
  qint64 id = 0;
  QString table;
  QString remote_id;
};

// The request for one deletion; json_headers picks both the header set and the time-out in
// relay_deletions.
struct Relay {
  QString method;
  QString path;
  bool json_headers = true;
};

Relay deletion_request(const RequestContext& context, const Waiting& w) {
  const QString store = context.store_path();
  if (w.table == QLatin1String("purchase_receipts"))
    return {QStringLiteral("DELETE"),
            store + QStringLiteral("/purchase-receipt/") + path_segment(w.remote_id)};
  if (w.table == QLatin1String("wage_employees"))
    return {QStringLiteral("DELETE"),
            store + QStringLiteral("/wage-employees/") + path_segment(w.remote_id), false};
  // Reached by whatever table the two tests above did not match, so the SELECT in relay_deletions
  // must list no table that needs another request. Remote id 12 gives
  // /supplier-transactions/12/delete-purchase after the store path.
  return {QStringLiteral("POST"), store + QStringLiteral("/supplier-transactions/") +
                                      path_segment(w.remote_id) +
                                      QStringLiteral("/delete-purchase")};
}

// The store id is tested first, so without one the key is not read, which could wait.
bool identity_set(const RequestContext& context) {
  return context.has_store_id() && context.has_api_key();
}

}  // namespace

int relay_deletions(const RequestContext& context) {
  if (!identity_set(context)) return 0;
  int accepted = 0;
  try {
    std::vector<Waiting> waiting;
    QString device;
    {
      auto conn = connect_db();
      device = device_id(conn);
      for (const db::Row& r :
           conn.execute(QStringLiteral("SELECT id, table_name, remote_id FROM deleted_records "
                                       "WHERE table_name IN ('purchase_receipts', "
                                       "'supplier_transactions', 'wage_employees') ORDER BY id"))) {
        // An empty id would leave the path without the part that names the record; such a row
        // stays in the table unsent.
        if (!r.text(2).isEmpty()) waiting.push_back({r.integer(0), r.text(1), r.text(2)});
      }
    }
    for (const Waiting& w : waiting) {
      if (context.stopped()) break;
      const Relay relay = deletion_request(context, w);
      net::RequestOptions options;
      options.headers = with_device(
          relay.json_headers ? context.store_json_headers() : context.store_headers(), device);
      options.timeout = relay.json_headers ? 30 : 20;
      std::optional<net::Response> answer;
      try {
        answer = context.make_request(relay.method, relay.path, options);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "Error sending a deletion: %s\n", e.what());
        continue;
      }
      const int status = answer ? answer->status : 0;
      // No answer counts as status 0 and keeps the row; 204 and 404 go on to the removal, 500 does
      // not.
      if (!((status >= 200 && status < 300) || status == 404)) continue;
      auto conn = connect_db();
      // Committed one row at a time, so a later failure cannot bring back rows already accepted.
      // If this write fails, the next call sends the deletion again, and a 404 then clears it too.
      conn.execute(QStringLiteral("DELETE FROM deleted_records WHERE id = ?"), {w.id});
      conn.commit();
      ++accepted;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error sending deletions: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Error sending deletions\n");
  }
  return accepted;
}

namespace {

// A phone purchase as its edit request carries it: the name, quantity, unit cost and total of
// each stored line.
std::optional<json::Value> edit_body(const db::Row& r, const PaidOfNote& paid_of) {
  // id, remote_id, note, items_json, created_by_name
  const auto lines = json::parse(r.text(3));
  if (!lines || !lines->is_array()) return std::nullopt;
  json::Array items;
  for (const json::Value& line : lines->as_array()) {
    // One line that is not an object voids the whole body, since the rest alone would be an
    // incomplete purchase.
    if (!line.is_object()) return std::nullopt;
    // A number missing from the line goes out as 0: a line with only a name and qty 2 is sent with
    // cost 0 and total 0.
    const auto member = [&line](const char* key) -> json::Value {
      const json::Value* v = line.find(QString::fromUtf8(key));
      return v ? *v : json::Value(0);
    };
    const json::Value* name = line.find(QStringLiteral("name"));
    items.push_back(json::Value::object({{"name", name ? *name : json::Value("")},
                                         {"qty", member("qty")},
                                         {"cost", member("cost")},
                                         {"total", member("total")}}));
  }
  // An empty paid_of gives no amount either, and without an amount the edit is not sent.
  const std::optional<double> paid = paid_of ? paid_of(r.text(2)) : std::nullopt;
  if (!paid) return std::nullopt;
  const QString author = r.text(4);
  return json::Value::object(
      {{"items", json::Value(std::move(items))},
       {"paid_amount", *paid},
       {"created_by_name", author.isEmpty() ? QStringLiteral("موظف") : author}});
}

// Ends inside its WHERE clause so that callers can append further AND conditions. A receipt rules
// the entry out by its id or, when receipt_id is null, by the same supplier name and date.
const QString kEditedPurchases = QStringLiteral(
    "SELECT t.id, t.remote_id, t.note, t.items_json, t.created_by_name FROM "
    "supplier_transactions t WHERE t.type IN ('purchase', 'شراء مشتريات') AND t.remote_id IS NOT "
    "NULL AND t.remote_id <> '' AND NOT EXISTS (SELECT 1 FROM purchase_receipts p WHERE p.id = "
    "t.receipt_id OR (t.receipt_id IS NULL AND p.supplier_name = t.supplier_name AND p.date = "
    "t.date))");

}  // namespace

int relay_purchase_edits(const RequestContext& context, const PaidOfNote& paid_of) {
  if (!identity_set(context)) return 0;
  int marked = 0;
  try {
    auto conn = connect_db();
    const QString device = device_id(conn);
    const auto rows = conn.execute(kEditedPurchases +
                                   QStringLiteral(" AND (t.is_synced = 0 OR t.is_synced IS NULL) "
                                                  "ORDER BY t.id"));
    for (const db::Row& r : rows) {
      if (context.stopped()) break;
      try {
        const auto body = edit_body(r, paid_of);
        if (!body) continue;  // unreadable: stays pending, never sent half
        net::RequestOptions options;
        options.headers = with_device(context.store_json_headers(), device);
        options.json = body;
        options.timeout = 30;
        const auto answer =
            context.make_request(QStringLiteral("POST"),
                                 context.store_path() + QStringLiteral("/supplier-transactions/") +
                                     path_segment(r.text(1)) + QStringLiteral("/edit-purchase"),
                                 options);
        // Stricter than for deletions: a 404 or a 204 leaves the row pending.
        if (!answer || answer->status != 200) continue;
        // Marked only while the row still holds what was sent.
        db::WriteTransaction txn(conn);
        // The same query without the is_synced test: a row deleted meanwhile, or one that now has
        // a receipt, is not found and so not marked.
        const auto now = conn.fetch_one(kEditedPurchases + QStringLiteral(" AND t.id = ?"), {r[0]});
        // If 50 was sent as paid and the note says 80 by now, the rebuilt body differs, the row
        // stays pending and the next call sends 80.
        const bool same = now && now->text(1) == r.text(1) && edit_body(*now, paid_of) == body;
        if (same) {
          conn.execute(
              QStringLiteral("UPDATE supplier_transactions SET is_synced = 1 WHERE id = ?"),
              {r[0]});
          ++marked;
        }
        txn.commit();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "Error sending a purchase edit: %s\n", e.what());
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error sending purchase edits: %s\n", e.what());
  }
  return marked;
}

}  // namespace pos::cloud
