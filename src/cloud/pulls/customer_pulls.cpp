// The customers pull: the service's list applied as one set. Each item is linked to its row here
// by the service's id (by its name only where no id can link it), the renames of the answer are
// taken together, then the details and debts, the new customers, and last the customers gone
// elsewhere. An item refused (an id named twice or none the service gives, a rename it cannot
// take, a record it cannot read) leaves every row it names as it was, and its list removes no
// one; the shop reads why in the sync log. Before an upload only the renames and the customers
// gone are taken; after it, the upload's answer names the service's id of each customer it took.

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

#include "cloud/deletion_wait.h"
#include "cloud/pulls/customers_to_rename.h"
#include "cloud/pulls/pulls.h"
#include "core/customer_names.h"
#include "core/display_translation.h"
#include "core/format.h"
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
    {"credit_limit", "credit_limit", Figure::price},
    {"allow_credit", "allow_credit"},
    {"debt_status", "debt_status"},
    {"default_price_type", "price_type"},
    {"loyalty_points", "loyalty_points", Figure::quantity},
    {"opening_debt", "opening_debt", Figure::amount},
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

// Why an item is refused. Nothing of it is taken, and every row it names, by its id or by its
// name, stays as it was in this cycle.
enum class Refusal {
  None,
  Unread,       // a record that cannot be read or applied: counted as skipped
  IdTwice,      // its id another item names too
  OddId,        // an id that is none the service gives
  BuiltIn,      // a rename to or from a built-in or walk-in name
  ShownName,    // a rename onto a name a built-in or walk-in customer shows
  NameBlocked,  // a rename onto a name a row here keeps
  NameTwice,    // a rename onto a name another item takes too
};

// An item of the answer and the row here it stands for.
struct ServiceCustomer {
  const json::Value* item = nullptr;
  QString remote;  // the service's id; empty for an item without one
  QString name;
  std::optional<LocalCustomer> row;
  bool links_by_name = false;  // its row takes its id with its details
  bool relinked = false;       // its row held an id the service no longer lists
  Refusal refusal = Refusal::None;
  std::optional<QString> first_name;  // the name on the first item of an id named twice
  // A row here under the name it takes that the service holds as its customer already: made
  // one with its row.
  std::optional<LocalCustomer> heals;
  // A rename onto the name of a customer deleted elsewhere, which goes first: nothing of it is
  // taken before the next pull.
  bool waits = false;
  bool refused() const { return refusal != Refusal::None; }
};

// The answer's items and what the pull learnt of them.
struct ServiceList {
  std::vector<ServiceCustomer> items;
  // A record unread or an item refused: a list odd in one place is no proof that anyone was
  // deleted, so no customer is taken as gone.
  bool odd = false;
  QSet<qint64> frozen;  // the rows a refused item names, left as they were
  // Whether nothing of the item is taken in this cycle: its row is held, or it waits.
  bool holds(const ServiceCustomer& c) const {
    return c.waits || (c.row && frozen.contains(c.row->id));
  }
};

// The service's id of a customer item: "remote_id" when set, else "id"; empty when neither.
QString customer_remote_id(const json::Value& item) {
  const json::Value* rid = item.find(QStringLiteral("remote_id"));
  return service_id(is_blank(rid) ? item.find(QStringLiteral("id")) : rid).value_or(QString());
}

// A stored name as a line names it: a built-in customer's in the language the line is read in.
LogArg shown(const QString& name) {
  const std::optional<QString> key = seeded_customer_key(name);
  return key ? LogArg(log_text(*key)) : LogArg(name);
}

// The item's debt, or a figure among its details (its opening debt among them), that
// service_figure refuses; none when all are sound.
const json::Value* odd_figure_of(const json::Value& item) {
  const json::Value* debt = item.find(QStringLiteral("debt"));
  try {
    if (!is_blank(debt)) service_amount(debt);
  } catch (const BadRecord&) {
    return debt;
  }
  for (const DetailColumn& d : kCustomerDetails) {
    if (!d.figure) continue;
    const json::Value* v = item.find(QString::fromLatin1(d.key));
    try {
      if (!is_blank(v)) service_figure(v, *d.figure);
    } catch (const BadRecord&) {
      return v;
    }
  }
  return nullptr;
}

