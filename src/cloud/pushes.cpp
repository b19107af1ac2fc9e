#include "cloud/pushes.h"

#include <QCryptographicHash>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <vector>

#include "cloud/answer_reading.h"
#include "cloud/deletion_wait.h"
#include "cloud/device_identity.h"
#include "cloud/kept_changes.h"
#include "cloud/row_values.h"
#include "cloud/service_answer.h"
#include "core/activity_log.h"
#include "core/device_id.h"
#include "core/format.h"
#include "core/json.h"
#include "core/text.h"
#include "core/translator.h"
#include "customers/accounts/logic/customer_debt.h"
#include "expenses/logic/expense_store.h"

namespace pos::cloud {

namespace {

const QString kPaymentType = QStringLiteral("سداد دين");

constexpr auto kToldWait = std::chrono::seconds(10);

// One request for one row.
struct Send {
  QString method;
  QString suffix;  // below the store path
  std::optional<json::Value> body;
  // A creating POST: carries an Idempotency-Key, and counts as taken only on the service's
  // answer (service_answer).
  bool creates = false;
  bool only_200 = false;         // 201 counts as a failure
  bool json_headers = true;      // with "Content-Type: application/json"
  const char* id_key = nullptr;  // the answer's member kept in `remote_id`
};

// What a row leads to: a request, nothing (it stays pending), or a mark without a request.
struct Plan {
  enum class Action { Send, Skip, MarkOnly } action = Action::Skip;
  Send send;
};

// Builds the row's request. `assign` is false when the row is only read again to compare it
// with what was sent: then nothing is written.
using BuildFn = std::function<Plan(db::Connection&, const db::Row&, bool assign)>;

struct KindSpec {
  const char* table;
  const char* label;      // the record's name in the sync log, a translation key
  QString columns;        // SELECT ... FROM <table> t [JOIN ...]; first column t.id
  const char* condition;  // besides pending; may be empty
  double timeout;
  bool flagged;
  bool post_only;  // the service keeps every accepted request as a new record
  BuildFn build;
  // Besides pending, for a row to be sent now; unlike `condition`, a row that stops meeting it
  // after its send is still the row that was sent. May be empty.
  const char* ready = "";
  // Told of a row the service refused for what it is (not for the key or a busy moment), with
  // the row as the pending rows were read; may be null.
  void (*refused)(const RequestContext& context, db::Connection& conn, const db::Row& row,
                  const net::Response& answer) = nullptr;
  // Before the rows are sent: what a stop kept from being told is told now; may be null.
  // True when it told any.
  bool (*tell_untold)(const RequestContext& context, db::Connection& conn) = nullptr;
};

// A payment goes up for its customer: her row here, or, once the shop deleted her, what her
// deletion keeps of her, before that deletion goes (DeletionWaitsForPayments).
const QString kPaymentsWithTheirCustomers = DeletionWaitsForPayments::select_payments();

// A payment the service takes before the sale it pays is one it cannot place, and one for a
// customer it does not know yet is refused: it goes once an upload has carried its customer's
// own change (or made her there, deleted here before the service knew her) and every sale of
// her, and once the name the service holds her under is known.
constexpr const char* kAfterTheCustomerAndItsSales =
    "t.customer IS NOT NULL AND (t.customer_synced = 1 OR NOT t.held) AND NOT "
    "t.introduced_later AND NOT EXISTS (SELECT 1 FROM sales_transactions s WHERE s.customer_name "
    "= t.customer_here AND (s.is_synced = 0 OR s.is_synced IS NULL))";

// An answer that refuses the record itself: a request in fault, not a wrong key, a time-out or
// a service too busy.
bool refuses_the_record(int status) {
  return status >= 400 && status < 500 && status != 401 && status != 403 && status != 408 &&
         status != 429;
}

// The refusal of a payment told once: the line and its mark are stored together. The line says
// what holds here when it is told: her debt without it, or, deleted here, no debt at all.
void tell_payment_refused(const RequestContext& context, db::Connection& conn, qint64 id,
                          const QString& customer, double amount, const QString& answer) {
  const bool held_here =
      conn.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM customer_payments p JOIN customers "
                                 "c ON c.id = p.customer_id WHERE p.id = ?)"),
                  {id})
          .toBool();
  context.add_log(
      log_text(held_here ? "log_customer_payment_refused" : "log_customer_payment_refused_deleted",
               {customer, format_amount(amount), answer}),
      [id](db::Connection& log) {
        log.execute(QStringLiteral("UPDATE customer_payments SET refusal_told = 1 WHERE id = ?"),
                    {id});
      });
}

