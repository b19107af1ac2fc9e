// The customers pull: the service's list applied as one set. Each item is linked to its row here
// by the service's id (by its name only where no id can link it), the renames of the answer are
// taken together, then the details and debts, the new customers, and last the customers gone
// elsewhere. Before an upload only the renames and the customers gone are taken; after it, the
// upload's answer names the service's id of each customer it took.

#include <QHash>
#include <QSet>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cloud/pulls/pulls.h"
#include "core/customer_names.h"
#include "core/translator.h"
#include "customers/accounts/logic/customer_debt.h"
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

// A customers row as the pull reads it.
struct LocalCustomer {
  qint64 id = 0;
  QString name;
  QString remote_id;
  bool edit_waiting = false;     // a change of its own not yet uploaded: it keeps its values
  bool records_waiting = false;  // a sale or payment of it not yet uploaded: it keeps its debt
};

const QString kLocalColumns = QStringLiteral(
    "SELECT c.id, c.name, COALESCE(c.remote_id, ''), c.is_synced, EXISTS (SELECT 1 FROM "
    "sales_transactions s WHERE s.customer_name = c.name AND (s.is_synced = 0 OR s.is_synced IS "
    "NULL)) OR EXISTS (SELECT 1 FROM customer_payments p WHERE p.customer_id = c.id AND "
    "(p.is_synced = 0 OR p.is_synced IS NULL)) FROM customers c");

std::optional<LocalCustomer> local_customer(db::Connection& conn, const QString& where,
                                            const db::Params& params) {
  const auto r = conn.fetch_one(kLocalColumns + QStringLiteral(" WHERE ") + where, params);
  if (!r) return std::nullopt;
  return LocalCustomer{r->integer(0), r->text(1), r->text(2), unsynced(*r, 3), r->integer(4) != 0};
}

// An item of the answer and the row here it stands for.
struct ServiceCustomer {
  const json::Value* item = nullptr;
  QString remote;  // the service's id; empty for an item without one
  QString name;
  std::optional<LocalCustomer> row;
  bool refused = false;   // an odd item: nothing of it is taken
  bool relinked = false;  // its row held an id the service no longer lists
};

// The service's id of a customer item: "remote_id" when set, else "id"; empty when neither.
QString customer_remote_id(const json::Value& item) {
  const json::Value* rid = item.find(QStringLiteral("remote_id"));
  if (!is_blank(rid)) return *id_text(rid);
  return id_text(item.find(QStringLiteral("id"))).value_or(QString());
}

// The items the pull takes, in the answer's order. A record that cannot be read is counted as
// skipped by `w` (left out only, without one); an item without a name is left out; an id
// another item named before is refused, with one console line for the answer.
std::vector<ServiceCustomer> read_items(PullWriter* w, const json::Array& items) {
  std::vector<ServiceCustomer> out;
  QSet<QString> ids;
  int twice = 0;
  for (const json::Value& raw : items) {
    const auto read = [&] {
      const json::Value& item = object_record(raw);
      const json::Value* name_v = item.find(QStringLiteral("name"));
      if (is_blank(name_v)) return;
      if (!name_v->is_string()) throw BadRecord("a customer name that is not a text");
      ServiceCustomer c{&item, customer_remote_id(item), name_v->as_string(), {}, false};
      if (!c.remote.isEmpty() && ids.contains(c.remote)) {
        ++twice;
        return;
      }
      if (!c.remote.isEmpty()) ids.insert(c.remote);
      out.push_back(std::move(c));
    };
    if (w) {
      w->record(read);
      continue;
    }
    try {
      read();
    } catch (const BadRecord&) {
    }
  }
  if (twice > 0)
    std::fprintf(stderr, "Customers pull: %d items name an id an earlier item names; refused\n",
                 twice);
  return out;
}

QSet<QString> ids_of(const std::vector<ServiceCustomer>& items) {
  QSet<QString> ids;
  for (const ServiceCustomer& c : items)
    if (!c.remote.isEmpty()) ids.insert(c.remote);
  return ids;
}

