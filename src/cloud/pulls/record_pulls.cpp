// Pulls whose records are only added, or matched by name or id: suppliers, expenses,
// production orders, activity log, wage employees and their transactions.

#include <cmath>
#include <vector>

#include "cloud/pulls/pulls.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/translator.h"

namespace pos::cloud::pulls {

namespace {

QString trimmed_text(const json::Value& item, const QString& key) {
  const json::Value* v = item.find(key);
  if (!v || v->is_null()) return {};
  if (!v->is_string()) throw BadRecord(("\"" + key + "\" is not a text").toStdString());
  return v->as_string().trimmed();
}

// A supplier item's details and the columns that hold them here.
constexpr DetailColumn kSupplierDetails[] = {
    {"phone", "phone"}, {"notes", "notes"}, {"opening_debt", "opening_debt", Figure::amount}};

}  // namespace

LogLines apply_suppliers(PullWriter& w, const json::Value& answer) {
  int added = 0, corrected = 0;
  for (const json::Value& raw : list_member(answer, QStringLiteral("suppliers"), false)) {
    w.record([&] {
      const json::Value& item = object_record(raw);
      const QString name = trimmed_text(item, QStringLiteral("name"));
      if (name.isEmpty()) return;
      // Read before anything is written: an opening debt no amount holds refuses the supplier.
      const double opening = figure_or(item, QStringLiteral("opening_debt"), Figure::amount, 0,
                                       {RecordKind::supplier, name});
      auto& conn = w.conn();
      if (const auto known = conn.fetch_one(
              QStringLiteral("SELECT id, debt, is_synced FROM suppliers WHERE name = ?"), {name})) {
        // A supplier edited here keeps its details until its upload; the others follow the
        // last upload, from whichever computer it came.
        const bool edited_here = unsynced(*known, 2);
        if (!edited_here) {
          const QString table = QStringLiteral("suppliers");
          write_details(conn, table, known->integer(0),
                        details_taken(conn, table, known->integer(0), kSupplierDetails, item));
        }
        // The service's debt stands, as for customers, unless a change made here is still on
        // its way there: a purchase, a payment, a receipt or the supplier itself.
        const std::optional<double> server_debt =
            record_amount(item.find(QStringLiteral("debt")), RecordKind::supplier, name);
        if (!server_debt) return;
        const bool pending =
            edited_here ||
            conn.fetch_one(QStringLiteral("SELECT 1 FROM supplier_transactions WHERE "
                                          "supplier_name = ? AND (is_synced = 0 OR is_synced IS "
                                          "NULL) UNION ALL SELECT 1 FROM purchase_receipts WHERE "
                                          "supplier_name = ? AND (is_synced = 0 OR is_synced IS "
                                          "NULL) LIMIT 1"),
                           {name, name});
        if (pending) return;
        // The opening debt entered here has no purchase or payment behind it at the service.
        const double want = to_cents(
            *server_debt + conn.scalar(QStringLiteral("SELECT COALESCE(opening_debt, 0) FROM "
                                                      "suppliers WHERE id = ?"),
                                       {known->integer(0)})
                               .toDouble());
        if (std::abs(known->real(1, 0) - want) <= 0.001) return;
        conn.execute(QStringLiteral("UPDATE suppliers SET debt = ? WHERE id = ?"),
                     {want, known->integer(0)});
        ++corrected;
        return;
      }
      // Refused by its name before debt_with_opening would refuse it without one.
      if (const json::Value* debt = item.find(QStringLiteral("debt")); !is_blank(debt))
        record_amount(debt, RecordKind::supplier, name);
      conn.execute(QStringLiteral("INSERT INTO suppliers (name, phone, notes, debt, opening_debt, "
                                  "is_synced) VALUES (?, ?, ?, ?, ?, 1)"),
                   {name, param_or(item, QStringLiteral("phone"), QString("")),
                    param_or(item, QStringLiteral("notes"), QVariant()),
                    debt_with_opening(item, opening), opening});
      ++added;
    });
  }
  LogLines lines;
  if (added > 0) lines << count_line("log_suppliers_pulled", added);
  if (corrected > 0) lines << count_line("log_supplier_debts_reconciled", corrected);
  return lines;
}

namespace {

// An expense of the list as the pull takes it.
struct ListedExpense {
  QVariant title, amount, note, date;
  std::optional<QString> uuid;
};

ListedExpense read_expense(const json::Value& raw) {
  const json::Value& item = object_record(raw);
  const QVariant title =
      param_or(item, QStringLiteral("title"), param(item.find(QStringLiteral("name"))));
  return {title,
          // A missing amount is stored as 0, and found again as 0.
          listed_amount(item.find(QStringLiteral("amount")),
                        {RecordKind::expense, title.toString()}),
          param_or(item, QStringLiteral("note"), param(item.find(QStringLiteral("notes")))),
          param(item.find(QStringLiteral("date"))), service_id(item.find(QStringLiteral("uuid")))};
}

// The expenses pulled earlier without a uuid that may stand for a listed one: its title, amount
// and date, the bound; those that hold it whole add its note.
const QString kSameExpenses =
    QStringLiteral("SELECT id FROM expenses WHERE title IS ? AND ") + cents_of("amount") +
    QStringLiteral(" IS ? AND date IS ? AND (uuid IS NULL OR uuid = '') AND is_synced = 1 AND "
                   "id <= ?");

}  // namespace

LogLines apply_expenses(PullWriter& w, const json::Value& answer) {
  int added = 0;
  // An expense with a uuid is that expense alone. One without is known by its values, from a
  // row pulled earlier that has none either, each row standing for one expense of the answer.
  Claims claims;
  const qint64 expenses_before = last_id_before(w.conn(), QStringLiteral("expenses"));
  const json::Array& expenses = list_member(answer, QStringLiteral("expenses"), true);
  // Each expense's own row first; one the steps below cannot read, they skip.
  for (size_t i = 0; i < expenses.size(); ++i) {
    try {
      const ListedExpense e = read_expense(expenses[i]);
      if (!e.uuid)
        claims.hold_whole(i, w.conn(), kSameExpenses + QStringLiteral(" AND note IS ? ORDER BY id"),
                          {e.title, e.amount, e.date, expenses_before, e.note});
    } catch (const BadRecord&) {
    }
  }
  for (size_t i = 0; i < expenses.size(); ++i) {
    w.record([&] {
      const ListedExpense e = read_expense(expenses[i]);
      auto& conn = w.conn();
      if (e.uuid) {
        if (conn.fetch_one(QStringLiteral("SELECT 1 FROM expenses WHERE uuid = ?"), {*e.uuid}))
          return;
        // A deleted expense waits to be removed on the service: it must not come back here.
        if (deletion_pending(conn, QStringLiteral("expenses"), *e.uuid)) return;
      } else if (const auto match =
                     claims.first_unclaimed(i, conn, kSameExpenses + QStringLiteral(" ORDER BY id"),
                                            {e.title, e.amount, e.date, expenses_before})) {
        claims.claim(*match);
        return;
      }
      conn.execute(
          QStringLiteral("INSERT INTO expenses (title, amount, note, date, uuid, is_synced) "
                         "VALUES (?, ?, ?, ?, ?, 1)"),
          {e.title, e.amount, e.note, e.date, e.uuid ? QVariant(*e.uuid) : QVariant()});
      claims.claim(conn.last_insert_rowid());
      ++added;
    });
  }
  return added > 0 ? LogLines{count_line("log_expenses_pulled", added)} : LogLines{};
}

LogLines apply_production_orders(PullWriter& w, const json::Value& answer) {
  int added = 0;
  for (const json::Value& raw : list_member(answer, QStringLiteral("production_orders"), true)) {
    w.record([&] {
      const json::Value& item = object_record(raw);
      const std::optional<QString> remote = service_id(item.find(QStringLiteral("id")));
      // Without an id the order could never be recognised again: it would come every cycle.
      if (!remote) throw BadRecord("a production order without id");
      if (w.conn().fetch_one(QStringLiteral("SELECT id FROM production_orders WHERE remote_id = ?"),
                             {*remote}))
        return;
      auto value = [&](const char* key, const QVariant& fallback) {
        return param_or(item, QString::fromLatin1(key), fallback);
      };
      // The phone app sends the consumed materials as a list: stored as the text the local
      // production writer makes; a text is already that text.
      const json::Value* items = item.find(QStringLiteral("items_json"));
      const QVariant items_json = items && (items->is_array() || items->is_object())
                                      ? QVariant(json::dump(*items))
                                      : value("items_json", QVariant());
      w.conn().execute(
          QStringLiteral("INSERT INTO production_orders (finished_barcode, finished_name, "
                         "produced_qty, unit_cost, total_cost, items_json, date, remote_id, "
                         "is_synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
          {value("finished_barcode", QVariant()), value("finished_name", QVariant()),
           figure_or(item, QStringLiteral("produced_qty"), Figure::quantity, 0),
           figure_or(item, QStringLiteral("unit_cost"), Figure::price, 0),
           figure_or(item, QStringLiteral("total_cost"), Figure::price, 0), items_json,
           value("date", QVariant()), *remote});
      ++added;
    });
  }
  return added > 0 ? LogLines{count_line("log_production_orders_pulled", added)} : LogLines{};
}

namespace {

// An entry of the activity list, read once: the entry and its identity ("device:activity_log:id",
// empty for an entry without one).
struct ActivityEntry {
  const json::Value* item = nullptr;
  QString key;
};

}  // namespace

LogLines apply_activity_log(PullWriter& w, const json::Value& answer) {
  int added = 0;
  std::vector<ActivityEntry> entries;
  for (const json::Value& raw : list_member(answer, QStringLiteral("activity"), false))
    w.read([&] {
      const json::Value& item = object_record(raw);
      entries.push_back(
          {&item, key_text(item.find(QStringLiteral("service_key"))).value_or(QString())});
    });
  // An entry with its identity is that row alone: this computer's own, or one pulled before.
  // The rows the answer names so are never taken for an entry without one.
  Claims claims;
  QSet<QString> known;  // the keys of the rows here, found or inserted by this pull
  const QString by_key = QStringLiteral("SELECT id FROM activity_log WHERE service_key = ?");
  for (const ActivityEntry& e : entries) {
    if (e.key.isEmpty() || known.contains(e.key)) continue;
    if (const auto row = w.conn().fetch_one(by_key, {e.key})) {
      claims.claim(row->integer(0));
      known.insert(e.key);
    }
  }
  // Entries without one have no id: two equal ones of one second are two entries, one local row
  // each, and only a row gone up from here or pulled before stands for one. Compared null-safely,
  // so an entry lacking a field still finds its own earlier copy.
  const qint64 activity_before = last_id_before(w.conn(), QStringLiteral("activity_log"));
  const QString look_alike = QStringLiteral(
      "SELECT id FROM activity_log WHERE timestamp IS ? AND user_name IS ? AND details IS ? AND "
      "is_synced = 1 AND id <= ?");
  const auto value_of = [](const ActivityEntry& e, const char* key) {
    return param(e.item->find(QString::fromLatin1(key)));
  };
  // Each entry's own row first, the one that holds every member it gives.
  for (size_t i = 0; i < entries.size(); ++i) {
    const ActivityEntry& e = entries[i];
    if (!e.key.isEmpty()) continue;
    try {
      claims.hold_whole(
          i, w.conn(),
          look_alike + QStringLiteral(" AND action_type IS ? AND entity_type IS ? AND entity_name "
                                      "IS ? ORDER BY id"),
          {value_of(e, "timestamp"), value_of(e, "user_name"), value_of(e, "details"),
           activity_before, value_of(e, "action_type"), value_of(e, "entity_type"),
           value_of(e, "entity_name")});
    } catch (const BadRecord&) {
    }
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const ActivityEntry& e = entries[i];
    w.record([&] {
      auto value = [&](const char* key) { return value_of(e, key); };
      // Known by its identity; without one, by its values.
      if (!e.key.isEmpty()) {
        if (known.contains(e.key)) return;
      } else if (const auto match = claims.first_unclaimed(
                     i, w.conn(), look_alike + QStringLiteral(" ORDER BY id"),
                     {value("timestamp"), value("user_name"), value("details"), activity_before})) {
        claims.claim(*match);
        return;
      }
      w.conn().execute(
          QStringLiteral("INSERT INTO activity_log (user_name, action_type, entity_type, "
                         "entity_name, details, timestamp, service_key, is_synced) VALUES (?, ?, "
                         "?, ?, ?, ?, ?, 1)"),
          {value("user_name"), value("action_type"), value("entity_type"), value("entity_name"),
           value("details"), value("timestamp"), e.key.isEmpty() ? QVariant() : QVariant(e.key)});
      claims.claim(w.conn().last_insert_rowid());
      if (!e.key.isEmpty()) known.insert(e.key);
      ++added;
    });
  }
  return added > 0 ? LogLines{count_line("log_activity_pulled", added)} : LogLines{};
}

namespace {

// An employee of the list and the service's id it carries: "remote_id" when set, else "id".
struct ListedEmployee {
  const json::Value* item = nullptr;
  QString remote;
};

}  // namespace

LogLines apply_wage_employees(PullWriter& w, const json::Value& answer) {
  int inserted = 0, updated = 0, deactivated = 0;
  // Listed, whatever else of it can be taken: it is not gone. One whose id cannot be read, or is
  // none the service gives, may be any employee here: none goes in this pull.
  QSet<QString> server_ids;
  bool unreadable = false;
  std::vector<ListedEmployee> listed;
  for (const json::Value& raw : list_member(answer, QStringLiteral("employees"), true)) {
    unreadable |= !w.read([&] {
      const json::Value& item = object_record(raw);
      for (const char* key : {"remote_id", "id"}) {
        const json::Value* v = item.find(QString::fromLatin1(key));
        if (is_blank(v)) continue;
        const QString remote = service_id(v).value_or(QString());
        server_ids.insert(remote);
        listed.push_back({&item, remote});
        return;
      }
    });
  }
  for (const ListedEmployee& e : listed) {
    w.record([&] {
      const json::Value& item = *e.item;
      const QString& remote = e.remote;
      auto& conn = w.conn();
      const json::Value* name = item.find(QStringLiteral("name"));
      if (is_blank(name)) return;
      const json::Value* balance = item.find(QStringLiteral("balance"));
      const double balance_number =
          to_cents(is_blank(balance)
                       ? 0.0
                       : record_amount(balance, RecordKind::wage_employee, param(name).toString())
                             .value_or(0));
      const QVariant phone = param_or(item, QStringLiteral("phone"), QString(""));
      const QVariant email = param_or(item, QStringLiteral("email"), QString(""));
      const double salary = figure_or(item, QStringLiteral("monthly_salary"), Figure::price, 0,
                                      {RecordKind::wage_employee, param(name).toString()});
      const QVariant notes = param_or(item, QStringLiteral("notes"), QString(""));
      const std::optional<db::Row> row = conn.fetch_one(
          QStringLiteral("SELECT id, is_synced, balance, is_active FROM wage_employees WHERE "
                         "remote_id = ? ORDER BY id LIMIT 1"),
          {remote});
      if (!row) {
        const std::optional<db::Row> by_name = conn.fetch_one(
            QStringLiteral("SELECT id FROM wage_employees WHERE name = ? AND remote_id IS NULL "
                           "ORDER BY id LIMIT 1"),
            {param(name)});
        if (by_name) {
          conn.execute(QStringLiteral("UPDATE wage_employees SET remote_id = ? WHERE id = ?"),
                       {remote, by_name->integer(0)});
          return;
        }
        if (deletion_pending(conn, QStringLiteral("wage_employees"), remote)) return;
        conn.execute(
            QStringLiteral("INSERT INTO wage_employees (name, phone, email, monthly_salary, "
                           "balance, notes, is_active, remote_id, is_synced, created_at) VALUES "
                           "(?, ?, ?, ?, ?, ?, 1, ?, 1, ?)"),
            {param(name), phone, email, salary, balance_number, notes, remote, clock::now_stamp()});
        ++inserted;
        return;
      }
      const qint64 id = row->integer(0);
      // Local changes waiting for the push win; an employee stopped here stays as it is.
      if (unsynced(*row, 1)) return;
      if (!row->is_null(3) && row->integer(3) == 0) return;
      const bool wages_pending =
          conn.fetch_one(QStringLiteral("SELECT 1 FROM wage_transactions WHERE employee_id = ? "
                                        "AND (is_synced = 0 OR is_synced IS NULL) LIMIT 1"),
                         {id})
              .has_value();
      const double local_balance = row->real(2, 0);
      conn.execute(QStringLiteral("UPDATE wage_employees SET name = ?, phone = ?, email = ?, "
                                  "monthly_salary = ?, balance = ?, notes = ? WHERE id = ?"),
                   {param(name), phone, email, salary,
                    wages_pending ? QVariant(local_balance) : QVariant(balance_number), notes, id});
      if (!wages_pending && std::abs(local_balance - balance_number) > 0.001) ++updated;
    });
  }
  for (const db::Row& r : w.conn().execute(
           QStringLiteral("SELECT id, remote_id FROM wage_employees WHERE remote_id IS NOT NULL "
                          "AND is_active = 1 AND is_synced = 1"))) {
    if (unreadable || server_ids.contains(r.text(1))) continue;
    w.record([&] {
      w.conn().execute(QStringLiteral("UPDATE wage_employees SET is_active = 0 WHERE id = ?"),
                       {r.integer(0)});
      ++deactivated;
    });
  }
  LogLines lines;
  if (inserted > 0) lines << count_line("log_wage_employees_pulled_new", inserted);
  if (updated > 0) lines << count_line("log_wage_employees_balance_synced", updated);
  if (deactivated > 0) lines << count_line("log_wage_employees_removed_synced", deactivated);
  return lines;
}

namespace {

// A wage entry of the list as the pull matches it to a row here.
struct ListedWage {
  qint64 employee_id = 0;
  QVariant type, amount, date, note;
};

// None for an entry without an employee's name or of an employee this computer does not hold.
std::optional<ListedWage> read_wage(db::Connection& conn, const json::Value& raw) {
  const json::Value& item = object_record(raw);
  const json::Value* name = item.find(QStringLiteral("employee_name"));
  if (is_blank(name)) return std::nullopt;
  const std::optional<db::Row> employee = conn.fetch_one(
      QStringLiteral("SELECT id FROM wage_employees WHERE name = ? ORDER BY id LIMIT 1"),
      {param(name)});
  if (!employee) return std::nullopt;
  return ListedWage{employee->integer(0), param(item.find(QStringLiteral("type"))),
                    listed_amount(item.find(QStringLiteral("amount")),
                                  {RecordKind::wage_entry, param(name).toString()}),
                    param(item.find(QStringLiteral("date"))),
                    param(item.find(QStringLiteral("note")))};
}

// The entries here that may stand for a listed one: the employee, type, amount and date, the
// bound; those that hold it whole add its note.
const QString kSameWages =
    QStringLiteral("SELECT id FROM wage_transactions WHERE employee_id = ? AND type IS ? AND ") +
    cents_of("amount") + QStringLiteral(" IS ? AND date IS ? AND id <= ?");

}  // namespace

LogLines apply_wage_transactions(PullWriter& w, const json::Value& answer) {
  int added = 0;
  // Entries have no id: two equal ones are two entries. Each local row stands for one entry of
  // the answer, one waiting to be sent too (it may be that entry, whose answer was lost).
  Claims claims;
  const qint64 wages_before = last_id_before(w.conn(), QStringLiteral("wage_transactions"));
  const json::Array& entries = list_member(answer, QStringLiteral("transactions"), true);
  // Each entry's own row first; one the steps below cannot read, they skip.
  for (size_t i = 0; i < entries.size(); ++i) {
    try {
      if (const auto e = read_wage(w.conn(), entries[i]))
        claims.hold_whole(i, w.conn(), kSameWages + QStringLiteral(" AND note IS ? ORDER BY id"),
                          {e->employee_id, e->type, e->amount, e->date, wages_before, e->note});
    } catch (const BadRecord&) {
    }
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    w.record([&] {
      const std::optional<ListedWage> e = read_wage(w.conn(), entries[i]);
      if (!e) return;
      std::optional<qint64> match = claims.first_unclaimed(
          i, w.conn(), kSameWages + QStringLiteral(" ORDER BY note IS ? DESC, id"),
          {e->employee_id, e->type, e->amount, e->date, wages_before, e->note});
      // An entry sent from here and changed since stays as it is here.
      if (!match)
        match = claims.first_unclaimed(
            i, pushed_rows(w.conn(), QStringLiteral("wage_transactions"),
                           {{QStringLiteral("type"), e->type},
                            {QStringLiteral("amount"), e->amount},
                            {QStringLiteral("date"), e->date}},
                           QStringLiteral("t.employee_id = ?"), {e->employee_id}));
      if (match) {
        claims.claim(*match);
        return;
      }
      w.conn().execute(QStringLiteral("INSERT INTO wage_transactions (employee_id, date, type, "
                                      "amount, note, is_synced) VALUES (?, ?, ?, ?, ?, 1)"),
                       {e->employee_id, e->date, e->type, e->amount, e->note});
      claims.claim(w.conn().last_insert_rowid());
      ++added;
    });
  }
  return added > 0 ? LogLines{count_line("log_wage_transactions_pulled", added)} : LogLines{};
}

}  // namespace pos::cloud::pulls