// The refusals a stop kept from being told.
bool tell_payment_refusals(const RequestContext& context, db::Connection& conn) {
  bool told = false;
  for (const db::Row& r : conn.execute(
           DeletionWaitsForPayments::select_payments() +
           QStringLiteral(" WHERE t.service_refusal IS NOT NULL AND COALESCE(t.refusal_told, 0) "
                          "= 0"))) {
    const PaymentWithItsCustomer p = DeletionWaitsForPayments::read_payment(r);
    tell_payment_refused(context, conn, p.id, p.customer_here, p.amount.toDouble(),
                         p.service_refusal);
    told = true;
  }
  return told;
}

// The service refused a payment for good: a request in fault, or a customer it does not hold
// while she is gone here too, so that no upload of hers makes her there first. Her row here keeps
// a payment answered 404 waiting: the customers pull sends her up again, and it goes then. One
// refused is no longer sent nor counted in her debt, which owes its amount again, in one write.
void payment_refused(const RequestContext& context, db::Connection& conn, const db::Row& row,
                     const net::Response& answer) {
  const PaymentWithItsCustomer p = DeletionWaitsForPayments::read_payment(row);
  if (answer.status == 404 && p.held) return;
  const qint64 id = p.id;
  const QString told = refusal_told(answer);
  {
    db::WriteTransaction txn(conn);
    if (!customers::uncount_payment(conn, id, told)) return;
    // Answered for good: nothing of it is to go up.
    conn.execute(
        QStringLiteral("UPDATE customer_payments SET is_synced = 1, refusal_told = 0 WHERE id = ?"),
        {id});
    // The activity log, which holds the payment, tells that it no longer counts.
    log_activity(QStringLiteral("نظام"), QStringLiteral("رفض"), QStringLiteral("عميل"),
                 p.customer_here,
                 QStringLiteral("رفض الخادم دفعة بقيمة ") + number_text(p.amount.toDouble()) +
                     QStringLiteral(" للعميل ") + p.customer_here,
                 &conn);
    txn.commit();
  }
  context.debts_changed();
  tell_payment_refused(context, conn, id, p.customer_here, p.amount.toDouble(), told);
}

bool zero_or_null(const QVariant& v) { return v.isNull() || !v.isValid() || v.toDouble() == 0; }

json::Value or_zero(const QVariant& v) { return zero_or_null(v) ? json::Value(0) : value_of(v); }

QString or_text(const QVariant& v, const QString& fallback) {
  const QString t = v.isNull() ? QString() : v.toString();
  return t.isEmpty() ? fallback : t;
}

// A POST that makes a new record on the service.
Send creating_post(const QString& suffix) {
  Send s;
  s.method = QStringLiteral("POST");
  s.suffix = suffix;
  s.creates = true;
  return s;
}

Plan send(Send s) { return {Plan::Action::Send, std::move(s)}; }
Plan skip() { return {}; }

// A stored invoice line as the service's item: pieces and the cost of one piece.
json::Value receipt_item(const json::Value& line) {
  if (!line.is_object()) throw std::runtime_error("an invoice line that is not an object");
  const auto member = [&line](const char* key) { return line.find(QString::fromUtf8(key)); };
  const auto number_or_zero = [&member](const char* key) -> json::Value {
    const json::Value* v = member(key);
    return v && v->is_number() ? *v : json::Value(0);
  };
  const auto text_or_empty = [&member](const char* key) -> json::Value {
    const json::Value* v = member(key);
    return v && v->is_string() ? *v : json::Value("");
  };
  const json::Value qty = number_or_zero("qty");
  const json::Value* factor = member("unit_factor");
  json::Value pieces = qty;
  if (factor && factor->is_number() && factor->as_double() != 0) {
    pieces = qty.is_int() && factor->is_int() ? json::Value(qty.as_int() * factor->as_int())
                                              : json::Value(qty.as_double() * factor->as_double());
  }
  const json::Value* piece_cost = member("piece_cost");
  json::Value cost = piece_cost ? *piece_cost : number_or_zero("cost");
  const json::Value* expiry = member("expiry_date");
  return json::Value::object({
      {"barcode", text_or_empty("barcode")},
      {"name", text_or_empty("name")},
      {"qty", pieces},
      {"cost", cost},
      {"price", number_or_zero("price")},
      {"special", number_or_zero("special")},
      {"wholesale", number_or_zero("wholesale")},
      {"semi", number_or_zero("semi")},
      {"expiry_date", expiry && expiry->is_string() ? *expiry : json::Value("")},
  });
}