// Each item to its row: the row holding its id; for an item whose id no row holds, the row of
// its name, unless an id of the answer names that row. One row for one item. A row linked by
// name takes the item's id.
void link(db::Connection& conn, std::vector<ServiceCustomer>& items, bool by_name) {
  const QSet<QString> ids = ids_of(items);
  QSet<qint64> linked;
  for (ServiceCustomer& c : items) {
    if (!c.remote.isEmpty())
      c.row = local_customer(conn, QStringLiteral("c.remote_id = ?"), {c.remote});
    if (c.row) linked.insert(c.row->id);
  }
  if (!by_name) return;
  for (ServiceCustomer& c : items) {
    if (c.row) continue;
    auto row = local_customer(conn, QStringLiteral("c.name = ?"), {c.name});
    if (!row || linked.contains(row->id) ||
        (!row->remote_id.isEmpty() && ids.contains(row->remote_id)))
      continue;
    linked.insert(row->id);
    if (!c.remote.isEmpty() && row->remote_id != c.remote) {
      conn.execute(QStringLiteral("UPDATE customers SET remote_id = ? WHERE id = ?"),
                   {c.remote, row->id});
      c.relinked = !row->remote_id.isEmpty();
      row->remote_id = c.remote;
    }
    c.row = std::move(row);
  }
}

// The renames the answer makes, taken together, so that a swap or a chain goes through. A name
// is blocked only by a row that keeps it after the whole answer, or that two items want; a
// rename to or from a reserved name is odd. Such an item is refused whole: it names a customer
// here as another. A row with an edit of its own keeps its name until its upload.
void rename_as_set(PullWriter& w, std::vector<ServiceCustomer>& items) {
  auto& conn = w.conn();
  std::vector<ServiceCustomer*> renames;
  for (ServiceCustomer& c : items) {
    if (!c.row || c.row->edit_waiting || c.name == c.row->name) continue;
    if (is_reserved_customer_name(c.row->name) || is_reserved_customer_name(c.name)) {
      c.refused = true;
      continue;
    }
    renames.push_back(&c);
  }
  for (bool dropped = true; dropped;) {
    dropped = false;
    QSet<qint64> moving;
    QHash<QString, int> wanted;
    for (const ServiceCustomer* c : renames) {
      moving.insert(c->row->id);
      ++wanted[c->name];
    }
    std::erase_if(renames, [&](ServiceCustomer* c) {
      const auto holder =
          conn.fetch_one(QStringLiteral("SELECT id FROM customers WHERE name = ?"), {c->name});
      c->refused = wanted.value(c->name) > 1 || (holder && !moving.contains(holder->integer(0)));
      dropped = dropped || c->refused;
      return c->refused;
    });
  }
  if (renames.empty()) return;
  bool taken = false;
  w.record([&] {
    // Each first under a name of its own that no customer holds, then under the new one.
    const auto move = [&](ServiceCustomer& c, const QString& from, const QString& to) {
      conn.execute(QStringLiteral("UPDATE customers SET name = ? WHERE id = ?"), {to, c.row->id});
      sales::take_service_rename_of_sales(conn, from, to);
    };
    const auto passing = [](const ServiceCustomer& c) {
      return QStringLiteral("\x1f renaming %1").arg(c.row->id);
    };
    for (ServiceCustomer* c : renames) move(*c, c->row->name, passing(*c));
    for (ServiceCustomer* c : renames) move(*c, passing(*c), c->name);
    taken = true;
  });
  for (ServiceCustomer* c : renames) {
    if (taken)
      c->row->name = c->name;
    else
      c->refused = true;
  }
}

// The item's details on its row, save the name, which rename_as_set took.
void take_details(db::Connection& conn, const ServiceCustomer& c) {
  const QString table = QStringLiteral("customers");
  write_details(conn, table, c.row->id,
                details_taken(conn, table, c.row->id, kCustomerDetails, *c.item));
}

// The service's count plus the opening debt entered here, which no sale or payment at the
// service holds; true when the debt changed.
bool take_debt(db::Connection& conn, const ServiceCustomer& c) {
  const json::Value* debt = c.item->find(QStringLiteral("debt"));
  if (!debt || debt->is_null()) return false;
  const std::optional<double> server_debt = number_of(debt);
  if (!server_debt) throw BadRecord("a debt that is not a number");
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT debt, COALESCE(opening_debt, 0) FROM customers WHERE id = ?"),
      {c.row->id});
  if (!row) return false;
  const double opening = row->real(1);
  const double want = *server_debt + opening;
  if (std::abs(row->real(0) - want) <= 0.001) return false;
  customers::set_debt(conn, c.row->id, opening == 0 ? param(debt).toDouble() : want);
  return true;
}