// The items in the answer's order, refused ones among them. A record that cannot be read is
// counted as skipped by `w` (left out only, without one); an item without a name or an id names
// nothing and is left out, one without a name but with an id is unread. Every item of an id
// named twice is refused.
ServiceList read_items(PullWriter* w, const json::Array& items) {
  ServiceList out;
  QHash<QString, size_t> first_of;
  for (const json::Value& raw : items) {
    const auto read = [&] {
      const json::Value& item = object_record(raw);
      const json::Value* name_v = item.find(QStringLiteral("name"));
      if (!is_blank(name_v) && !name_v->is_string())
        throw BadRecord("a customer name that is not a text");
      ServiceCustomer c;
      c.item = &item;
      c.name = is_blank(name_v) ? QString() : name_v->as_string();
      try {
        c.remote = customer_remote_id(item);
      } catch (const OddId&) {
        c.refusal = Refusal::OddId;
      }
      if (c.name.isEmpty() && !c.refused() && c.remote.isEmpty()) return;
      if (!c.remote.isEmpty()) {
        if (const auto first = first_of.constFind(c.remote); first != first_of.cend()) {
          ServiceCustomer& earlier = out.items[*first];
          if (!earlier.refused()) earlier.refusal = Refusal::IdTwice;
          c.refusal = Refusal::IdTwice;
          c.first_name = earlier.name;
        } else {
          first_of.insert(c.remote, out.items.size());
        }
      }
      const bool nameless = c.name.isEmpty();
      // A figure no amount here may hold refuses the whole item, its rename with it.
      const json::Value* odd_figure = c.refused() ? nullptr : odd_figure_of(item);
      if (nameless || odd_figure) c.refusal = Refusal::Unread;
      const QString name = c.name;
      out.items.push_back(std::move(c));
      if (nameless) throw BadRecord("a customer without a name");
      if (odd_figure) refuse_record(RecordKind::customer, name, odd_figure);
    };
    bool applied = false;
    if (w) {
      applied = w->record(read);
    } else {
      try {
        read();
        applied = true;
      } catch (const BadRecord&) {
      }
    }
    out.odd = out.odd || !applied;
  }
  return out;
}

QSet<QString> ids_of(const std::vector<ServiceCustomer>& items) {
  QSet<QString> ids;
  for (const ServiceCustomer& c : items)
    if (!c.remote.isEmpty()) ids.insert(c.remote);
  return ids;
}

QSet<qint64> linked_rows(const std::vector<ServiceCustomer>& items) {
  QSet<qint64> linked;
  for (const ServiceCustomer& c : items)
    if (c.row) linked.insert(c.row->id);
  return linked;
}

// Who the answer names: by the service's ids, by the rows linked, by the names of the items
// without an id.
struct Named {
  explicit Named(const std::vector<ServiceCustomer>& items)
      : ids(ids_of(items)), linked(linked_rows(items)) {
    for (const ServiceCustomer& c : items)
      if (c.remote.isEmpty()) names_without_id.insert(c.name);
  }
  // A row linked by an id the answer no longer names: deleted elsewhere. Never a reserved one.
  bool gone(const LocalCustomer& row) const {
    return !row.remote_id.isEmpty() && !linked.contains(row.id) && !ids.contains(row.remote_id) &&
           !names_without_id.contains(row.name) && !is_reserved_customer_name(row.name);
  }
  QSet<QString> ids;
  QSet<qint64> linked;
  QSet<QString> names_without_id;
};

// The item refused, and the rows it names held as they are: its own and the one of its name.
void refuse(db::Connection& conn, ServiceList& list, ServiceCustomer& c, Refusal why) {
  if (!c.refused()) c.refusal = why;
  list.odd = true;
  if (c.row) list.frozen.insert(c.row->id);
  if (c.name.isEmpty()) return;
  if (const auto holder =
          conn.fetch_one(QStringLiteral("SELECT id FROM customers WHERE name = ?"), {c.name}))
    list.frozen.insert(holder->integer(0));
}

// Each item to its row: the row holding its id; for an item whose id no row holds, the row of
// its name, unless an id of the answer names that row. One row for one item. A row linked by
// name takes the item's id with its details. Then the rows the items refused so far name are
// held.
void link(db::Connection& conn, ServiceList& list, bool by_name) {
  std::vector<ServiceCustomer>& items = list.items;
  for (ServiceCustomer& c : items)
    if (!c.remote.isEmpty())
      c.row = local_customer(conn, QStringLiteral("c.remote_id = ?"), {c.remote});
  if (by_name) {
    const QSet<QString> ids = ids_of(items);
    QSet<qint64> linked = linked_rows(items);
    for (ServiceCustomer& c : items) {
      if (c.row || c.refused()) continue;
      auto row = local_customer(conn, QStringLiteral("c.name = ?"), {c.name});
      if (!row || linked.contains(row->id) ||
          (!row->remote_id.isEmpty() && ids.contains(row->remote_id)))
        continue;
      linked.insert(row->id);
      c.links_by_name = !c.remote.isEmpty() && row->remote_id != c.remote;
      c.relinked = c.links_by_name && !row->remote_id.isEmpty();
      c.row = std::move(row);
    }
  }
  for (ServiceCustomer& c : items)
    if (c.refused()) refuse(conn, list, c, c.refusal);
}