Plan build_receipt(db::Connection&, const db::Row& r, bool) {
  // id, supplier_name, paid_amount, items_json, date, employee_id, device_type,
  // created_by_name, remote_id
  if (r.text(1).isEmpty()) return skip();
  json::Array items;
  if (const auto lines = json::parse(r.text(3)); lines && lines->is_array()) {
    for (const json::Value& line : lines->as_array()) items.push_back(receipt_item(line));
  }
  if (items.empty()) return skip();
  Send s;
  s.body = json::Value::object({
      {"supplier_name", r.text(1)},
      {"items", json::Value(std::move(items))},
      {"paid_amount", or_zero(r[2])},
      {"employee_id", value_of(r[5])},
      {"date", value_of(r[4])},
      {"device_type", or_text(r[6], QStringLiteral("computer"))},
      {"created_by_name", value_of(r[7])},
  });
  const QString remote = r.text(8);
  if (remote.isEmpty()) {
    s.method = QStringLiteral("POST");
    s.suffix = QStringLiteral("/purchase-receipt");
    s.creates = true;
    s.id_key = "receipt_id";
  } else {
    s.method = QStringLiteral("PUT");
    s.suffix = QStringLiteral("/purchase-receipt/") + path_segment(remote);
  }
  return send(std::move(s));
}

Plan build_supplier_payment(db::Connection&, const db::Row& r, bool) {
  // id, supplier_name, amount, note, date, device_type, created_by_name
  if (r.text(1).isEmpty() || zero_or_null(r[2])) return skip();
  Send s = creating_post(QStringLiteral("/supplier-payments"));
  s.body = json::Value::object({
      {"supplier_name", r.text(1)},
      {"amount", value_of(r[2])},
      {"note", r.text(3)},
      {"date", value_of(r[4])},
      {"device_type", or_text(r[5], QStringLiteral("computer"))},
      {"created_by_name", value_of(r[6])},
  });
  return send(std::move(s));
}

Plan build_customer_payment(db::Connection&, const db::Row& r, bool) {
  const PaymentWithItsCustomer p = DeletionWaitsForPayments::read_payment(r);
  if (p.customer.isEmpty() || zero_or_null(p.amount)) return skip();
  Send s = creating_post(QStringLiteral("/customer-payments"));
  json::Object body{
      {"customer_name", p.customer},
      {"amount", value_of(p.amount)},
      {"note", p.note},
      {"date", value_of(p.date)},
  };
  // Taken for the customer of that id whatever either side did to her name.
  if (!p.customer_remote_id.isEmpty())
    body.set(QStringLiteral("customer_remote_id"), p.customer_remote_id);
  s.body = json::Value(std::move(body));
  return send(std::move(s));
}

Plan build_expense(db::Connection& conn, const db::Row& r, bool assign) {
  // id, title, amount, note, date, uuid
  if (r.text(1).isEmpty() || zero_or_null(r[2])) return skip();
  QString uuid = r.text(5);
  if (uuid.isEmpty() && assign) {
    // Stored before the request, so a resend carries the same id.
    uuid = expenses::new_uuid();
    conn.execute(QStringLiteral("UPDATE expenses SET uuid = ? WHERE id = ?"), {uuid, r[0]});
    conn.commit();
  }
  Send s = creating_post(QStringLiteral("/expenses"));
  s.body = json::Value::object({
      {"title", r.text(1)},
      {"amount", value_of(r[2])},
      {"note", r.text(3)},
      {"date", value_of(r[4])},
      {"uuid", uuid},
  });
  return send(std::move(s));
}