// A customer made elsewhere; none under a name a row here holds or a record here waits for,
// nor one whose deletion here waits to go.
bool insert_new(db::Connection& conn, const ServiceCustomer& c) {
  if (is_reserved_customer_name(c.name) ||
      conn.fetch_one(QStringLiteral("SELECT 1 FROM customers WHERE name = ?"), {c.name}) ||
      conn.fetch_one(QStringLiteral("SELECT 1 FROM sales_transactions WHERE customer_name = ? AND "
                                    "(is_synced = 0 OR is_synced IS NULL) LIMIT 1"),
                     {c.name}))
    return false;
  const QString table = QStringLiteral("customers");
  if ((!c.remote.isEmpty() && deletion_pending(conn, table, c.remote)) ||
      deletion_pending(conn, table, c.name))
    return false;
  const json::Value& item = *c.item;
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
      {c.name, v("phone", QString("")), v("email", QString("")), debt_value,
       v("credit_limit", 1000), v("notes", QString("")), v("allow_credit", 0),
       v("debt_status", QStringLiteral("دين حي")), v("default_price_type", QStringLiteral("تجزئة")),
       v("commercial_register_no", QString("")), v("tax_id_no", QString("")),
       v("statistical_id_no", QString("")), v("address", QString("")),
       c.remote.isEmpty() ? QVariant() : QVariant(c.remote),
       param(item.find(QStringLiteral("last_updated"))), opening});
  return true;
}

// One line for each customer deleted elsewhere and back for a sale or payment this shop recorded.
void tell_brought_back(LogLines& out, const QStringList& names) {
  for (const QString& name : names) out << log_text("log_customer_back_for_records", {name});
}

// An item that another computer's upload brought back, now taken here under a new id.
bool brought_back_here(const ServiceCustomer& c) {
  const json::Value* back = c.item->find(QStringLiteral("brought_back"));
  return back && !is_blank(back);
}

// A customer deleted here and brought back elsewhere takes back this computer's own payments of
// hers, which the deletion left without a customer: the service counts them in her debt.
void take_back_own_payments(db::Connection& conn, const ServiceCustomer& c) {
  const std::vector<qint64> own = pushed_rows(
      conn, QStringLiteral("customer_payments"), {{QStringLiteral("customer_name"), c.name}},
      QStringLiteral("t.customer_id NOT IN (SELECT id FROM customers)"), {});
  for (const qint64 id : own)
    conn.execute(QStringLiteral("UPDATE customer_payments SET customer_id = ? WHERE id = ?"),
                 {c.row->id, id});
}

struct GoneCounts {
  int removed = 0;
  QStringList brought_back;
};

// The rows linked by an id the answer no longer names: deleted elsewhere. A row with a sale or
// payment made here that has not gone up goes up again, marked as brought back, so that the
// service counts every record of hers, those from before the deletion too, as for a customer
// never deleted; the others go, only when the answer names any customer at all (an empty list
// may be a fault; going up again loses nothing). Never a reserved one.
GoneCounts remove_the_gone(PullWriter& w, const std::vector<ServiceCustomer>& items, bool remove) {
  GoneCounts out;
  remove = remove && !items.empty();
  auto& conn = w.conn();
  const QSet<QString> ids = ids_of(items);
  QSet<qint64> linked;
  QSet<QString> names_without_id;
  for (const ServiceCustomer& c : items) {
    if (c.row) linked.insert(c.row->id);
    if (c.remote.isEmpty()) names_without_id.insert(c.name);
  }
  std::vector<LocalCustomer> gone;
  for (const db::Row& r : conn.execute(
           kLocalColumns + QStringLiteral(" WHERE c.is_synced = 1 AND c.remote_id <> ''"))) {
    const LocalCustomer row{r.integer(0), r.text(1), r.text(2), false, r.integer(4) != 0};
    if (!linked.contains(row.id) && !ids.contains(row.remote_id) &&
        !names_without_id.contains(row.name) && !is_reserved_customer_name(row.name))
      gone.push_back(row);
  }
  for (const LocalCustomer& row : gone) {
    w.record([&] {
      if (row.records_waiting) {
        conn.execute(QStringLiteral("UPDATE customers SET remote_id = NULL, is_synced = 0, "
                                    "brought_back = 1 WHERE id = ? AND is_synced = 1"),
                     {row.id});
        if (conn.changes() > 0) out.brought_back << row.name;
      } else if (remove) {
        conn.execute(QStringLiteral("DELETE FROM customers WHERE id = ? AND is_synced = 1"),
                     {row.id});
        if (conn.changes() > 0) ++out.removed;
      }
    });
  }
  return out;
}

}  // namespace