// A row the upload marked sent before the service's id for it was stored: the service took it
// as a customer it holds.
bool sent_without_id(const LocalCustomer& row) {
  return !row.edit_waiting && row.remote_id.isEmpty() && !is_reserved_customer_name(row.name);
}

// Such a row that no item links: the one linked row whose item carries its name is that
// customer.
bool split_half(const LocalCustomer& row, const QSet<qint64>& linked, const QSet<qint64>& frozen) {
  return sent_without_id(row) && !linked.contains(row.id) && !frozen.contains(row.id);
}

// Row `from` made one with row `into`, which the service holds as one customer with `from`
// under `name`: the payments, debts and sales of both on `into`, under that name.
bool fold_into(db::Connection& conn, const LocalCustomer& from, const LocalCustomer& into,
               const QString& name) {
  if (!customers::merge_customer_into(conn, from.id, into.id)) return false;
  if (into.name != name) {
    conn.execute(QStringLiteral("UPDATE customers SET name = ? WHERE id = ?"), {name, into.id});
    sales::take_service_rename_of_sales(conn, into.name, name);
  }
  if (from.name != name) sales::take_service_rename_of_sales(conn, from.name, name);
  return true;
}

// The renames the answer makes, taken together, so that a swap or a chain goes through. A name
// is blocked only by a row that keeps it after the whole answer, or that two items want; a
// rename to or from a reserved name, or onto a name a reserved customer shows, is odd. Such an item
// is refused whole: it names a customer here as another. A row with an edit of its own keeps its
// name until its upload, and a held row keeps it this cycle. The half of a split customer under the
// new name is made one with the renamed row. Returns the lines of those made one.
LogLines rename_as_set(PullWriter& w, ServiceList& list) {
  auto& conn = w.conn();
  const Named named(list.items);
  std::vector<ServiceCustomer*> renames;
  for (ServiceCustomer& c : list.items) {
    if (c.refused() || !c.row || c.row->edit_waiting || c.name == c.row->name) continue;
    if (is_reserved_customer_name(c.row->name) || is_reserved_customer_name(c.name)) {
      refuse(conn, list, c, Refusal::BuiltIn);
      continue;
    }
    // Under it she would read as that customer on screens; a new customer pulled under it
    // keeps her records, as a rename away from it goes through.
    if (names_a_reserved_customer(c.name)) {
      refuse(conn, list, c, Refusal::ShownName);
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
      c->heals.reset();
      Refusal why = Refusal::None;
      if (!list.holds(*c)) {
        auto holder = local_customer(conn, QStringLiteral("c.name = ?"), {c->name});
        const bool keeps = holder && !moving.contains(holder->id);
        if (wanted.value(c->name) > 1)
          why = Refusal::NameTwice;
        else if (keeps && split_half(*holder, named.linked, list.frozen))
          c->heals = std::move(holder);
        else if (keeps && !holder->edit_waiting && !holder->records_waiting && named.gone(*holder))
          // Removed at the end of this pull, it leaves the name to the next one.
          c->waits = true;
        else if (keeps)
          why = Refusal::NameBlocked;
        if (why == Refusal::None && !c->waits) return false;
        if (why != Refusal::None) refuse(conn, list, *c, why);
      }
      dropped = true;
      return true;
    });
  }
  if (renames.empty()) return {};
  const bool taken = w.record([&] {
    for (const ServiceCustomer* c : renames)
      if (c->heals && !fold_into(conn, *c->heals, *c->row, c->name))
        throw BadRecord("a customer to make one that is gone");
    // Each first under a name of its own that no customer holds, then under the new one.
    const auto move = [&](const ServiceCustomer& c, const QString& from, const QString& to) {
      conn.execute(QStringLiteral("UPDATE customers SET name = ? WHERE id = ?"), {to, c.row->id});
      sales::take_service_rename_of_sales(conn, from, to);
    };
    const auto passing = [](const ServiceCustomer& c) {
      return QStringLiteral("\x1f renaming %1").arg(c.row->id);
    };
    for (const ServiceCustomer* c : renames)
      if (!c->heals) move(*c, c->row->name, passing(*c));
    for (const ServiceCustomer* c : renames)
      if (!c->heals) move(*c, passing(*c), c->name);
  });
  LogLines out;
  for (ServiceCustomer* c : renames) {
    if (!taken) {
      refuse(conn, list, *c, Refusal::Unread);
      continue;
    }
    if (c->heals) {
      out << log_text(QStringLiteral("log_customers_split_healed"),
                      {shown(c->row->name), shown(c->name)});
      c->row->records_waiting = c->row->records_waiting || c->heals->records_waiting;
    }
    c->row->name = c->name;
  }
  return out;
}

