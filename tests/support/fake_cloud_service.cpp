#include "support/fake_cloud_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace pos::test {

namespace {

QByteArray dump(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

CloudReply answer(const QJsonObject& o, int status = 200) { return {status, dump(o)}; }

QString text(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
  return {};
}

// A stored sale's line text as the line objects the sales pull reads.
QJsonArray lines_of(const QString& items) {
  QJsonArray out;
  if (items.isEmpty()) return out;
  for (const QString& record : items.split(items.contains(" | ") ? " | " : "|")) {
    const QStringList f = record.split('#');
    if (f.size() < 4) continue;
    QJsonObject line{{"name", f[0]},
                     {"quantity", f[1].toDouble()},
                     {"price", f[2].toDouble()},
                     {"total", f[3].toDouble()}};
    if (f.size() > 4 && !f[4].isEmpty()) line["barcode"] = f[4];
    out.append(line);
  }
  return out;
}

// A computer's own record: which computer, and its id there.
using Origin = std::pair<QString, qint64>;

struct Sale {
  QString id;  // the service's
  QString identity;
  qint64 local_id = 0;      // its id on the computer that made it
  QSet<QString> uploaders;  // the devices that sent it, to whom it is "st_" + local_id
  QJsonObject fields;
  bool owned = true;  // its customer was one the service held when it first came
};

// What a computer's record is known by: the identity it carries, or, for a record sent without
// one, the device that sends it and its id there.
QString identity_of(const QJsonValue& item, const QString& device, const char* table) {
  const QString carried = item["service_key"].toString();
  if (!carried.isEmpty()) return carried;
  return device + ':' + table + ':' + text(item["id"]);
}

struct Customer {
  QString id;
  QJsonObject fields;
};

struct Employee {
  QString id;
  QJsonObject fields;
};

}  // namespace

struct FakeCloudService::State {
  QString store_id, api_key;
  mutable std::mutex mutex;
  int next_id = 0;
  int stamps = 0;

  std::map<QString, QJsonObject> products;  // by barcode
  std::map<QString, QJsonObject> categories;
  std::map<QString, Customer> customers;   // by name
  // The id of each customer deleted here and the name she last had: an upload that names that
  // id brings her back.
  std::map<QString, QString> deleted_customers;
  std::map<Origin, QString> customer_ids;  // a computer's customer -> the service's id
  std::map<QString, QJsonObject> suppliers;
  std::vector<Sale> sales;
  std::vector<QJsonObject> payments;
  std::vector<QJsonObject> ledger;  // each with its "id", and its "identity" once uploaded
  std::map<QString, QJsonObject> receipts;
  std::map<QString, QJsonObject> expenses;  // by uuid
  std::vector<Employee> employees;
  std::vector<QJsonObject> wage_entries;
  std::vector<QJsonObject> activity;  // one row per "service_key"; rows sent without one each
  std::map<QString, QJsonObject> production_orders;  // by identity
  // Every change of a customer's debt in the order it came, for a service that keeps a running
  // debt on the customer's record and never below 0 (sales removed later are not followed here).
  bool debts_stop_at_zero = false;
  bool refuse_upload = false;
  std::map<QString, QString> listed_under_id_of;  // a customer's name -> whose id it is listed by
  std::vector<std::pair<QString, double>> debt_moves;
  std::map<QString, CloudReply> by_key;  // Idempotency-Key -> the first answer
  std::map<QString, std::chrono::milliseconds> delays;
  // "METHOD suffix" -> how many more are answered with that status and not applied
  std::map<QString, std::pair<int, int>> failing;
  // Uploads of another computer taken right after the answer to a request: "METHOD suffix".
  std::map<QString, std::pair<QJsonObject, QString>> uploads_after;
  std::map<QString, std::function<void()>> before_answers;  // "METHOD path"
  std::map<QString, CloudReply> pages;  // "METHOD path" -> what answers in the service's place

  QString make_id(const char* prefix) {
    return QString::fromLatin1(prefix) + QString::number(++next_id);
  }
  // Each stamp is later than the one before and than any the computers wrote; or, as a
  // service that stamps to the second does within one second, every stamp is the same.
  bool one_second = false;
  QString stamp() {
    if (!one_second) ++stamps;
    return QDateTime(QDate(2030, 1, 1), QTime(0, 0))
        .addSecs(stamps)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  }