LogLines apply_customer_debts(PullWriter& w, const json::Value& answer) {
  auto& conn = w.conn();
  std::vector<ServiceCustomer> items =
      read_items(&w, list_member(answer, QStringLiteral("customers"), true));
  link(conn, items, true);
  rename_as_set(w, items);
  int updated = 0, inserted = 0;
  QStringList back;
  for (ServiceCustomer& c : items) {
    if (c.refused) continue;
    if (c.relinked && brought_back_here(c)) back << c.name;
    w.record([&] {
      if (!c.row) {
        if (insert_new(conn, c)) {
          c.row = local_customer(conn, QStringLiteral("c.id = ?"), {conn.last_insert_rowid()});
          ++inserted;
          if (brought_back_here(c)) {
            take_back_own_payments(conn, c);
            back << c.name;
          }
        }
        return;
      }
      if (c.row->edit_waiting) return;
      take_details(conn, c);
      if (!c.row->records_waiting && take_debt(conn, c)) ++updated;
    });
  }
  const GoneCounts gone = remove_the_gone(w, items, true);
  LogLines out;
  if (updated > 0) out << count_line("log_customer_debts_reconciled", updated);
  if (inserted > 0) out << count_line("log_customers_pulled_new", inserted);
  if (gone.removed > 0) out << count_line("log_customers_removed_synced", gone.removed);
  tell_brought_back(out, back + gone.brought_back);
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
  // A record the full pull cannot take either is counted there, not here.
  std::vector<ServiceCustomer> items =
      read_items(nullptr, list_member(answer, QStringLiteral("customers"), true));
  link(w.conn(), items, false);
  rename_as_set(w, items);
  for (const ServiceCustomer& c : items) {
    if (c.refused || !c.row || c.row->edit_waiting) continue;
    w.record([&] { take_details(w.conn(), c); });
  }
  LogLines out;
  tell_brought_back(out, remove_the_gone(w, items, false).brought_back);
  return out;
}

void take_uploaded_customer_ids(db::Connection& conn, const QByteArray& answer,
                                const SyncPayload& payload) {
  std::optional<json::Value> body = read_answer(answer);
  if (!body || !body->is_object()) return;
  const json::Value* list = body->find(QStringLiteral("customers"));
  if (!list || !list->is_array()) return;
  QSet<qint64> sent;
  for (const SentRows& rows : payload.sent)
    if (QLatin1String(rows.table) == QLatin1String("customers"))
      for (const qint64 id : rows.rowids) sent.insert(id);
  db::WriteTransaction txn(conn);
  QSet<qint64> taken;
  for (const json::Value& entry : list->as_array()) {
    if (!entry.is_object()) continue;
    std::optional<QString> local, remote;
    try {
      local = id_text(entry.find(QStringLiteral("id")));
      remote = id_text(entry.find(QStringLiteral("remote_id")));
    } catch (const BadRecord&) {
      continue;
    }
    bool whole = false;
    const qint64 id = local ? local->toLongLong(&whole) : 0;
    // Only an item this upload carried, once.
    if (!whole || !remote || remote->isEmpty() || !sent.contains(id) || taken.contains(id))
      continue;
    taken.insert(id);
    const auto row = local_customer(conn, QStringLiteral("c.id = ?"), {id});
    if (!row || row->remote_id == *remote) continue;
    const auto holder =
        local_customer(conn, QStringLiteral("c.remote_id = ? AND c.id <> ?"), {*remote, id});
    if (!holder) {
      // Counted whole there by this upload: she is no longer one to bring back.
      conn.execute(
          QStringLiteral("UPDATE customers SET remote_id = ?, brought_back = 0 WHERE id = ?"),
          {*remote, id});
      continue;
    }
    // The service took this row as the customer another row here stands for: one row, under
    // the name the service now holds, the one the later of the two items carried.
    if (is_reserved_customer_name(row->name) || is_reserved_customer_name(holder->name)) {
      std::fprintf(stderr, "Bulk upload: a built-in customer taken as another; not merged\n");
      continue;
    }
    const QString name = sent.contains(holder->id) && holder->id > id ? holder->name : row->name;
    if (!customers::merge_customer_into(conn, id, holder->id)) continue;
    if (holder->name != name) {
      conn.execute(QStringLiteral("UPDATE customers SET name = ? WHERE id = ?"),
                   {name, holder->id});
      sales::take_service_rename_of_sales(conn, holder->name, name);
    }
    if (row->name != name) sales::take_service_rename_of_sales(conn, row->name, name);
  }
  txn.commit();
}

}  // namespace pos::cloud::pulls
