// The customers pull: the service's customers linked by their ids, their names and details, and
// their debts; and the names alone, taken before an upload.

#include <QSet>
#include <cmath>

#include "cloud/pulls/pulls.h"
#include "core/customer_names.h"
#include "core/translator.h"
#include "sales/logic/sale_store.h"

namespace pos::cloud::pulls {

namespace {

// A customer item's details and the columns that hold them here.
constexpr DetailColumn kCustomerDetails[] = {
    {"phone", "phone"},
    {"email", "email"},
    {"notes", "notes"},
    {"address", "address"},
    {"commercial_register_no", "commercial_register_no"},
    {"tax_id_no", "tax_id_no"},
    {"statistical_id_no", "statistical_id_no"},
    {"credit_limit", "credit_limit"},
    {"allow_credit", "allow_credit"},
    {"debt_status", "debt_status"},
    {"default_price_type", "price_type"},
    {"loyalty_points", "loyalty_points"},
    {"opening_debt", "opening_debt"},
    {"last_updated", "last_updated"},
};

// The service's id of a customer item: "remote_id" when set, else "id"; empty when neither.
QString customer_remote_id(const json::Value& item) {
  const json::Value* rid = item.find(QStringLiteral("remote_id"));
  if (!is_blank(rid)) return *id_text(rid);
  return id_text(item.find(QStringLiteral("id"))).value_or(QString());
}

// Takes the details the item carries for row `id`; a new name also goes onto the names of the
// customer's sales here, and the sales of this computer go up again under it. A name another row
// holds stays as it is.
void take_customer_details(db::Connection& conn, qint64 id, const QString& local_name,
                           const QString& name, const json::Value& item) {
  const QString table = QStringLiteral("customers");
  DetailWrites writes = details_taken(conn, table, id, kCustomerDetails, item);
  const bool renamed =
      name != local_name && !is_built_in_customer(local_name) &&
      !conn.fetch_one(QStringLiteral("SELECT 1 FROM customers WHERE name = ?"), {name});
  if (renamed) {
    writes.sets << QStringLiteral("name = ?");
    writes.params << name;
  }
  write_details(conn, table, id, std::move(writes));
  if (renamed) sales::take_service_rename_of_sales(conn, local_name, name);
}

}  // namespace

LogLines apply_customer_debts(PullWriter& w, const json::Value& answer) {
  const json::Array& items = list_member(answer, QStringLiteral("customers"), true);
  auto& conn = w.conn();
  QSet<QString> pending, server_names;
  for (const db::Row& r : conn.execute(QStringLiteral(
           "SELECT DISTINCT customer_name FROM sales_transactions WHERE customer_name IS NOT NULL "
           "AND (is_synced = 0 OR is_synced IS NULL)")))
    pending.insert(r.text(0));
  for (const db::Row& r : conn.execute(QStringLiteral(
           "SELECT DISTINCT c.name FROM customer_payments cp JOIN customers c ON c.id = "
           "cp.customer_id WHERE cp.is_synced = 0 OR cp.is_synced IS NULL")))
    pending.insert(r.text(0));
  // The ids the answer names, and the names of its items that carry none: a row is linked by
  // its id first, by its name only where no id of the answer can take it.
  QSet<QString> server_ids, names_without_id;
  for (const json::Value& raw : items) {
    if (!raw.is_object()) continue;
    const json::Value* name_v = raw.find(QStringLiteral("name"));
    if (is_blank(name_v) || !name_v->is_string()) continue;
    try {
      const QString remote = customer_remote_id(raw);
      if (remote.isEmpty())
        names_without_id.insert(name_v->as_string());
      else
        server_ids.insert(remote);
    } catch (const BadRecord&) {
      // Skipped and counted with its record below.
    }
  }
  QSet<qint64> linked;
  const QString columns =
      QStringLiteral("SELECT id, debt, is_synced, remote_id, name FROM customers");
  int updated = 0, inserted = 0, deleted = 0;
  // The items whose id a row here holds go first: their renames free the names the others may
  // come under.
  std::vector<bool> done(items.size(), false);
  auto apply_item = [&](size_t i, bool by_id_only) {
    // An item that fails in the first pass is counted once, not again in the second.
    done[i] = true;
    w.record([&] {
      const json::Value& item = object_record(items[i]);
      if (by_id_only) {
        const QString remote = customer_remote_id(item);
        if (remote.isEmpty() ||
            !conn.fetch_one(QStringLiteral("SELECT 1 FROM customers WHERE remote_id = ?"),
                            {remote})) {
          done[i] = false;
          return;
        }
      }
      const json::Value* name_v = item.find(QStringLiteral("name"));
      if (is_blank(name_v)) return;
      if (!name_v->is_string()) throw BadRecord("a customer name that is not a text");
      const QString name = name_v->as_string();
      server_names.insert(name);
      const QString remote = customer_remote_id(item);
      std::optional<db::Row> local;
      if (!remote.isEmpty())
        local = conn.fetch_one(columns + QStringLiteral(" WHERE remote_id = ?"), {remote});
      if (!local) {
        local = conn.fetch_one(columns + QStringLiteral(" WHERE name = ?"), {name});
        if (local && !local->text(3).isEmpty() && server_ids.contains(local->text(3)))
          local.reset();  // another record of the answer is that row's
      }
      if (local && linked.contains(local->integer(0))) local.reset();
      if (!local) {
        if (pending.contains(name)) return;
        if (deletion_pending(conn, QStringLiteral("customers"), remote.isEmpty() ? name : remote) ||
            deletion_pending(conn, QStringLiteral("customers"), name))
          return;
        auto v = [&](const char* key, const QVariant& fallback) {
          return param_or(item, QString::fromLatin1(key), fallback);
        };
        const QVariant opening = v("opening_debt", 0);
        const QVariant debt_value = debt_with_opening(item, opening);
        conn.execute(
            QStringLiteral("INSERT INTO customers (name, phone, email, debt, credit_limit, notes, "
                           "allow_credit, debt_status, price_type, commercial_register_no, "
                           "tax_id_no, statistical_id_no, address, remote_id, last_updated, "
                           "opening_debt, is_synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, 1)"),
            {name, v("phone", QString("")), v("email", QString("")), debt_value,
             v("credit_limit", 1000), v("notes", QString("")), v("allow_credit", 0),
             v("debt_status", QStringLiteral("دين حي")),
             v("default_price_type", QStringLiteral("تجزئة")),
             v("commercial_register_no", QString("")), v("tax_id_no", QString("")),
             v("statistical_id_no", QString("")), v("address", QString("")), remote,
             param(item.find(QStringLiteral("last_updated"))), opening});
        linked.insert(conn.last_insert_rowid());
        ++inserted;
        return;
      }
      const qint64 id = local->integer(0);
      linked.insert(id);
      if (!remote.isEmpty() && local->text(3) != remote)
        conn.execute(QStringLiteral("UPDATE customers SET remote_id = ? WHERE id = ?"),
                     {remote, id});
      // A customer with a change here not yet sent keeps its values until its upload; a sale
      // or payment of it waiting here is no change of the customer, and holds back its debt only.
      const QString local_name = local->text(4);
      if (unsynced(*local, 2)) return;
      take_customer_details(conn, id, local_name, name, item);
      if (pending.contains(local_name)) return;
      const json::Value* debt = item.find(QStringLiteral("debt"));
      if (!debt || debt->is_null()) return;
      const std::optional<double> server_debt = number_of(debt);
      if (!server_debt) throw BadRecord("a debt that is not a number");
      // The opening debt entered here has no sale or payment behind it at the service.
      const double opening =
          conn.scalar(
                  QStringLiteral("SELECT COALESCE(opening_debt, 0) FROM customers WHERE id = ?"),
                  {id})
              .toDouble();
      const double want = *server_debt + opening;
      if (std::abs(local->real(1, 0) - want) > 0.001) {
        conn.execute(QStringLiteral("UPDATE customers SET debt = ? WHERE id = ?"),
                     {opening == 0 ? param(debt) : QVariant(want), id});
        ++updated;
      }
    });
  };
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].is_object()) apply_item(i, true);
  for (size_t i = 0; i < items.size(); ++i)
    if (!done[i]) apply_item(i, false);
  if (!server_names.isEmpty()) {
    // Gone elsewhere: only a row whose id the answer no longer names.
    for (const db::Row& r : conn.execute(QStringLiteral(
             "SELECT id, name, remote_id FROM customers WHERE is_synced = 1 AND remote_id IS NOT "
             "NULL AND remote_id <> ''"))) {
      const QString name = r.text(1);
      if (linked.contains(r.integer(0)) || server_ids.contains(r.text(2)) ||
          names_without_id.contains(name) || pending.contains(name) || is_built_in_customer(name))
        continue;
      w.record([&] {
        conn.execute(QStringLiteral("DELETE FROM customers WHERE id = ? AND is_synced = 1"),
                     {r.integer(0)});
        if (conn.changes() > 0) ++deleted;
      });
    }
  }
  LogLines out;
  if (updated > 0) out << count_line("log_customer_debts_reconciled", updated);
  if (inserted > 0) out << count_line("log_customers_pulled_new", inserted);
  if (deleted > 0) out << count_line("log_customers_removed_synced", deleted);
  return out;
}