  Employee* employee(const QString& id) {
    for (Employee& e : employees)
      if (e.id == id) return &e;
    return nullptr;
  }

  CloudReply handle(const RecordedRequest& r);
  CloudReply answer_request(const RecordedRequest& r);
  CloudReply handle_store(const RecordedRequest& r, const QString& suffix);
  CloudReply get(const QString& suffix, const QString& device);
  // The answer's members: the customer items taken, each as its own id and the service's id of
  // the customer it is ("customers"), and the customers' deletions not taken ("kept_customers").
  QJsonObject upload(const QJsonObject& body, const QString& device);
  bool upload_names_customers = true;
  bool upload_names_kept = true;
  bool knows_debt_seen = true;
  bool knows_customer_remote_id = true;
  // A customer's deletion that carries the debt the deleting computer showed for her: taken only
  // at her debt here, to the cent; true when it was.
  bool take_customer_deletion(const QJsonValue& tombstone);
  void take_sale(const QJsonValue& item, const QString& device);
  void take_activity(const QJsonArray& rows);
  void rename_customer(const QString& from, const QString& to);
  void remove(const QString& table, const QString& id, const QString& device);
  QJsonObject ledger_entry(const QString& supplier, const QString& type, double amount,
                           const QJsonObject& rest);
  double supplier_debt(const QString& name) const;
  double customer_debt(const QString& name) const;
  // The count of the sales and payments held under the name.
  double recorded_debt(const QString& name) const;
};

FakeCloudService::FakeCloudService(const QString& store_id, const QString& api_key)
    : state_(std::make_unique<State>()) {
  state_->store_id = store_id;
  state_->api_key = api_key;
  stand_in_.on_unrouted(
      [state = state_.get()](const RecordedRequest& r) { return state->handle(r); });
}

FakeCloudService::~FakeCloudService() { stand_in_.stop(); }

void FakeCloudService::delay_next_answer(const QString& method, const QString& suffix,
                                         std::chrono::milliseconds delay) {
  std::lock_guard guard(state_->mutex);
  state_->delays[method + ' ' + suffix] = delay;
}

void FakeCloudService::upload_after_next_answer(const QString& method, const QString& suffix,
                                                const QByteArray& body, const QString& device) {
  std::lock_guard guard(state_->mutex);
  state_->uploads_after[method + ' ' + suffix] = {QJsonDocument::fromJson(body).object(), device};
}

void FakeCloudService::fail_next(const QString& method, const QString& suffix, int times) {
  std::lock_guard guard(state_->mutex);
  state_->failing[method + ' ' + suffix] = {times, 500};
}

void FakeCloudService::refuse_next(const QString& method, const QString& suffix, int status,
                                   int times) {
  std::lock_guard guard(state_->mutex);
  state_->failing[method + ' ' + suffix] = {times, status};
}

void FakeCloudService::ignore_customer_remote_id() {
  std::lock_guard guard(state_->mutex);
  state_->knows_customer_remote_id = false;
}

void FakeCloudService::refuse_next_upload() {
  std::lock_guard guard(state_->mutex);
  state_->refuse_upload = true;
}

void FakeCloudService::answer_next_with_page(const QString& method, const QString& path,
                                             CloudReply page) {
  std::lock_guard guard(state_->mutex);
  state_->pages[method + ' ' + path] = std::move(page);
}

void FakeCloudService::before_answering(const QString& method, const QString& path,
                                        std::function<void()> hook) {
  std::lock_guard guard(state_->mutex);
  state_->before_answers[method + ' ' + path] = std::move(hook);
}

void FakeCloudService::answer_uploads_without_customer_ids() {
  std::lock_guard guard(state_->mutex);
  state_->upload_names_customers = false;
}

void FakeCloudService::answer_uploads_without_kept_customers() {
  std::lock_guard guard(state_->mutex);
  state_->upload_names_kept = false;
}

void FakeCloudService::ignore_debt_seen() {
  std::lock_guard guard(state_->mutex);
  state_->knows_debt_seen = false;
}

void FakeCloudService::list_customer_under_id_of(const QString& name, const QString& other) {
  std::lock_guard guard(state_->mutex);
  state_->listed_under_id_of[name] = other;
}

void FakeCloudService::keep_debts_from_falling_below_zero() {
  std::lock_guard guard(state_->mutex);
  state_->debts_stop_at_zero = true;
}

void FakeCloudService::stamp_in_one_second() {
  std::lock_guard guard(state_->mutex);
  state_->one_second = true;
}

QString FakeCloudService::add_phone_sale(const QJsonObject& fields) {
  std::lock_guard guard(state_->mutex);
  State& s = *state_;
  const QString id = s.make_id("s");
  s.sales.push_back({id, "phone:" + id, 0, {}, fields});
  s.debt_moves.emplace_back(fields["customer_name"].toString(),
                            fields["total_amount"].toDouble() - fields["paid_amount"].toDouble());
  return id;
}

void FakeCloudService::remove(const QString& table, const QString& id) {
  std::lock_guard guard(state_->mutex);
  state_->remove(table, id, QString());
}

double FakeCloudService::customer_debt(const QString& name) const {
  std::lock_guard guard(state_->mutex);
  return state_->customer_debt(name);
}

double FakeCloudService::supplier_debt(const QString& name) const {
  std::lock_guard guard(state_->mutex);
  return state_->supplier_debt(name);
}

QJsonObject FakeCloudService::customer(const QString& name) const {
  std::lock_guard guard(state_->mutex);
  const auto it = state_->customers.find(name);
  if (it == state_->customers.end()) return {};
  QJsonObject item = it->second.fields;
  item["id"] = it->second.id;
  item["debt"] = state_->customer_debt(name);
  return item;
}

QJsonObject FakeCloudService::supplier(const QString& name) const {
  std::lock_guard guard(state_->mutex);
  const auto it = state_->suppliers.find(name);
  if (it == state_->suppliers.end()) return {};
  QJsonObject item = it->second;
  item["debt"] = state_->supplier_debt(name);
  return item;
}

QJsonObject FakeCloudService::product(const QString& barcode) const {
  std::lock_guard guard(state_->mutex);
  const auto it = state_->products.find(barcode);
  return it == state_->products.end() ? QJsonObject() : it->second;
}

int FakeCloudService::sales_without_owner(const QString& name) const {
  std::lock_guard guard(state_->mutex);
  return int(std::count_if(state_->sales.begin(), state_->sales.end(), [&](const Sale& sale) {
    return !sale.owned && sale.fields["customer_name"].toString() == name;
  }));
}

int FakeCloudService::count(const QString& kind) const {
  std::lock_guard guard(state_->mutex);
  const State& s = *state_;
  const std::map<QString, int> sizes{{"products", int(s.products.size())},
                                     {"categories", int(s.categories.size())},
                                     {"customers", int(s.customers.size())},
                                     {"suppliers", int(s.suppliers.size())},
                                     {"sales", int(s.sales.size())},
                                     {"customer_payments", int(s.payments.size())},
                                     {"supplier_transactions", int(s.ledger.size())},
                                     {"expenses", int(s.expenses.size())},
                                     {"wage_employees", int(s.employees.size())},
                                     {"wage_transactions", int(s.wage_entries.size())},
                                     {"activity", int(s.activity.size())},
                                     {"production_orders", int(s.production_orders.size())},
                                     {"receipts", int(s.receipts.size())}};
  const auto it = sizes.find(kind);
  return it == sizes.end() ? -1 : it->second;
}

QStringList FakeCloudService::notes(const QString& kind) const {
  std::lock_guard guard(state_->mutex);
  const State& s = *state_;
  QStringList out;
  if (kind == "customer_payments")
    for (const QJsonObject& p : s.payments) out << p["note"].toString();
  if (kind == "wage_transactions")
    for (const QJsonObject& w : s.wage_entries) out << w["note"].toString();
  out.sort();
  return out;
}

CloudReply FakeCloudService::State::handle(const RecordedRequest& r) {
  {
    std::lock_guard guard(mutex);
    if (const auto p = pages.find(r.method + ' ' + r.path); p != pages.end()) {
      CloudReply page = std::move(p->second);
      pages.erase(p);
      return page;
    }
  }
  CloudReply reply = answer_request(r);
  std::function<void()> hook;
  {
    std::lock_guard guard(mutex);
    if (const auto h = before_answers.find(r.method + ' ' + r.path); h != before_answers.end())
      hook = h->second;
  }
  // Outside the lock: a hook may wait for the computer it arms.
  if (hook) hook();
  return reply;
}

CloudReply FakeCloudService::State::answer_request(const RecordedRequest& r) {
  const QString prefix = QStringLiteral("/stores/");
  if (!r.path.startsWith(prefix)) return answer({});
  if (r.header("X-Store-ID") != store_id || r.header("X-API-Key") != api_key)
    return answer({{"detail", "Invalid API key"}}, 401);
  std::lock_guard guard(mutex);
  if (r.path == QStringLiteral("/stores/sync")) {
    if (std::exchange(refuse_upload, false)) return answer({{"detail", "busy"}}, 500);
    const QJsonObject taken =
        upload(r.json().object(), r.header("X-Device-ID").value_or(QString()));
    QJsonObject reply{{"success", true}};
    if (upload_names_customers) reply["customers"] = taken["customers"];
    if (upload_names_kept) reply["kept_customers"] = taken["kept_customers"];
    return answer(reply);
  }
  const QString store_path = prefix + store_id;
  if (r.path != store_path && !r.path.startsWith(store_path + '/')) return answer({}, 404);
  const QString suffix = r.path.mid(store_path.size());
  if (const auto f = failing.find(r.method + ' ' + suffix); f != failing.end()) {
    const int status = f->second.second;
    if (--f->second.first == 0) failing.erase(f);
    return answer({{"detail", status == 500 ? "busy" : "refused"}}, status);
  }
  const std::optional<QString> key = r.header("Idempotency-Key");
  if (key && by_key.count(*key)) return by_key.at(*key);
  CloudReply reply = handle_store(r, suffix);
  if (key && reply.status < 300) by_key[*key] = reply;
  if (const auto d = delays.find(r.method + ' ' + suffix); d != delays.end()) {
    reply.delay = d->second;
    delays.erase(d);
  }
  if (const auto u = uploads_after.find(r.method + ' ' + suffix); u != uploads_after.end()) {
    upload(u->second.first, u->second.second);
    uploads_after.erase(u);
  }
  return reply;
}

CloudReply FakeCloudService::State::handle_store(const RecordedRequest& r, const QString& suffix) {
  const QStringList part = suffix.split('/', Qt::SkipEmptyParts);
  const QJsonObject body = r.json().object();
  const QString device = r.header("X-Device-ID").value_or(QString());
  if (r.method == "GET") return get(suffix, device);
  if (r.method == "POST" && suffix == "/purchase-receipt") {
    const QString id = make_id("r");
    receipts[id] = body;
    double total = 0;
    for (const QJsonValue& item : body["items"].toArray())
      total += item["qty"].toDouble() * item["cost"].toDouble();
    const QString supplier = body["supplier_name"].toString();
    if (!suppliers.count(supplier)) suppliers[supplier] = QJsonObject{{"name", supplier}};
    // The same purchase may have come first as a ledger row of the bulk upload, from the same
    // computer: another computer's purchase of that second is another purchase.
    auto same = std::find_if(ledger.begin(), ledger.end(), [&](const QJsonObject& e) {
      return !e.contains("receipt") && e.contains("origin") && e["device"] == device &&
             e["type"] == "purchase" && e["supplier_name"].toString() == supplier &&
             e["amount"].toDouble() == total && e["date"] == body["date"];
    });
    if (same == ledger.end()) {
      ledger.push_back(ledger_entry(supplier, "purchase", total,
                                    {{"date", body["date"]},
                                     {"device_type", body["device_type"]},
                                     {"created_by_name", body["created_by_name"]}}));
      same = ledger.end() - 1;
      (*same)["device"] = device;
    }
    (*same)["receipt"] = id;
    (*same)["paid"] = body["paid_amount"].toDouble();
    return answer({{"receipt_id", id}});
  }
  if (r.method == "POST" && suffix == "/supplier-payments") {
    // Or it came first as a ledger row of the bulk upload.
    const bool uploaded = std::any_of(ledger.begin(), ledger.end(), [&](const QJsonObject& e) {
      return e.contains("origin") && e["device"] == device && e["type"] == "payment" &&
             e["supplier_name"] == body["supplier_name"] &&
             e["amount"].toDouble() == body["amount"].toDouble() && e["date"] == body["date"];
    });
    if (!uploaded) {
      ledger.push_back(ledger_entry(body["supplier_name"].toString(), "payment",
                                    body["amount"].toDouble(), body));
      ledger.back()["device"] = device;
    }
    return answer({{"success", true}});
  }
  if (r.method == "POST" && suffix == "/customer-payments") {
    // A payment is the customer's whose id it carries, whatever name it carries; one without
    // an id, or sent to a service that does not know the member, is its customer's by name. An
    // id or a name no customer here holds is refused.
    QString name = body["customer_name"].toString();
    const QString remote = text(body["customer_remote_id"]);
    if (knows_customer_remote_id && !remote.isEmpty()) {
      const auto at = std::find_if(customers.begin(), customers.end(),
                                   [&](const auto& c) { return c.second.id == remote; });
      if (at == customers.end()) return answer({{"detail", "no such customer"}}, 404);
      name = at->first;
    } else if (!customers.count(name)) {
      return answer({{"detail", "no such customer"}}, 404);
    }
    QJsonObject payment = body;
    payment.remove("customer_remote_id");
    payment["customer_name"] = name;
    payments.push_back(payment);
    debt_moves.emplace_back(name, -body["amount"].toDouble());
    return answer({{"success", true}});
  }
  if (r.method == "POST" && suffix == "/expenses") {
    const QString uuid = body["uuid"].toString();
    if (!expenses.count(uuid)) expenses[uuid] = body;
    return answer({{"success", true}});
  }
  if (r.method == "POST" && suffix == "/wage-employees") {
    Employee e{make_id("w"), body};
    employees.push_back(e);
    return answer({{"id", e.id}});
  }
  if (part.size() == 3 && part[0] == "wage-employees" && part[2] == "transactions") {
    const Employee* e = employee(QUrl::fromPercentEncoding(part[1].toUtf8()));
    if (!e) return answer({{"detail", "no such employee"}}, 404);
    QJsonObject entry = body;
    entry["employee_name"] = e->fields["name"];
    entry["employee"] = e->id;
    wage_entries.push_back(entry);
    return answer({{"success", true}});
  }
  if (part.size() == 2 && part[0] == "wage-employees") {
    const QString id = QUrl::fromPercentEncoding(part[1].toUtf8());
    for (auto it = employees.begin(); it != employees.end(); ++it) {
      if (it->id != id) continue;
      if (r.method == "DELETE") {
        employees.erase(it);
      } else {
        it->fields = body;
      }
      return answer({{"success", true}});
    }
    return answer({{"detail", "no such employee"}}, 404);
  }
  if (part.size() == 2 && part[0] == "purchase-receipt") {
    const QString id = QUrl::fromPercentEncoding(part[1].toUtf8());
    if (!receipts.count(id)) return answer({{"detail", "no such receipt"}}, 404);
    std::erase_if(ledger, [&](const QJsonObject& e) { return e["receipt"].toString() == id; });
    receipts.erase(id);
    return answer({{"success", true}});
  }
  if (part.size() == 3 && part[0] == "supplier-transactions") {
    const QString id = QUrl::fromPercentEncoding(part[1].toUtf8());
    for (auto it = ledger.begin(); it != ledger.end(); ++it) {
      if ((*it)["id"].toString() != id) continue;
      if (part[2] == "delete-purchase") {
        ledger.erase(it);
      } else {
        double total = 0;
        for (const QJsonValue& item : body["items"].toArray()) total += item["total"].toDouble();
        (*it)["amount"] = total;
        (*it)["paid"] = body["paid_amount"].toDouble();
      }
      return answer({{"success", true}});
    }
    return answer({{"detail", "no such entry"}}, 404);
  }
  if (r.method == "POST" && suffix == "/activity_log/batch") {
    take_activity(r.json().array());
    return answer({{"success", true}});
  }
  return answer({{"success", true}});
}

// A row sent again under its key (a batch whose answer was lost) is the row already held.
void FakeCloudService::State::take_activity(const QJsonArray& rows) {
  for (const QJsonValue& entry : rows) {
    const QJsonObject row = entry.toObject();
    const QString key = row["service_key"].toString();
    const bool held =
        !key.isEmpty() && std::any_of(activity.begin(), activity.end(), [&](const QJsonObject& a) {
          return a["service_key"].toString() == key;
        });
    if (!held) activity.push_back(row);
  }
}

QJsonObject FakeCloudService::State::ledger_entry(const QString& supplier, const QString& type,
                                                  double amount, const QJsonObject& rest) {
  QJsonObject e{
      {"id", make_id("t")}, {"supplier_name", supplier}, {"type", type}, {"amount", amount}};
  for (const char* key :
       {"note", "date", "items_json", "invoice_number", "device_type", "created_by_name"})
    if (rest.contains(key)) e[key] = rest[key];
  return e;
}

double FakeCloudService::State::supplier_debt(const QString& name) const {
  double debt = 0;
  for (const QJsonObject& e : ledger) {
    if (e["supplier_name"].toString() != name) continue;
    const bool purchase = e["type"].toString() == "purchase";
    debt += purchase ? e["amount"].toDouble() - e["paid"].toDouble() : -e["amount"].toDouble();
  }
  return debt;
}

double FakeCloudService::State::customer_debt(const QString& name) const {
  if (!debts_stop_at_zero) return recorded_debt(name);
  double debt = 0;
  for (const auto& [customer, change] : debt_moves)
    if (customer == name) debt = std::max(0.0, debt + change);
  return debt;
}

double FakeCloudService::State::recorded_debt(const QString& name) const {
  double debt = 0;
  for (const Sale& s : sales)
    if (s.fields["customer_name"].toString() == name)
      debt += s.fields["total_amount"].toDouble() - s.fields["paid_amount"].toDouble();
  for (const QJsonObject& p : payments)
    if (p["customer_name"].toString() == name) debt -= p["amount"].toDouble();
  return debt;
}

CloudReply FakeCloudService::State::get(const QString& suffix, const QString& device) {
  QJsonArray list;
  const auto listed = [&](const char* member, bool success = true) {
    QJsonObject o{{member, list}};
    if (success) o["success"] = true;
    return answer(o);
  };
  if (suffix.isEmpty()) return answer({{"store", QJsonObject{{"name_ar", store_id}}}});
  if (suffix == "/products") {
    for (const auto& [barcode, p] : products) list.append(p);
    return listed("products", false);
  }
  if (suffix == "/categories") {
    for (const auto& [name, c] : categories) list.append(c);
    return listed("categories", false);
  }
  if (suffix == "/activity_log") {
    for (const QJsonObject& a : activity) list.append(a);
    return listed("activity", false);
  }
  if (suffix == "/suppliers") {
    for (const auto& [name, s] : suppliers) {
      QJsonObject item = s;
      item["debt"] = supplier_debt(name);
      list.append(item);
    }
    return listed("suppliers", false);
  }
  if (suffix == "/suppliers/history/all") {
    for (QJsonObject e : ledger) {
      for (const char* own : {"receipt", "paid", "origin", "device", "identity"}) e.remove(own);
      list.append(e);
    }
    return listed("transactions");
  }
  if (suffix == "/customers/history/all") {
    QJsonArray paid;
    for (const Sale& s : sales) {
      QJsonObject item = s.fields;
      item["id"] = s.uploaders.contains(device) ? "st_" + QString::number(s.local_id) : s.id;
      item["items_detail"] = lines_of(s.fields["items_detail"].toString());
      list.append(item);
    }
    for (const QJsonObject& p : payments) paid.append(p);
    return answer({{"success", true}, {"sales", list}, {"payments", paid}});
  }
  if (suffix == "/customers") {
    for (const auto& [name, c] : customers) {
      QJsonObject item = c.fields;
      item["id"] = c.id;
      if (const auto as = listed_under_id_of.find(name); as != listed_under_id_of.end())
        if (const auto other = customers.find(as->second); other != customers.end())
          item["id"] = other->second.id;
      item["debt"] = customer_debt(name);
      list.append(item);
    }
    return listed("customers");
  }
  if (suffix == "/expenses") {
    for (const auto& [uuid, e] : expenses) list.append(e);
    return listed("expenses");
  }
  if (suffix == "/production-orders") {
    for (const auto& [identity, o] : production_orders) list.append(o);
    return listed("production_orders");
  }
  if (suffix == "/wage-employees") {
    for (const Employee& e : employees) {
      QJsonObject item = e.fields;
      item["id"] = e.id;
      double balance = 0;
      for (const QJsonObject& w : wage_entries)
        if (w["employee"].toString() == e.id)
          balance += (w["type"].toString() == "due" ? 1 : -1) * w["amount"].toDouble();
      item["balance"] = balance;
      list.append(item);
    }
    return listed("employees");
  }
  if (suffix == "/wage-employees/history/all") {
    for (QJsonObject w : wage_entries) {
      w.remove("employee");
      list.append(w);
    }
    return listed("transactions");
  }
  return answer({});
}

QJsonObject FakeCloudService::State::upload(const QJsonObject& body, const QString& device) {
  QJsonArray taken, kept;
  for (const QJsonValue& v : body["categories"].toArray())
    categories[v["name"].toString()] = v.toObject();
  for (const QJsonValue& v : body["products"].toArray()) {
    QJsonObject p = v.toObject();
    p["last_updated"] = stamp();
    products[p["barcode"].toString()] = p;
  }
  for (const QJsonValue& v : body["suppliers"].toArray()) {
    QJsonObject s{{"name", v["name"]}, {"phone", v["phone"]}, {"opening_debt", v["opening_debt"]}};
    suppliers[v["name"].toString()] = s;
  }
  for (const QJsonValue& v : body["customers"].toArray()) {
    // Known by the service's id when it carries one, whatever computer sends it; else by its id
    // on that computer, so a rename there renames it here, whatever name it had taken since. The
    // name it carries stands, and its sales and payments are its own and go with it.
    const QString name = v["name"].toString();
    const Origin origin{device, v["id"].toVariant().toLongLong()};
    const auto with_id = [&](const QString& id) {
      return std::find_if(customers.begin(), customers.end(),
                          [&](const auto& c) { return c.second.id == id; });
    };
    auto at = customers.end();
    const QString remote = text(v["remote_id"]);
    if (!remote.isEmpty()) at = with_id(remote);
    // Deleted here, and sent again under her id by a computer that still holds her: she is made
    // again under it with the name the item carries, her sales and payments with her, and her
    // debt counted again from them.
    const auto gone = at == customers.end() && !remote.isEmpty() ? deleted_customers.find(remote)
                                                                 : deleted_customers.end();
    const bool back = gone != deleted_customers.end();
    if (!back && at == customers.end())
      if (const auto known = customer_ids.find(origin); known != customer_ids.end())
        at = with_id(known->second);
    if (!back && at == customers.end()) at = customers.find(name);
    Customer c{make_id("c"), {}};
    if (back) {
      c.id = remote;
      if (gone->second != name) rename_customer(gone->second, name);
      deleted_customers.erase(gone);
    } else if (at != customers.end()) {
      c = at->second;
      const QString was = at->first;
      customers.erase(at);
      if (was != name) rename_customer(was, name);
    }
    QJsonObject fields = v.toObject();
    fields.remove("id");
    fields.remove("remote_id");
    fields.remove("debt");  // never taken from an upload
    c.fields = fields;
    customers[name] = c;
    customer_ids[origin] = c.id;
    // Deleted here and brought back by a computer that still holds records of hers: her debt is
    // counted again from every sale and payment held under her name, as if never deleted.
    if (back || v["brought_back"].toBool()) {
      std::erase_if(debt_moves, [&](const auto& move) { return move.first == name; });
      debt_moves.emplace_back(name, recorded_debt(name));
    }
    taken.append(QJsonObject{{"id", v["id"]}, {"remote_id", c.id}});
  }
  for (const QJsonValue& v : body["sales_transactions"].toArray()) take_sale(v, device);
  for (const QJsonValue& v : body["supplier_payments"].toArray()) {
    // A ledger row is known by its id on the computer that sent it; its receipt may have come
    // first from that computer.
    const double amount = v["payment_amount"].toDouble();
    const qint64 origin = v["id"].toVariant().toLongLong();
    const QString identity = identity_of(v, device, "supplier_transactions");
    const bool known = std::any_of(ledger.begin(), ledger.end(),
                                   [&](const QJsonObject& e) { return e["identity"] == identity; });
    if (known) continue;
    QString type = v["type"].toString();
    if (type == QStringLiteral("سداد دين")) type = "payment";
    auto receipt = std::find_if(ledger.begin(), ledger.end(), [&](const QJsonObject& e) {
      return e.contains("receipt") && !e.contains("origin") && e["device"] == device &&
             e["type"] == type && e["supplier_name"] == v["supplier_name"] &&
             e["amount"].toDouble() == amount && e["date"] == v["date"];
    });
    if (receipt == ledger.end()) {
      ledger.push_back(ledger_entry(v["supplier_name"].toString(), type, amount, v.toObject()));
      receipt = ledger.end() - 1;
      (*receipt)["device"] = device;
    } else {
      for (const char* key : {"note", "items_json"})
        if (v.toObject().contains(key)) (*receipt)[key] = v[key];
    }
    (*receipt)["origin"] = origin;
    (*receipt)["identity"] = identity;
  }
  for (const QJsonValue& v : body["production_orders"].toArray()) {
    const QString identity = identity_of(v, device, "production_orders");
    if (!production_orders.count(identity)) {
      QJsonObject o = v.toObject();
      o["id"] = make_id("o");
      o.remove("service_key");
      production_orders[identity] = o;
    }
  }
  for (const QJsonValue& v : body["deleted_records"].toArray()) {
    if (!take_customer_deletion(v)) {
      kept.append(v["id"]);
      continue;
    }
    remove(v["table"].toString(), text(v["id"]), device);
  }
  return {{"customers", taken}, {"kept_customers", kept}};
}

bool FakeCloudService::State::take_customer_deletion(const QJsonValue& v) {
  if (v["table"].toString() != "customers" || !v.toObject().contains("debt_seen") ||
      !knows_debt_seen)
    return true;
  const QString id = text(v["id"]);
  const auto at = std::find_if(customers.begin(), customers.end(),
                               [&](const auto& c) { return c.second.id == id || c.first == id; });
  if (at == customers.end()) return true;
  const auto cents = [](double amount) { return std::llround(amount * 100); };
  // Her debt as every computer shows it: the count here and the debt she was added with.
  const double debt = customer_debt(at->first) + at->second.fields["opening_debt"].toDouble();
  return cents(debt) == cents(v["debt_seen"].toDouble());
}

void FakeCloudService::State::take_sale(const QJsonValue& v, const QString& device) {
  QJsonObject fields = v.toObject();
  fields.remove("id");
  fields.remove("service_key");
  fields.remove("remote_id");
  const auto owed = [](const QJsonObject& f) {
    return f["total_amount"].toDouble() - f["paid_amount"].toDouble();
  };
  // By the service's id, whichever computer sends it; a computer's own sale by its identity.
  const QString remote = text(v["remote_id"]);
  const QString identity = identity_of(v, device, "sales_transactions");
  const auto known = std::find_if(sales.begin(), sales.end(), [&](const Sale& s) {
    return remote.isEmpty() ? s.identity == identity : s.id == remote;
  });
  if (known == sales.end()) {
    // Deleted here since that computer pulled it: the deletion stands.
    if (!remote.isEmpty()) return;
    sales.push_back({make_id("s"),
                     identity,
                     v["id"].toVariant().toLongLong(),
                     {device},
                     fields,
                     customers.count(fields["customer_name"].toString()) > 0});
    debt_moves.emplace_back(fields["customer_name"].toString(), owed(fields));
    return;
  }
  // "st_" + its local id names it only to the computers that made it.
  if (remote.isEmpty()) known->uploaders.insert(device);
  // Sent again, corrected or under another customer's name: it takes what it carries, and the
  // debt moves by the difference.
  const QString was = known->fields["customer_name"].toString();
  const QString now = fields["customer_name"].toString();
  if (was != now) {
    debt_moves.emplace_back(was, -owed(known->fields));
    debt_moves.emplace_back(now, owed(fields));
  } else if (const double change = owed(fields) - owed(known->fields); change != 0) {
    debt_moves.emplace_back(now, change);
  }
  known->fields = fields;
}

void FakeCloudService::State::rename_customer(const QString& from, const QString& to) {
  for (Sale& s : sales)
    if (s.fields["customer_name"].toString() == from) s.fields["customer_name"] = to;
  for (QJsonObject& p : payments)
    if (p["customer_name"].toString() == from) p["customer_name"] = to;
  for (auto& [customer, change] : debt_moves)
    if (customer == from) customer = to;
}

void FakeCloudService::State::remove(const QString& table, const QString& id,
                                     const QString& device) {
  if (table == "products") products.erase(id);
  if (table == "categories") categories.erase(id);
  if (table == "customers")
    std::erase_if(customers, [&](const auto& c) {
      if (c.second.id != id && c.first != id) return false;
      // A running debt lives on the customer's record and goes with it; her sales and payments
      // stay under her name.
      std::erase_if(debt_moves, [&](const auto& move) { return move.first == c.first; });
      deleted_customers[c.second.id] = c.first;
      return true;
    });
  if (table == "sales_transactions")
    std::erase_if(sales, [&](const Sale& s) {
      return s.id == id ||
             (s.uploaders.contains(device) && "st_" + QString::number(s.local_id) == id);
    });
  if (table == "supplier_transactions")
    std::erase_if(ledger, [&](const QJsonObject& e) { return e["id"].toString() == id; });
}

}  // namespace pos::test