// One line for each refusal of the list, naming its customers; a name two items want once.
LogLines refusal_lines(const ServiceList& list) {
  LogLines out;
  QSet<QString> names_told;
  for (const ServiceCustomer& c : list.items) {
    const LogArg here = shown(c.row ? c.row->name : c.name);
    switch (c.refusal) {
      case Refusal::IdTwice:
        if (c.first_name && !c.first_name->isEmpty())
          out << log_text(QStringLiteral("log_customer_id_twice"),
                          {shown(*c.first_name), shown(c.name)});
        break;
      case Refusal::OddId:
        out << log_text(QStringLiteral("log_customer_odd_id"), {shown(c.name)});
        break;
      case Refusal::BuiltIn:
        out << log_text(QStringLiteral("log_customer_built_in_refused"), {here, shown(c.name)});
        break;
      case Refusal::ShownName:
        out << log_text(QStringLiteral("log_customer_rename_shown_refused"), {here, c.name});
        break;
      case Refusal::NameBlocked:
        out << log_text(QStringLiteral("log_customer_rename_blocked"), {here, shown(c.name)});
        break;
      case Refusal::NameTwice:
        if (!names_told.contains(c.name))
          out << log_text(QStringLiteral("log_customer_name_twice"), {shown(c.name)});
        names_told.insert(c.name);
        break;
      case Refusal::None:
      case Refusal::Unread:
        break;
    }
  }
  return out;
}

// The item's details on its row, save the name, which rename_as_set took.
void take_details(db::Connection& conn, const ServiceCustomer& c) {
  const QString table = QStringLiteral("customers");
  write_details(conn, table, c.row->id,
                details_taken(conn, table, c.row->id, kCustomerDetails, *c.item));
}

// The debt an item sends: none when absent or null; one service_amount refuses makes the item
// odd.
std::optional<double> sent_debt(const json::Value& item) {
  return service_amount(item.find(QStringLiteral("debt")));
}

// Whether two debts print other cents while less than a cent apart: the mills of a sale's
// figures the sales pull refused (sales::figures_fault compares them so), not a record still on
// its way, which moves a debt by a cent at least.
bool mills_apart(double a, double b) {
  // Adding 0 makes a -0 debt 0, which prints so.
  return std::abs(a - b) < 0.01 - 1e-6 && format_fixed(a + 0.0, 2) != format_fixed(b + 0.0, 2);
}

// The service's count plus the opening debt entered here, which no sale or payment at the
// service holds; a count that parts from her account here only by such mills is her account,
// so that her debt prints what her statement does. True when the debt changed.
bool take_debt(db::Connection& conn, const ServiceCustomer& c) {
  const std::optional<double> server_debt = sent_debt(*c.item);
  if (!server_debt) return false;
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT debt, COALESCE(opening_debt, 0) FROM customers WHERE id = ?"),
      {c.row->id});
  if (!row) return false;
  const double opening = row->real(1);
  double want = opening == 0 ? *server_debt : *server_debt + opening;
  if (const std::optional<double> account = customers::account_balance(conn, c.row->id);
      account && mills_apart(want, *account))
    want = *account;
  // Stored as it prints: paying what it shows leaves nothing.
  want = to_cents(want);
  if (std::abs(row->real(0) - want) <= 0.001) return false;
  customers::set_debt(conn, c.row->id, want);
  return true;
}

// A customer this computer deleted whose deletion the service did not take, or has not said it
// took: another computer had recorded a sale or payment of hers that this one never saw.
struct KeptDeletion {
  qint64 tombstone = 0;
  std::optional<qint64> row_id;  // her row's id here, which her payments here still name
  std::optional<double> debt_seen;
};

const QString kKeptDeletions = QStringLiteral(
    "SELECT id, local_id, remote_id, debt_seen FROM deleted_records WHERE table_name = "
    "'customers' AND kept = 1");