Plan build_recipe(db::Connection& conn, const db::Row& r, bool) {
  // id, finished_barcode, name, note, is_active
  Send s;
  s.only_200 = true;
  const QString id = QString::number(r.integer(0));
  if (r.integer(4, 0) != 0) {
    json::Array items;
    for (const db::Row& line :
         conn.execute(QStringLiteral(
                          "SELECT raw_barcode, qty_per_unit FROM recipe_items WHERE recipe_id = ? "
                          "ORDER BY id"),
                      {r[0]})) {
      items.push_back(json::Value::object(
          {{"raw_barcode", value_of(line[0])}, {"qty_per_unit", value_of(line[1])}}));
    }
    s.method = QStringLiteral("POST");
    s.suffix = QStringLiteral("/recipes");
    s.body = json::Value::object({
        {"id", json::Value(r.integer(0))},
        {"finished_barcode", value_of(r[1])},
        {"name", value_of(r[2])},
        {"note", value_of(r[3])},
        {"items", json::Value(std::move(items))},
    });
  } else {
    s.method = QStringLiteral("DELETE");
    s.suffix = QStringLiteral("/recipes/") + id;
  }
  return send(std::move(s));
}

Plan build_wage_employee(db::Connection&, const db::Row& r, bool) {
  // id, remote_id, name, phone, email, monthly_salary, notes, is_active
  if (r.text(2).isEmpty()) return skip();
  const QString remote = r.text(1);
  // Deleted before the service ever heard of it: there is nothing to create or delete there.
  if (remote.isEmpty() && !r.is_null(7) && r.integer(7) == 0) return {Plan::Action::MarkOnly, {}};
  Send s;
  s.body = json::Value::object({
      {"name", r.text(2)},
      {"phone", r.text(3)},
      {"email", r.text(4)},
      {"monthly_salary", or_zero(r[5])},
      {"notes", r.text(6)},
  });
  if (remote.isEmpty()) {
    s.method = QStringLiteral("POST");
    s.suffix = QStringLiteral("/wage-employees");
    s.creates = true;
    s.id_key = "id";
  } else {
    s.method = QStringLiteral("PUT");
    s.suffix = QStringLiteral("/wage-employees/") + path_segment(remote);
    s.only_200 = true;
  }
  return send(std::move(s));
}

Plan build_wage_transaction(db::Connection&, const db::Row& r, bool) {
  // id, employee remote_id, type, amount, note, date
  Send s = creating_post(QStringLiteral("/wage-employees/") + path_segment(r.text(1)) +
                         QStringLiteral("/transactions"));
  s.body = json::Value::object({
      {"type", value_of(r[2])},
      {"amount", value_of(r[3])},
      {"note", r.text(4)},
      {"date", value_of(r[5])},
  });
  return send(std::move(s));
}

ServiceTable service_table(PushKind kind) {
  switch (kind) {
    case PushKind::PurchaseReceipts:
      return ServiceTable::PurchaseReceipts;
    case PushKind::SupplierPayments:
      return ServiceTable::SupplierTransactions;
    case PushKind::CustomerPayments:
      return ServiceTable::CustomerPayments;
    case PushKind::WageEmployees:
      return ServiceTable::WageEmployees;
    case PushKind::WageTransactions:
      return ServiceTable::WageTransactions;
    case PushKind::Recipes:
    case PushKind::Expenses:
      break;
  }
  throw std::logic_error("a push without a service key");
}

const KindSpec& spec(PushKind kind) {
  static const KindSpec specs[kPushKinds] = {
      {"recipes", "push_record_recipe",
       "SELECT t.id, t.finished_barcode, t.name, t.note, t.is_active FROM recipes t", "", 15, false,
       false, build_recipe},
      {"purchase_receipts", "push_record_receipt",
       "SELECT t.id, t.supplier_name, t.paid_amount, t.items_json, t.date, t.employee_id, "
       "t.device_type, t.created_by_name, t.remote_id FROM purchase_receipts t",
       "", 30, true, false, build_receipt},
      {"supplier_transactions", "push_record_supplier_payment",
       "SELECT t.id, t.supplier_name, t.amount, t.note, t.date, t.device_type, t.created_by_name "
       "FROM supplier_transactions t",
       "t.type = 'سداد دين'", 20, true, true, build_supplier_payment},
      {"customer_payments", "push_record_customer_payment", kPaymentsWithTheirCustomers, "", 20,
       true, true, build_customer_payment, kAfterTheCustomerAndItsSales, payment_refused,
       tell_payment_refusals},
      {"expenses", "push_record_expense",
       "SELECT t.id, t.title, t.amount, t.note, t.date, t.uuid FROM expenses t", "", 20, true, true,
       build_expense},
      {"wage_employees", "push_record_wage_employee",
       "SELECT t.id, t.remote_id, t.name, t.phone, t.email, t.monthly_salary, t.notes, "
       "t.is_active FROM wage_employees t",
       "", 20, true, false, build_wage_employee},
      {"wage_transactions", "push_record_wage_transaction",
       "SELECT t.id, e.remote_id, t.type, t.amount, t.note, t.date FROM wage_transactions t "
       "JOIN wage_employees e ON e.id = t.employee_id",
       "e.remote_id IS NOT NULL AND e.remote_id <> ''", 20, true, true, build_wage_transaction},
  };
  return specs[static_cast<int>(kind)];
}