bool customer_records_pending(db::Connection& conn) {
  // From the waiting rows, which are few, to their customers.
  return conn
      .scalar(QStringLiteral(
          "SELECT EXISTS (SELECT 1 FROM sales_transactions s JOIN customers c ON c.name = "
          "s.customer_name WHERE (s.is_synced = 0 OR s.is_synced IS NULL) AND c.remote_id <> '') "
          "OR EXISTS (SELECT 1 FROM customer_payments p JOIN customers c ON c.id = p.customer_id "
          "WHERE (p.is_synced = 0 OR p.is_synced IS NULL) AND c.remote_id <> '')"))
      .toBool();
}

LogLines apply_customer_renames(PullWriter& w, const json::Value& answer) {
  const json::Array& items = list_member(answer, QStringLiteral("customers"), true);
  auto& conn = w.conn();
  for (const json::Value& raw : items) {
    w.record([&] {
      // A record the full pull cannot take either is counted there, not here.
      try {
        if (!raw.is_object()) return;
        const json::Value* name = raw.find(QStringLiteral("name"));
        const QString remote = customer_remote_id(raw);
        if (is_blank(name) || !name->is_string() || remote.isEmpty()) return;
        const auto local = conn.fetch_one(
            QStringLiteral("SELECT id, name, is_synced FROM customers WHERE remote_id = ?"),
            {remote});
        if (!local || unsynced(*local, 2)) return;
        take_customer_details(conn, local->integer(0), local->text(1), name->as_string(), raw);
      } catch (const BadRecord&) {
      }
    });
  }
  return {};
}

QString customer_sends_waiting(db::Connection& conn) {
  return conn
      .scalar(QStringLiteral(
          "SELECT COALESCE((SELECT group_concat(id) FROM customer_payments WHERE is_synced = 0 OR "
          "is_synced IS NULL), '') || '/' || COALESCE((SELECT group_concat(id) FROM "
          "deleted_records), '')"))
      .toString();
}

}  // namespace pos::cloud::pulls