// The kept deletion the item names, by the service's id or by the name it was made under.
std::optional<KeptDeletion> kept_deletion(db::Connection& conn, const ServiceCustomer& c) {
  const auto r = conn.fetch_one(
      kKeptDeletions + QStringLiteral(" AND remote_id IN (?, ?) ORDER BY id DESC LIMIT 1"),
      {c.remote.isEmpty() ? c.name : c.remote, c.name});
  if (!r) return std::nullopt;
  KeptDeletion kept{r->integer(0), std::nullopt, std::nullopt};
  if (!r->is_null(3)) kept.debt_seen = r->real(3);
  if (!r->is_null(1) &&
      !conn.fetch_one(QStringLiteral("SELECT 1 FROM customers WHERE id = ?"), {r->integer(1)}))
    kept.row_id = r->integer(1);
  return kept;
}

// Why the service kept a customer deleted here, now her row again: a payment of hers it refused
// for good leaves her debt there above the one shown at the deletion by its amount, and only what
// that leaves over is a record another computer made.
struct KeptFor {
  bool refused_payment = false;
  bool other_records = true;
};

KeptFor kept_for(db::Connection& conn, const KeptDeletion& deletion, qint64 row_id) {
  const double refused = customers::refused_payments(conn, row_id);
  if (!deletion.debt_seen || refused == 0) return {};
  const double debt = conn.scalar(QStringLiteral("SELECT COALESCE(debt, 0) FROM customers WHERE "
                                                 "id = ?"),
                                  {row_id})
                          .toDouble();
  return {true, to_cents(debt) != to_cents(*deletion.debt_seen + refused)};
}

// A customer this computer deleted whose deletion the service took, by the id it had given her,
// with her row's id and name here: another computer that still held her may bring her back
// under that id, under the name it holds.
struct DeletionTaken {
  std::optional<qint64> row_id;  // her row's id here, which her payments here still name
  QString name;
};

void remember_deletion_taken(db::Connection& conn, qint64 tombstone) {
  // One for each id: her latest deletion stands.
  conn.execute(QStringLiteral("DELETE FROM customer_deletions_taken WHERE remote_id = (SELECT "
                              "remote_id FROM deleted_records WHERE id = ?)"),
               {tombstone});
  conn.execute(QStringLiteral("INSERT INTO customer_deletions_taken (remote_id, local_id, name) "
                              "SELECT remote_id, local_id, name FROM deleted_records WHERE id = ? "
                              "AND table_name = 'customers' AND local_id IS NOT NULL AND name IS "
                              "NOT NULL AND remote_id IS NOT name"),
               {tombstone});
}

std::optional<DeletionTaken> deletion_taken(db::Connection& conn, const ServiceCustomer& c) {
  if (c.remote.isEmpty()) return std::nullopt;
  const auto r =
      conn.fetch_one(QStringLiteral("SELECT local_id, name FROM customer_deletions_taken "
                                    "WHERE remote_id = ? ORDER BY id DESC LIMIT 1"),
                     {c.remote});
  if (!r) return std::nullopt;
  DeletionTaken taken{std::nullopt, r->text(1)};
  if (!conn.fetch_one(QStringLiteral("SELECT 1 FROM customers WHERE id = ?"), {r->integer(0)}))
    taken.row_id = r->integer(0);
  return taken;
}

// A customer made elsewhere, or one deleted here that the service kept or that came back under
// her id, under her row's id here; none under a name a row here holds or a record here waits for,
// nor one whose deletion here waits to go.
bool insert_new(db::Connection& conn, const ServiceCustomer& c,
                std::optional<qint64> row_id = std::nullopt) {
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
  if (!is_blank(item.find(QStringLiteral("debt")))) sent_debt(item);
  auto v = [&](const char* key, const QVariant& fallback) {
    return param_or(item, QString::fromLatin1(key), fallback);
  };
  const double opening = figure_or(item, QStringLiteral("opening_debt"), Figure::amount, 0);
  const QVariant debt_value = debt_with_opening(item, opening);
  conn.execute(
      QStringLiteral("INSERT INTO customers (id, name, phone, email, debt, credit_limit, notes, "
                     "allow_credit, debt_status, price_type, commercial_register_no, "
                     "tax_id_no, statistical_id_no, address, remote_id, last_updated, "
                     "opening_debt, is_synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, 1)"),
      {row_id ? QVariant(*row_id) : QVariant(), c.name, v("phone", QString("")),
       v("email", QString("")), debt_value,
       figure_or(item, QStringLiteral("credit_limit"), Figure::price, 1000),
       v("notes", QString("")), v("allow_credit", 0), v("debt_status", QStringLiteral("دين حي")),
       v("default_price_type", QStringLiteral("تجزئة")), v("commercial_register_no", QString("")),
       v("tax_id_no", QString("")), v("statistical_id_no", QString("")), v("address", QString("")),
       c.remote.isEmpty() ? QVariant() : QVariant(c.remote),
       param(item.find(QStringLiteral("last_updated"))), opening});
  return true;
}