QString pending_sql(const KindSpec& k) {
  QString sql = k.columns + QStringLiteral(" WHERE (t.is_synced = 0 OR t.is_synced IS NULL)");
  if (*k.condition) sql += QStringLiteral(" AND ") + QString::fromUtf8(k.condition);
  if (*k.ready) sql += QStringLiteral(" AND ") + QString::fromUtf8(k.ready);
  return sql + QStringLiteral(" ORDER BY t.id ASC");
}

QString row_sql(const KindSpec& k) {
  QString sql = k.columns + QStringLiteral(" WHERE t.id = ?");
  if (*k.condition) sql += QStringLiteral(" AND ") + QString::fromUtf8(k.condition);
  return sql;
}

// What a request carried, to tell later whether the row still holds it.
QString fingerprint(const Send& s) {
  QString text = s.method + QLatin1Char(' ') + s.suffix;
  if (s.body) text += QLatin1Char('\n') + json::dump(*s.body);
  return QString::fromLatin1(
      QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void ensure_marks_table(db::Connection& conn) {
  conn.execute(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS cloud_push_marks (table_name TEXT NOT NULL, row_id INTEGER "
      "NOT NULL, fingerprint TEXT NOT NULL, body TEXT, PRIMARY KEY (table_name, row_id))"));
  // The body sent lets a pull know the service's copy of a row changed here since.
  if (!conn.table_columns(QStringLiteral("cloud_push_marks")).contains(QStringLiteral("body")))
    conn.execute(QStringLiteral("ALTER TABLE cloud_push_marks ADD COLUMN body TEXT"));
}

std::optional<QString> kept_mark(db::Connection& conn, const KindSpec& k, qint64 id) {
  const QVariant v = conn.scalar(
      QStringLiteral(
          "SELECT fingerprint FROM cloud_push_marks WHERE table_name = ? AND row_id = ?"),
      {QString::fromUtf8(k.table), id});
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

// The row's request as it would be built now; nullopt when the row is gone or sends nothing.
std::optional<QString> current_fingerprint(db::Connection& conn, const KindSpec& k, qint64 id) {
  const auto row = conn.fetch_one(row_sql(k), {id});
  if (!row) return std::nullopt;
  const Plan plan = k.build(conn, *row, false);
  if (plan.action != Plan::Action::Send) return std::nullopt;
  return fingerprint(plan.send);
}

void set_synced(db::Connection& conn, const KindSpec& k, qint64 id) {
  conn.execute(
      QStringLiteral("UPDATE %1 SET is_synced = 1 WHERE id = ?").arg(QString::fromUtf8(k.table)),
      {id});
}

// After an accepted answer, in one short write transaction: what was sent is kept, an id from
// the answer is stored, and the row is marked synced only while it still holds what was sent.
bool mark_accepted(db::Connection& conn, const KindSpec& k, qint64 id, const Send& s,
                   const std::optional<QString>& remote_id) {
  db::WriteTransaction txn(conn);
  const QString sent = fingerprint(s);
  const bool unchanged = current_fingerprint(conn, k, id) == sent;
  conn.execute(QStringLiteral("INSERT OR REPLACE INTO cloud_push_marks (table_name, row_id, "
                              "fingerprint, body) VALUES (?, ?, ?, ?)"),
               {QString::fromUtf8(k.table), id, sent, s.body ? json::dump(*s.body) : QVariant()});
  if (remote_id) {
    conn.execute(
        QStringLiteral("UPDATE %1 SET remote_id = ? WHERE id = ?").arg(QString::fromUtf8(k.table)),
        {*remote_id, id});
  }
  if (unchanged) set_synced(conn, k, id);
  txn.commit();
  return unchanged;
}

// A row the service already holds as its own record: a resend would make a second one.
void keep_local(db::Connection& conn, const KindSpec& k, qint64 id, const QString& kept,
                const RequestContext& context) {
  db::WriteTransaction txn(conn);
  const bool unchanged = current_fingerprint(conn, k, id) == kept;
  set_synced(conn, k, id);
  txn.commit();
  if (!unchanged)
    context.add_log(
        log_text("log_push_change_kept_local", {log_text(QString::fromUtf8(k.label)), id}));
}

// The id the service's answer gives the row, when it is one the service gives (service_id); 0
// names none.
std::optional<QString> answer_id(const json::Value& answer, const Send& s) {
  const json::Value* id = answer.find(QString::fromUtf8(s.id_key));
  if (id && id->is_number() && id->as_double() == 0) return std::nullopt;
  try {
    return service_id(id);
  } catch (const OddId& e) {
    // The service took the record: sent again, it would give the same answer. The row is kept
    // as sent without an id, as after an answer that names none.
    std::fprintf(stderr, "Push to %s: %s in the answer, not kept\n", qUtf8Printable(s.suffix),
                 e.what());
    return std::nullopt;
  }
}

// The identity the row was given when it was made. A row pulled from the service has none: it
// takes one before its first send, kept for every later one.
QString service_key(db::Connection& conn, PushKind kind, qint64 id) {
  const ServiceTable table = service_table(kind);
  const QString sql = QStringLiteral("SELECT service_key FROM %1 WHERE id = ?")
                          .arg(QLatin1String(service_table_name(table)));
  const QString stored = conn.scalar(sql, {id}).toString();
  if (!stored.isEmpty()) return stored;
  db::WriteTransaction txn(conn);
  QString made = conn.scalar(sql, {id}).toString();
  if (made.isEmpty()) made = stamp_service_key(conn, table, id);
  txn.commit();
  return made;
}

}  // namespace

PushRun run_push(PushKind kind, const RequestContext& context, const PushTuning& tuning) {
  const KindSpec& k = spec(kind);
  PushRun run;
  try {
    auto conn = connect_db();
    ensure_marks_table(conn);
    const QString device = device_id(conn);
    bool told = k.tell_untold && k.tell_untold(context, conn);
    const std::vector<db::Row> rows = conn.execute(pending_sql(k));
    run.opened = true;
    run.selected = static_cast<int>(rows.size());
    for (const db::Row& row : rows) {
      if (context.stopped()) break;
      const qint64 id = row.integer(0);
      try {
        if (k.post_only) {
          if (const auto kept = kept_mark(conn, k, id)) {
            keep_local(conn, k, id, *kept, context);
            ++run.kept_local;
            continue;
          }
        }
        const Plan plan = k.build(conn, row, true);
        if (plan.action == Plan::Action::Skip) {
          ++run.skipped;
          continue;
        }
        if (plan.action == Plan::Action::MarkOnly) {
          db::WriteTransaction txn(conn);
          set_synced(conn, k, id);
          txn.commit();
          ++run.marked;
          continue;
        }
        const Send& s = plan.send;
        net::RequestOptions options;
        options.headers = with_device(
            s.json_headers ? context.store_json_headers() : context.store_headers(), device);
        if (s.creates) {
          // The service takes a repeated key as the same record, so a lost answer never
          // applies a payment or a receipt twice.
          const QString key = kind == PushKind::Expenses
                                  ? s.body->find(QStringLiteral("uuid"))->as_string()
                                  : service_key(conn, kind, id);
          options.headers.push_back({QStringLiteral("Idempotency-Key"), key});
        }
        if (s.body) options.json = s.body;
        options.timeout = tuning.timeout.value_or(k.timeout);
        ++run.sent;
        const auto answer =
            context.make_request(s.method, context.store_path() + s.suffix, options);
        if (!answer || !accepted_status(answer->status, s.only_200)) {
          if (answer && k.refused && refuses_the_record(answer->status)) {
            k.refused(context, conn, row, *answer);
            told = true;
          }
          continue;
        }
        // A page in place of the service's answer applied nothing: the row goes again.
        const std::optional<json::Value> taken = s.creates ? service_answer(*answer) : std::nullopt;
        if (s.creates && !taken) {
          std::fprintf(stderr, "Push to %s: no answer of the service (HTTP %d), sent again\n",
                       qUtf8Printable(s.suffix), answer->status);
          continue;
        }
        std::optional<QString> remote_id;
        if (s.id_key && taken) remote_id = answer_id(*taken, s);
        ++run.accepted;
        if (mark_accepted(conn, k, id, s, remote_id)) ++run.marked;
      } catch (const net::HttpError& e) {
        std::fprintf(stderr, "Error pushing %s %lld: %s\n", k.table, static_cast<long long>(id),
                     e.what());
        // The service cannot be reached: the other rows would only fail the same way.
        if (e.is_connection_error()) break;
      } catch (const std::exception& e) {
        // This row alone stays pending.
        std::fprintf(stderr, "Error pushing %s %lld: %s\n", k.table, static_cast<long long>(id),
                     e.what());
      }
    }
    // A line told here is marked told once stored: the next run, which tells what is not, reads
    // the mark.
    if (told && context.shared) context.shared->wait_log_idle(kToldWait);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error pushing %s: %s\n", k.table, e.what());
  } catch (...) {
    std::fprintf(stderr, "Error pushing %s\n", k.table);
  }
  return run;
}

bool change_kept_local(db::Connection& conn, const QString& table, qint64 row_id) {
  if (!conn.table_exists(QStringLiteral("cloud_push_marks"))) return false;
  for (int i = 0; i < kPushKinds; ++i) {
    const KindSpec& k = spec(static_cast<PushKind>(i));
    if (!k.post_only || table != QString::fromUtf8(k.table)) continue;
    const auto kept = kept_mark(conn, k, row_id);
    return kept && current_fingerprint(conn, k, row_id) != *kept;
  }
  return false;
}

namespace {

// Clears a kind's running flag and counts the worker out once, when it ends or never starts.
class WorkerRelease {
 public:
  WorkerRelease(std::shared_ptr<PushState> state, std::atomic<bool>* flag)
      : state_(std::move(state)), flag_(flag) {
    std::lock_guard guard(state_->mutex);
    ++state_->active;
  }
  WorkerRelease(const WorkerRelease&) = delete;
  WorkerRelease& operator=(const WorkerRelease&) = delete;
  ~WorkerRelease() { release(); }
  void release() {
    if (released_.exchange(true)) return;
    if (flag_) flag_->store(false);
    {
      std::lock_guard guard(state_->mutex);
      --state_->active;
    }
    state_->idle.notify_all();
  }

 private:
  std::shared_ptr<PushState> state_;
  std::atomic<bool>* flag_;
  std::atomic<bool> released_{false};
};

}  // namespace

bool launch_push(const std::shared_ptr<PushState>& state, PushKind kind,
                 const RequestContext& context) {
  // The key is looked at by the worker, which may wait for it.
  if (!context.shared || !context.has_store_id() || !context.may_have_api_key()) return false;
  const KindSpec& k = spec(kind);
  std::atomic<bool>* flag = nullptr;
  if (k.flagged) {
    flag = &state->running[static_cast<int>(kind)];
    bool expected = false;
    if (!flag->compare_exchange_strong(expected, true)) return false;
  }
  auto release = std::make_shared<WorkerRelease>(state, flag);
  PushTuning tuning;
  {
    std::lock_guard guard(state->mutex);
    tuning = state->tuning;
  }
  try {
    if (!context.shared->launch([release, kind, context, tuning] {
          if (context.has_api_key()) run_push(kind, context, tuning);
          release->release();
        })) {
      release->release();
      return false;
    }
  } catch (...) {
    release->release();
    return false;
  }
  return true;
}

bool wait_pushes_idle(PushState& state, const RequestContext& context,
                      std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(state.mutex);
  while (state.active > 0) {
    if (context.stopped() || std::chrono::steady_clock::now() >= until) return false;
    // The stop signal does not wake this wait: look again every few milliseconds.
    state.idle.wait_for(lock, std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace pos::cloud