// The kept deletions that the list settles: a customer it no longer names is deleted at the
// service, and one held here again needs no taking back. Only from a list that names anyone.
void end_kept_deletions(PullWriter& w, const ServiceList& list) {
  if (list.odd || list.items.empty()) return;
  QSet<QString> named = ids_of(list.items);
  for (const ServiceCustomer& c : list.items) named.insert(c.name);
  w.record([&] {
    auto& conn = w.conn();
    for (const db::Row& r : conn.execute(kKeptDeletions)) {
      const QString id = r.text(2);
      if (named.contains(id) &&
          !conn.fetch_one(QStringLiteral("SELECT 1 FROM customers WHERE remote_id = ? OR name = ?"),
                          {id, id}))
        continue;
      if (!named.contains(id)) remember_deletion_taken(conn, r.integer(0));
      conn.execute(QStringLiteral("DELETE FROM deleted_records WHERE id = ?"), {r.integer(0)});
    }
  });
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
// may be a fault; going up again loses nothing). Never a reserved one, and nothing at all from
// an odd list.
GoneCounts remove_the_gone(PullWriter& w, const ServiceList& list, bool remove) {
  GoneCounts out;
  if (list.odd) return out;
  const std::vector<ServiceCustomer>& items = list.items;
  remove = remove && !items.empty();
  auto& conn = w.conn();
  const Named named(items);
  std::vector<LocalCustomer> gone;
  for (const db::Row& r : conn.execute(
           kLocalColumns + QStringLiteral(" WHERE c.is_synced = 1 AND c.remote_id <> ''"))) {
    const LocalCustomer row{r.integer(0), r.text(1), r.text(2), false, r.integer(4) != 0};
    if (named.gone(row)) gone.push_back(row);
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

// The name the service holds each customer deleted here under, as the list gives her id, for her
// payments here; a list whole in every place that no longer names her id holds her no more.
void name_deletions_as_listed(PullWriter& w, const ServiceList& list) {
  std::vector<std::pair<QString, QString>> listed;
  for (const ServiceCustomer& c : list.items)
    if (!c.refused() && !c.remote.isEmpty()) listed.emplace_back(c.remote, c.name);
  w.record([&] {
    DeletionWaitsForPayments::take_listed_names(w.conn(), listed, !list.odd && !list.items.empty());
  });
}

// The answer's customers linked and renamed as one set, the rows the refused items name held.
ServiceList linked_and_renamed(PullWriter& w, const json::Value& answer, bool full,
                               LogLines& lines) {
  // A record the full pull cannot take either is counted there, not before the upload.
  ServiceList list =
      read_items(full ? &w : nullptr, list_member(answer, QStringLiteral("customers"), true));
  link(w.conn(), list, full);
  lines << rename_as_set(w, list);
  return list;
}

}  // namespace

std::vector<CustomerRow> rows_sent_without_id(db::Connection& conn) {
  std::vector<CustomerRow> out;
  for (const db::Row& r :
       conn.execute(kLocalColumns + QStringLiteral(" WHERE COALESCE(c.remote_id, '') = ''"))) {
    const LocalCustomer row{r.integer(0), r.text(1), r.text(2), unsynced(r, 3), r.integer(4) != 0};
    if (sent_without_id(row)) out.push_back({row.id, row.name});
  }
  return out;
}

bool heal_split_half(db::Connection& conn, qint64 half, qint64 into) {
  const auto from = local_customer(conn, QStringLiteral("c.id = ?"), {half});
  const auto to = local_customer(conn, QStringLiteral("c.id = ?"), {into});
  if (!from || !to || !sent_without_id(*from) || to->remote_id.isEmpty() ||
      is_reserved_customer_name(to->name))
    return false;
  return fold_into(conn, *from, *to, to->name);
}

LogLines apply_customer_debts(PullWriter& w, const json::Value& answer) {
  auto& conn = w.conn();
  LogLines made_one;
  ServiceList list = linked_and_renamed(w, answer, true, made_one);
  int updated = 0, inserted = 0;
  QStringList back, back_elsewhere, kept, kept_refused;
  LogLines back_renamed;
  name_deletions_as_listed(w, list);
  for (ServiceCustomer& c : list.items) {
    if (c.refused() || list.holds(c)) continue;
    bool is_back = false, is_back_elsewhere = false;
    std::optional<KeptFor> is_kept;
    std::optional<LogText> renamed;
    const bool applied = w.record([&] {
      if (!c.row) {
        // Deleted here and kept at the service, or brought back there under her id by another
        // computer: her row again, her payments here with it.
        const std::optional<KeptDeletion> deletion = kept_deletion(conn, c);
        const std::optional<DeletionTaken> taken =
            deletion ? std::nullopt : deletion_taken(conn, c);
        if (insert_new(conn, c,
                       deletion ? deletion->row_id
                       : taken  ? taken->row_id
                                : std::nullopt)) {
          c.row = local_customer(conn, QStringLiteral("c.id = ?"), {conn.last_insert_rowid()});
          if (deletion) {
            is_kept = kept_for(conn, *deletion, c.row->id);
            conn.execute(QStringLiteral("DELETE FROM deleted_records WHERE id = ?"),
                         {deletion->tombstone});
            return;
          }
          if (taken) {
            conn.execute(QStringLiteral("DELETE FROM customer_deletions_taken WHERE remote_id = ?"),
                         {c.remote});
            renamed = log_text(QStringLiteral("log_customer_back_renamed"),
                               {shown(taken->name), shown(c.name)});
            return;
          }
          ++inserted;
          // Back for records another computer held: none of this one's went up for her.
          if (brought_back_here(c)) {
            take_back_own_payments(conn, c);
            is_back_elsewhere = true;
          }
        }
        return;
      }
      if (c.links_by_name)
        conn.execute(QStringLiteral("UPDATE customers SET remote_id = ? WHERE id = ?"),
                     {c.remote, c.row->id});
      // Back for what this computer recorded, or for what another one did.
      if (c.relinked && brought_back_here(c))
        (c.row->records_waiting ? is_back : is_back_elsewhere) = true;
      if (c.row->edit_waiting) return;
      take_details(conn, c);
      if (!c.row->records_waiting && take_debt(conn, c)) ++updated;
    });
    list.odd = list.odd || !applied;
    if (applied && is_back) back << c.name;
    if (applied && is_back_elsewhere) back_elsewhere << c.name;
    if (applied && is_kept && is_kept->refused_payment) kept_refused << c.name;
    if (applied && is_kept && is_kept->other_records) kept << c.name;
    if (applied && renamed) back_renamed << *renamed;
  }
  const GoneCounts gone = remove_the_gone(w, list, true);
  end_kept_deletions(w, list);
  LogLines out = made_one;
  out << refusal_lines(list);
  if (updated > 0) out << count_line("log_customer_debts_reconciled", updated);
  if (inserted > 0) out << count_line("log_customers_pulled_new", inserted);
  if (gone.removed > 0) out << count_line("log_customers_removed_synced", gone.removed);
  tell_brought_back(out, back + gone.brought_back);
  for (const QString& name : back_elsewhere)
    out << log_text("log_customer_back_for_records_elsewhere", {name});
  for (const QString& name : kept_refused)
    out << log_text("log_customer_kept_for_refused_payment", {name});
  for (const QString& name : kept) out << log_text("log_customer_kept_for_records", {name});
  out << back_renamed;
  tell_customers_to_rename(w);
  return out;
}

bool customer_records_pending(db::Connection& conn) {
  // From the waiting rows, which are few, to their customers.
  return conn
      .scalar(QStringLiteral(
                  "SELECT EXISTS (SELECT 1 FROM sales_transactions s JOIN customers c ON c.name = "
                  "s.customer_name WHERE (s.is_synced = 0 OR s.is_synced IS NULL) AND c.remote_id "
                  "<> '') OR EXISTS (SELECT 1 FROM customer_payments p JOIN customers c ON c.id = "
                  "p.customer_id WHERE (p.is_synced = 0 OR p.is_synced IS NULL) AND c.remote_id "
                  "<> '') OR %1")
                  .arg(DeletionWaitsForPayments::a_payment_waits_for_a_listed_name()))
      .toBool();
}

LogLines apply_customer_renames(PullWriter& w, const json::Value& answer) {
  // What it refuses the full pull after the upload refuses again and tells.
  LogLines made_one;
  ServiceList list = linked_and_renamed(w, answer, false, made_one);
  for (const ServiceCustomer& c : list.items) {
    if (c.refused() || !c.row || list.holds(c) || c.row->edit_waiting) continue;
    list.odd = !w.record([&] { take_details(w.conn(), c); }) || list.odd;
  }
  name_deletions_as_listed(w, list);
  LogLines out = made_one;
  tell_brought_back(out, remove_the_gone(w, list, false).brought_back);
  return out;
}

UploadedCustomers read_upload_answer(const json::Value& answer) {
  UploadedCustomers out;
  if (const json::Value* list = answer.find(QStringLiteral("customers"));
      list && list->is_array()) {
    for (const json::Value& entry : list->as_array()) {
      if (!entry.is_object()) continue;
      std::optional<QString> local;
      UploadedCustomers::Taken taken;
      try {
        local = service_id(entry.find(QStringLiteral("id")));
      } catch (const OddId&) {
        continue;
      }
      bool odd = false;
      try {
        taken.remote = service_id(entry.find(QStringLiteral("remote_id")));
      } catch (const OddId&) {
        odd = true;
      }
      bool whole = false;
      if (local) taken.id = local->toLongLong(&whole);
      if (whole && (taken.remote || odd)) out.taken.push_back(std::move(taken));
    }
  }
  if (const json::Value* list = answer.find(QStringLiteral("kept_customers"));
      list && list->is_array()) {
    out.kept.emplace();
    for (const json::Value& id : list->as_array()) {
      if (id.is_string()) out.kept->insert(id.as_string());
      if (id.is_number()) out.kept->insert(param(&id).toString());
    }
  }
  return out;
}

void keep_kept_customers(db::Connection& conn, const UploadedCustomers& answer,
                         const SyncPayload& payload) {
  if (payload.tombstone_ids.empty()) return;
  // An answer without the list says nothing of them: the next customers pull tells.
  const std::optional<QSet<QString>>& kept = answer.kept;
  db::WriteTransaction txn(conn);
  for (size_t start = 0; start < payload.tombstone_ids.size(); start += db::kKeysPerStatement) {
    const size_t end =
        std::min(payload.tombstone_ids.size(), start + size_t(db::kKeysPerStatement));
    db::Params chunk;
    for (size_t i = start; i < end; ++i) chunk.push_back(payload.tombstone_ids[i]);
    for (const db::Row& r : conn.execute(
             QStringLiteral("SELECT id, remote_id FROM deleted_records WHERE id IN (%1) AND "
                            "table_name = 'customers' AND debt_seen IS NOT NULL")
                 .arg(db::placeholders(chunk.size())),
             chunk))
      if (!kept || kept->contains(r.text(1)))
        conn.execute(QStringLiteral("UPDATE deleted_records SET kept = 1 WHERE id = ?"),
                     {r.integer(0)});
      else
        remember_deletion_taken(conn, r.integer(0));
  }
  txn.commit();
}

void take_introduced_customer_ids(db::Connection& conn, const UploadedCustomers& answer,
                                  const SyncPayload& payload) {
  if (payload.introduced.empty()) return;
  db::WriteTransaction txn(conn);
  for (const SyncPayload::Introduced& sent : payload.introduced) {
    const auto taken = std::find_if(answer.taken.begin(), answer.taken.end(),
                                    [&](const auto& t) { return t.id == sent.row_id; });
    if (taken != answer.taken.end() && taken->remote)
      conn.execute(QStringLiteral("UPDATE deleted_records SET remote_id = ?, customer_item = NULL "
                                  "WHERE id = ?"),
                   {*taken->remote, sent.tombstone});
    else
      conn.execute(QStringLiteral("UPDATE deleted_records SET customer_item = NULL WHERE id = ?"),
                   {sent.tombstone});
  }
  txn.commit();
}

LogLines take_uploaded_customer_ids(db::Connection& conn, const UploadedCustomers& answer,
                                    const SyncPayload& payload) {
  if (answer.taken.empty()) return {};
  QSet<qint64> sent;
  for (const SentRows& rows : payload.sent)
    if (QLatin1String(rows.table) == QLatin1String("customers"))
      for (const qint64 id : rows.rowids) sent.insert(id);
  LogLines out;
  db::WriteTransaction txn(conn);
  QSet<qint64> taken;
  for (const auto& [id, remote] : answer.taken) {
    // Only an item this upload carried, once.
    if (!sent.contains(id) || taken.contains(id)) continue;
    taken.insert(id);
    const auto row = local_customer(conn, QStringLiteral("c.id = ?"), {id});
    if (!row) continue;
    // The row stays without an id; the customers pull links it by its name.
    if (!remote) {
      out << log_text(QStringLiteral("log_customer_odd_id"), {shown(row->name)});
      continue;
    }
    if (row->remote_id == *remote) continue;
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
      out << log_text(QStringLiteral("log_customer_built_in_refused"),
                      {shown(row->name), shown(holder->name)});
      continue;
    }
    const QString name = sent.contains(holder->id) && holder->id > id ? holder->name : row->name;
    if (fold_into(conn, *row, *holder, name))
      out << log_text(QStringLiteral("log_customers_merged"),
                      {shown(row->name), shown(holder->name), shown(name)});
  }
  txn.commit();
  return out;
}

}  // namespace pos::cloud::pulls
