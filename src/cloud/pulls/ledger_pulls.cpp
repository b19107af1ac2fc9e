// Pulls that link, update and remove: sales and customer payments, the supplier ledger and
// products.

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "catalog/logic/product_rows.h"
#include "catalog/logic/stock_move.h"
#include "cloud/kept_changes.h"
#include "cloud/pulled_pictures.h"
#include "cloud/pulls/pulls.h"
#include "core/clock.h"
#include "core/customer_names.h"
#include "core/text.h"
#include "core/translator.h"
#include "customers/accounts/logic/customer_debt.h"
#include "sales/logic/remote_sales.h"
#include "sales/logic/sale_store.h"

namespace pos::cloud::pulls {

namespace {

// A line field in its plain text form: whole JSON numbers as integers, other numbers by
// number_text, texts unchanged.
QString field_text(const json::Value* v) {
  if (!v || v->is_null()) return {};
  if (v->is_int()) return QString::number(v->as_int());
  if (v->is_double()) return number_text(v->as_double());
  if (v->is_bool()) return v->as_bool() ? QStringLiteral("True") : QStringLiteral("False");
  if (v->is_string()) return v->as_string();
  return json::dump(*v);
}

// A quantity or price for the computed total: blank counts as 0; nullopt when unreadable.
std::optional<double> total_factor(const json::Value* v) {
  if (is_blank(v)) return 0.0;
  return line_text_number(v);
}

const json::Value* first_present(const json::Value& item, const char* a, const char* b) {
  const json::Value* v = item.find(QString::fromLatin1(a));
  return v ? v : item.find(QString::fromLatin1(b));
}

}  // namespace

std::optional<QString> _items_detail_to_pipe_text(const json::Value* items) {
  if (is_blank(items) || !items->is_array()) return std::nullopt;
  const json::Value one(1);
  const json::Value zero(0);
  QList<QStringList> records;
  for (const json::Value& line : items->as_array()) {
    if (!line.is_object()) continue;
    const json::Value* qty = first_present(line, "quantity", "qty");
    if (!qty) qty = &one;
    const json::Value* price = first_present(line, "price", "unit_price");
    if (!price) price = &zero;
    const json::Value* total = first_present(line, "total", "line_total");
    QString total_text;
    if (total && !total->is_null()) {
      line_text_number(total);
      total_text = field_text(total);
    } else {
      const std::optional<double> q = total_factor(qty), p = total_factor(price);
      if (q && p && !amount_in_range(*q * *p))
        throw BadRecord("a line whose total no amount holds");
      total_text = q && p ? number_text(*q * *p) : QStringLiteral("0");
    }
    // Kept as the text it came as, but never a figure no amount holds.
    line_text_number(qty);
    line_text_number(price);
    const json::Value* barcode = line.find(QStringLiteral("barcode"));
    records << QStringList{
        field_text(line.find(QStringLiteral("name"))), field_text(qty), field_text(price),
        total_text,
        is_blank(barcode) && !(barcode && barcode->is_number()) ? QString() : field_text(barcode)};
  }
  if (records.isEmpty()) return std::nullopt;
  return join_line_records(records);
}

namespace {

// --- The sales list, read once ---------------------------------------------------------------

// A sale of the list as far as every step needs it of every sale before the first is taken:
// its identity. The rest of it is read with its own record (read_sale), so that a long history
// is not held twice over.
struct ListedSale {
  const json::Value* item = nullptr;
  std::optional<QString> remote;  // the service's id; none when it sent none
  bool own = false;               // an "st_" id: this computer's own upload
  std::optional<qint64> local;    // the sale here that id names; none when its rest is no number
};

struct SalesList {
  // In the answer's order; an id named twice is taken by its first item.
  std::vector<ListedSale> sales;
  QSet<QString> ids;  // the service's ids the list names
  // This computer's own sales that the list names by their "st_" ids, taken from the start, so
  // that no look-alike takes them.
  QSet<qint64> own;
  // The names the service files sales and payments under. A rename there moves all of a
  // customer's records, so a sale that left a name still in use left its customer.
  QSet<QString> names_in_use;
  // A sale whose id cannot be read, or is none the service gives, may be any sale here: none is
  // taken as deleted elsewhere.
  bool unreadable = false;
};

SalesList read_list(PullWriter& w, const json::Array& sales, const json::Array& payments) {
  SalesList list;
  const auto name_in_use = [&](const json::Value& raw) {
    const json::Value* name = raw.is_object() ? raw.find(QStringLiteral("customer_name")) : nullptr;
    if (name && name->is_string()) list.names_in_use.insert(name->as_string());
  };
  for (const json::Value& raw : payments) name_in_use(raw);
  for (const json::Value& raw : sales) {
    name_in_use(raw);
    const bool read = w.read([&] {
      ListedSale s;
      s.item = &object_record(raw);
      s.remote = service_id(raw.find(QStringLiteral("id")));
      if (s.remote) {
        const qsizetype before = list.ids.size();
        list.ids.insert(*s.remote);
        if (list.ids.size() == before) return;
      }
      s.own = s.remote && sales::is_own_upload_id(*s.remote);
      if (s.own) s.local = sales::sale_of_own_upload_id(*s.remote);
      if (s.local) list.own.insert(*s.local);
      list.sales.push_back(std::move(s));
    });
    if (!read) list.unreadable = true;
  }
  return list;
}

// A sale of the list as its record reads, in the values the columns here take.
struct ServiceSale {
  const ListedSale* listed = nullptr;
  QVariant customer;                     // null when it names none
  std::optional<QString> customer_name;  // the same when it is a text: the name a sale follows
  QVariant date;
  sales::SaleFigures figures;  // a key it left out keeps what is stored
};

// BadRecord for a value that is a list or an object.
ServiceSale read_sale(const ListedSale& listed) {
  const json::Value& item = *listed.item;
  const auto sent = [&](const char* key) {
    const json::Value* v = item.find(QString::fromLatin1(key));
    return v ? std::optional<QVariant>(param(v)) : std::nullopt;
  };
  const json::Value* customer = item.find(QStringLiteral("customer_name"));
  const json::Value* lines = item.find(QStringLiteral("items_detail"));
  std::optional<QVariant> lines_value;
  if (lines) {
    const std::optional<QString> text = _items_detail_to_pipe_text(lines);
    lines_value = text ? QVariant(*text) : QVariant();
  }
  ServiceSale s;
  s.listed = &listed;
  s.customer = param(customer);
  if (customer && customer->is_string()) s.customer_name = customer->as_string();
  s.date = param(item.find(QStringLiteral("date")));
  s.figures = {sent("total_amount"),   sent("paid_amount"),    sent("remaining_debt"),
               std::move(lines_value), sent("payment_method"), sent("due_date")};
  return s;
}

// --- The steps of one sale -------------------------------------------------------------------

// The sale here a listed sale stands for, and how it was found.
struct SaleHere {
  enum class By {
    nothing,        // none: the sale is new here
    id,             // linked by the service's id
    own_id,         // this computer's own sale, which its "st_" id links now
    own_elsewhere,  // this computer's own sale, linked already under another id: left alone
    values,         // a sale no id can link, found by its customer, total and date
  };
  By by = By::nothing;
  qint64 id = 0;
  // By id or own id: its id, customer_name, is_synced and remote_id, then kFigureColumns.
  std::optional<db::Row> row;
};
constexpr int kHereFigures = 4;

const QString& here_sql(bool by_remote) {
  static const QString head = QStringLiteral(
                                  "SELECT id, customer_name, is_synced, remote_id, %1 FROM "
                                  "sales_transactions WHERE ")
                                  .arg(QLatin1String(sales::kFigureColumns));
  static const QString remote = head + QStringLiteral("remote_id = ?");
  static const QString local = head + QStringLiteral("id = ?");
  return by_remote ? remote : local;
}

// Link: reads only, so that a sale refused for its figures leaves its row as it was.
SaleHere find_here(db::Connection& conn, const ServiceSale& s, const QSet<qint64>& claimed,
                   qint64 sales_before) {
  using By = SaleHere::By;
  const ListedSale& l = *s.listed;
  if (l.remote)
    if (auto row = conn.fetch_one(here_sql(true), {*l.remote}))
      return {By::id, row->integer(0), std::move(row)};
  if (l.local) {
    auto row = conn.fetch_one(here_sql(false), {*l.local});
    if (!row) return {};
    const By by = row->is_null(3) ? By::own_id : By::own_elsewhere;
    return {by, row->integer(0), std::move(row)};
  }
  if (l.own) return {};
  // Only a row no id can link: uploaded from here and not named by the answer, or pulled
  // earlier from a record without an id. A sale not yet uploaded is never another's.
  static const QString look_alike = QStringLiteral(
      "SELECT id FROM sales_transactions WHERE customer_name = ? AND total_amount = ? AND date = "
      "? AND remote_id IS NULL AND is_synced = 1 AND id <= ? ORDER BY id");
  if (const auto match = first_unclaimed(
          conn, look_alike,
          {s.customer, s.figures.total_amount.value_or(QVariant()), s.date, sales_before}, claimed))
    return {By::values, *match, {}};
  return {};
}

// Whether the sale here takes the service's figures: one with no edit waiting here, but not an
// own sale that a rename sends up again now, under the name it holds here.
bool takes_figures(const ServiceSale& s, const SaleHere& here) {
  if (here.by != SaleHere::By::id && here.by != SaleHere::By::own_id) return false;
  const db::Row& row = *here.row;
  if (row.is_null(2)) return false;
  if (row.integer(2) == sales::kResendOnceListed) return same_value(row[1], s.customer);
  return row.integer(2) == 1;
}

// Check: the figures the sale would hold, each the service's over the one stored here.
std::optional<sales::FiguresFault> figures_refused(const ServiceSale& s, const SaleHere& here) {
  if (here.by == SaleHere::By::nothing) return sales::figures_fault(s.figures);
  if (!takes_figures(s, here)) return std::nullopt;
  return sales::figures_fault(s.figures, sales::stored_amounts(*here.row, kHereFigures));
}

// The link written; and an own sale a rename marked to go up again settled by the name the list
// files it under.
void take_link(db::Connection& conn, const ServiceSale& s, const SaleHere& here,
               QSet<qint64>& claimed) {
  const ListedSale& l = *s.listed;
  switch (here.by) {
    case SaleHere::By::own_id:
      sales::link_remote_sale(conn, here.id, *l.remote, true);
      sales::settle_rename_resend(conn, here.id, s.customer);
      break;
    case SaleHere::By::id:
      if (here.row->integer(2) == sales::kResendOnceListed)
        sales::settle_rename_resend(conn, here.id, s.customer);
      break;
    case SaleHere::By::values:
      sales::link_remote_sale(conn, here.id, l.remote ? QVariant(*l.remote) : QVariant(), false);
      claimed.insert(here.id);
      break;
    case SaleHere::By::nothing:
    case SaleHere::By::own_elsewhere:
      break;
  }
}

// A sale linked here follows the service to the customer it now stands under.
void follow_customer(db::Connection& conn, const ServiceSale& s, const SaleHere& here,
                     const QSet<QString>& names_in_use) {
  if (!s.customer_name) return;
  const bool own = here.by == SaleHere::By::own_id;
  const bool linked = here.by == SaleHere::By::id &&
                      here.row->integer(2) != sales::kResendOnceListed &&
                      here.row->text(1) != *s.customer_name;
  if (own || linked)
    sales::follow_remote_customer(conn, here.id, *s.customer_name,
                                  names_in_use.contains(here.row->text(1)));
}

void take_figures(db::Connection& conn, const ServiceSale& s, const SaleHere& here) {
  if (takes_figures(s, here))
    sales::take_service_figures(conn, here.id, *here.row, kHereFigures, s.figures);
}

void insert_new(db::Connection& conn, const ServiceSale& s) {
  const sales::SaleFigures& f = s.figures;
  const ListedSale& l = *s.listed;
  sales::insert_remote_sale(
      conn, {s.customer, f.total_amount.value_or(0), f.paid_amount.value_or(0),
             f.remaining_debt.value_or(0), f.payment_method.value_or(QVariant()),
             f.items_detail.value_or(QVariant()), s.date, f.due_date.value_or(QVariant()),
             l.remote ? QVariant(*l.remote) : QVariant()});
}

// A sale refused for its figures, as the sync log names it.
struct RefusedSale {
  QString id;
  QString customer;
  QString date;
  sales::FiguresFault fault;
};

// The shop is told of each refused sale, the first few by name.
constexpr int kNamedRefusals = 10;

LogText refusal_line(const RefusedSale& r) {
  const char* reason = "log_sale_figures_not_a_number";
  switch (r.fault) {
    case sales::FiguresFault::not_a_number:
      break;
    case sales::FiguresFault::out_of_range:
      reason = "log_sale_figures_out_of_range";
      break;
    case sales::FiguresFault::negative:
      reason = "log_sale_figures_negative";
      break;
    case sales::FiguresFault::do_not_add_up:
      reason = "log_sale_figures_do_not_add_up";
      break;
  }
  return log_text(QStringLiteral("log_sale_refused_figures"),
                  {r.id, r.customer, r.date, log_text(QString::fromLatin1(reason))});
}

struct SalesTaken {
  int inserted = 0;
  std::vector<RefusedSale> refused;
};

// One sale of the list, in its steps: which sale here it stands for, its figures checked, then
// the link, its customer and its figures, or the sale inserted when it is new here. A sale
// refused for its figures leaves the sale here whole as it was.
void take_sale(db::Connection& conn, const ListedSale& listed, const SalesList& list,
               QSet<qint64>& claimed, qint64 sales_before, SalesTaken& taken) {
  const ServiceSale s = read_sale(listed);
  const SaleHere here = find_here(conn, s, claimed, sales_before);
  if (here.by == SaleHere::By::own_elsewhere) return;
  // Deleted here, and the deletion has not reached the service yet.
  if (here.by == SaleHere::By::nothing && listed.remote &&
      deletion_pending(conn, QStringLiteral("sales_transactions"), *listed.remote))
    return;
  if (const auto fault = figures_refused(s, here)) {
    taken.refused.push_back(
        {listed.remote.value_or(QString()), s.customer.toString(), s.date.toString(), *fault});
    return;
  }
  take_link(conn, s, here, claimed);
  follow_customer(conn, s, here, list.names_in_use);
  take_figures(conn, s, here);
  if (here.by != SaleHere::By::nothing) return;
  insert_new(conn, s);
  claimed.insert(conn.last_insert_rowid());
  ++taken.inserted;
}

// The synced sales the list no longer names: deleted elsewhere, they go with their effects
// (their stock back, their customer's debt settled). Read as ids only: a long history is not
// held twice over.
int remove_the_gone(PullWriter& w, const SalesList& list) {
  std::vector<qint64> gone;
  w.conn().each_row(QStringLiteral("SELECT id, remote_id FROM sales_transactions WHERE remote_id "
                                   "IS NOT NULL AND ") +
                        sales::kSyncedSale,
                    {}, [&](const db::RowCursor& r) {
                      if (!list.ids.contains(utf8_text(r.utf8(1)))) gone.push_back(r.integer(0));
                    });
  int removed = 0;
  for (const qint64 gone_id : gone) {
    w.record([&] {
      auto& conn = w.conn();
      const auto sale = conn.fetch_one(
          QStringLiteral("SELECT id, remote_id, customer_name, total_amount, paid_amount, "
                         "items_detail FROM sales_transactions WHERE id = ? AND ") +
              sales::kSyncedSale,
          {gone_id});
      if (!sale) return;
      const QByteArray lines = sale->text(5).toUtf8();
      std::vector<std::pair<double, QString>> returns;
      each_line_record(
          std::string_view(lines.constData(), size_t(lines.size())),
          [&](const LineFields& f) {
            double qty = 0;
            if (f.size() < 5 || f[4].empty() || !read_number(f[1], qty)) return;
            returns.emplace_back(qty, utf8_text(f[4]));
          },
          LineBars::spaced_else_bare);
      for (const auto& [qty, barcode] : returns)
        catalog::restore_stock_from_cloud(conn, barcode, qty);
      const QString customer = sale->text(2);
      const double owed = sale->real(3, 0) - sale->real(4, 0);
      if (!customer.isEmpty() && customer != QString::fromUtf8(kWalkInCustomer) && owed != 0)
        customers::settle_debt(conn, customer, owed);
      if (sales::delete_synced_sale(conn, gone_id)) ++removed;
    });
  }
  return removed;
}

// --- Payments --------------------------------------------------------------------------------

// A payment of the list as the pull takes it; the heal of a split customer reads the list so too.
struct ServicePayment {
  QString customer;  // the name the service files it under
  QVariant amount;   // a number, or null as listed
  QVariant date;
  QVariant note;
};

// An amount the list leaves out is 0, as the payment row here would hold it. BadRecord for a
// payment without a customer's name, or whose amount service_figure refuses as an amount.
ServicePayment read_payment(const json::Value& raw) {
  const json::Value& item = object_record(raw);
  const json::Value* name = item.find(QStringLiteral("customer_name"));
  if (!name || !name->is_string() || name->as_string().isEmpty())
    throw BadRecord("a payment without a customer");
  const json::Value* amount = item.find(QStringLiteral("amount"));
  // A list or object is no figure at all: the record is counted unread, not told.
  if (amount && (amount->is_array() || amount->is_object()))
    throw BadRecord("a list or object as amount");
  const QVariant figure =
      listed_amount(amount, {RecordKind::customer_payment, name->as_string()});
  return {name->as_string(), figure, param(item.find(QStringLiteral("date"))),
          param(item.find(QStringLiteral("note")))};
}

// The payments here that may stand for a listed one: its amount and date, as SQLite compares them
// (numbers by value, texts exactly), with its amount and date as the parameters.
const QString kSamePayment = cents_of("amount") + QStringLiteral(" IS ? AND date IS ?");
// A customer's payments that may stand for one listed: her id, then the listed amount and date.
const QString kHerSamePayments =
    QStringLiteral("SELECT id FROM customer_payments WHERE customer_id = ? AND ") + kSamePayment;
// The same, those she held before the pull, the one with the listed note first.
const QString kHerEarlierPayments =
    kHerSamePayments + QStringLiteral(" AND id <= ? ORDER BY note IS ? DESC, id");
// The same that hold it whole, its note too: her id, the listed amount, date and note, the bound.
const QString kHerWholePayments =
    kHerSamePayments + QStringLiteral(" AND note IS ? AND id <= ? ORDER BY id");
// Those left by the customers deleted here (a JSON list of their ids), likewise.
const QString kPaymentsLeftBehind =
    QStringLiteral(
        "SELECT id FROM customer_payments p WHERE customer_id IN (SELECT value FROM json_each(?)) "
        "AND %1 AND id <= ? AND NOT EXISTS (SELECT 1 FROM customers c WHERE c.id = "
        "p.customer_id) ORDER BY note IS ? DESC, id")
        .arg(kSamePayment);

// --- Halves of a split customer --------------------------------------------------------------

// The rows an upload marked sent before the service's id for each was stored, each made one with
// the customer the service took it as: the one linked here under whose name the list files this
// computer's own sales and payments of the row, while it files nothing under the row's own name
// (a rename there moves every record of a customer). A row whose records the list files under
// two names is left as it is. Returns the lines of those made one.
LogLines heal_split_halves(PullWriter& w, const SalesList& list, const json::Array& payments) {
  auto& conn = w.conn();
  std::vector<CustomerRow> halves = rows_sent_without_id(conn);
  std::erase_if(halves, [&](const CustomerRow& h) { return list.names_in_use.contains(h.name); });
  if (halves.empty()) return {};
  // This computer's own sales by their rows here, under the names the list files them.
  QHash<qint64, QString> own_listed;
  for (const ListedSale& s : list.sales) {
    const json::Value* name = s.item->find(QStringLiteral("customer_name"));
    if (s.local && name && name->is_string()) own_listed.insert(*s.local, name->as_string());
  }
  // The payments listed, as the payments' own step reads them; one it cannot read, it skips.
  std::vector<ServicePayment> listed_payments;
  for (const json::Value& raw : payments) {
    try {
      listed_payments.push_back(read_payment(raw));
    } catch (const BadRecord&) {
    }
  }
  // The customers the list files the half's own records under, other than the half itself.
  const auto filed_under = [&](const CustomerRow& half) {
    QSet<QString> under;
    for (const db::Row& r :
         conn.execute(QStringLiteral("SELECT id FROM sales_transactions WHERE customer_name = ?"),
                      {half.name}))
      if (const auto listed = own_listed.constFind(r.integer(0)); listed != own_listed.cend())
        under.insert(*listed);
    under.remove(half.name);
    // Her payments that the service took from here, found as the payments' own step finds them.
    const auto sent_from_here = [&](const ServicePayment& p) {
      for (const db::Row& paid : conn.execute(kHerSamePayments, {half.id, p.amount, p.date}))
        if (acknowledged(conn, QStringLiteral("customer_payments"), paid.integer(0))) return true;
      return false;
    };
    for (const ServicePayment& p : listed_payments) {
      // Two names are as good as many: the half is left as it is.
      if (under.size() > 1) break;
      if (p.customer != half.name && !under.contains(p.customer) && sent_from_here(p))
        under.insert(p.customer);
    }
    return under;
  };
  LogLines out;
  for (const CustomerRow& half : halves) {
    std::optional<QString> into_name;
    w.record([&] {
      const QSet<QString> under = filed_under(half);
      if (under.size() != 1) return;
      const auto into = conn.fetch_one(
          QStringLiteral("SELECT id FROM customers WHERE name = ? AND COALESCE(remote_id, '') <> "
                         "''"),
          {*under.cbegin()});
      if (into && heal_split_half(conn, half.id, into->integer(0))) into_name = *under.cbegin();
    });
    if (into_name)
      out << log_text(QStringLiteral("log_customers_split_healed"), {half.name, *into_name});
  }
  return out;
}

struct PaymentsTaken {
  int inserted = 0;
  int waiting = 0;
};

// The customers deleted here whose payments stay, each row under her id: the ids, as a JSON
// list. Read once for a pull, from the payments' index alone (a few ms at 200,000 payments);
// none is the usual case.
QString ids_left_behind(db::Connection& conn) {
  QStringList ids;
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT DISTINCT customer_id FROM customer_payments WHERE customer_id IS "
                          "NOT NULL AND customer_id NOT IN (SELECT id FROM customers)")))
    ids << QString::number(r.integer(0));
  return ids.isEmpty() ? QString() : QStringLiteral("[") + ids.join(',') + QStringLiteral("]");
}

// Payments have no id of their own: each local payment stands for one equal record. One that
// waits to be sent holds back an equal record too, which may be its own copy whose answer was
// lost; the next cycle tells them apart. A payment row a deletion here left without its customer
// is still the record it stood for: it is hers again once she is back under the name the list
// files it, never a second row.
PaymentsTaken take_payments(PullWriter& w, const json::Array& payments) {
  PaymentsTaken taken;
  Claims claims;
  const qint64 payments_before = last_id_before(w.conn(), QStringLiteral("customer_payments"));
  const QString left_behind = ids_left_behind(w.conn());
  const auto customer_of = [&](const ServicePayment& p) {
    return w.conn().fetch_one(QStringLiteral("SELECT id FROM customers WHERE name = ?"),
                              {p.customer});
  };
  // Each payment's own row first; one the steps below cannot read, they skip.
  for (size_t i = 0; i < payments.size(); ++i) {
    try {
      const ServicePayment p = read_payment(payments[i]);
      if (const auto customer = customer_of(p))
        claims.hold_whole(i, w.conn(), kHerWholePayments,
                          {customer->integer(0), p.amount, p.date, p.note, payments_before});
    } catch (const BadRecord&) {
    }
  }
  for (size_t i = 0; i < payments.size(); ++i) {
    w.record([&] {
      const ServicePayment p = read_payment(payments[i]);
      auto& conn = w.conn();
      const auto customer = customer_of(p);
      std::optional<qint64> match;
      if (customer)
        match = claims.first_unclaimed(
            i, conn, kHerEarlierPayments,
            {customer->integer(0), p.amount, p.date, payments_before, p.note});
      if (!match && !left_behind.isEmpty()) {
        match = claims.first_unclaimed(i, conn, kPaymentsLeftBehind,
                                       {left_behind, p.amount, p.date, payments_before, p.note});
        if (match && customer)
          conn.execute(QStringLiteral("UPDATE customer_payments SET customer_id = ? WHERE id = ?"),
                       {customer->integer(0), *match});
      }
      // A payment sent from here and changed since stays as it is here.
      if (!match)
        match =
            claims.first_unclaimed(i, pushed_rows(conn, QStringLiteral("customer_payments"),
                                                  {{QStringLiteral("customer_name"), p.customer},
                                                   {QStringLiteral("amount"), p.amount},
                                                   {QStringLiteral("date"), p.date}}));
      if (match) {
        claims.claim(*match);
        return;
      }
      if (!customer) {
        // The customers pull comes later in the cycle; the payment comes with the next one.
        ++taken.waiting;
        return;
      }
      conn.execute(QStringLiteral("INSERT INTO customer_payments (customer_id, amount, note, date, "
                                  "is_synced) VALUES (?, ?, ?, ?, 1)"),
                   {customer->integer(0), p.amount, p.note, p.date});
      claims.claim(conn.last_insert_rowid());
      ++taken.inserted;
    });
  }
  return taken;
}

// The sales list read once, then each sale in its steps (this computer's own first, so that a
// look-alike never takes one), the sales gone elsewhere, and the payments. `tell_refusals`: the
// sales refused for their figures are named in the sync log; the pull before the upload leaves
// that to the cycle's own pull after it, so the shop reads it once a cycle.
LogLines apply_sales(PullWriter& w, const json::Value& answer, bool tell_refusals) {
  const json::Array& sales = list_member(answer, QStringLiteral("sales"), false);
  const json::Array& payments = list_member(answer, QStringLiteral("payments"), false);
  const SalesList list = read_list(w, sales, payments);
  const LogLines healed = heal_split_halves(w, list, payments);
  // Rows taken in this run, each by one record.
  QSet<qint64> claimed = list.own;
  const qint64 sales_before = last_id_before(w.conn(), QStringLiteral("sales_transactions"));
  SalesTaken taken;
  for (const bool own : {true, false})
    for (const ListedSale& listed : list.sales)
      if (listed.own == own)
        w.record([&] { take_sale(w.conn(), listed, list, claimed, sales_before, taken); });
  int removed = 0;
  if (!sales.empty()) {
    if (!list.unreadable) removed = remove_the_gone(w, list);
    // A marked sale the list did not name, not even to remove it (never linked here), is not the
    // service's to move: it stays as sent.
    w.record([&] { sales::end_rename_resends(w.conn()); });
  }
  const PaymentsTaken paid = take_payments(w, payments);
  LogLines out = healed;
  if (taken.inserted + paid.inserted > 0)
    out << log_text(QStringLiteral("log_sales_payments_pulled"), {taken.inserted, paid.inserted});
  if (removed > 0) out << count_line("log_sales_removed_synced", removed);
  if (paid.waiting > 0) out << count_line("log_payments_wait_for_customer", paid.waiting);
  if (tell_refusals) {
    const int named = std::min(int(taken.refused.size()), kNamedRefusals);
    for (int i = 0; i < named; ++i) out << refusal_line(taken.refused[size_t(i)]);
    if (int(taken.refused.size()) > named)
      out << count_line("log_sales_refused_more", int(taken.refused.size()) - named);
  }
  return out;
}

}  // namespace

LogLines apply_sales_and_payments(PullWriter& w, const json::Value& answer) {
  return apply_sales(w, answer, true);
}

LogLines apply_sales_before_upload(PullWriter& w, const json::Value& answer) {
  return apply_sales(w, answer, false);
}

LogLines apply_supplier_transactions(PullWriter& w, const json::Value& answer) {
  const json::Array& items = list_member(answer, QStringLiteral("transactions"), false);
  if (items.empty()) return {};
  auto& conn = w.conn();
  if (!conn.table_columns(QStringLiteral("supplier_transactions"))
           .contains(QStringLiteral("remote_id")))
    conn.execute(QStringLiteral("ALTER TABLE supplier_transactions ADD COLUMN remote_id TEXT"));
  // The entries go in passes, each once (an entry that fails in one pass is counted once, not
  // again in the next); one whose id cannot be read, or is none the service gives, is skipped
  // here, and may stand for any row here: no row goes as gone elsewhere in this pull.
  std::vector<bool> done(items.size(), false);
  QSet<QString> server_ids;
  bool unreadable = false;
  for (size_t i = 0; i < items.size(); ++i) {
    done[i] = !w.read([&] {
      if (!items[i].is_object()) return;
      if (const auto id = service_id(items[i].find(QStringLiteral("id")))) server_ids.insert(*id);
    });
    if (done[i]) unreadable = true;
  }
  int added = 0, updated = 0, removed = 0;
  // Rows matched in this run, each to one entry of the answer.
  QSet<qint64> claimed;
  const qint64 ledger_before = last_id_before(conn, QStringLiteral("supplier_transactions"));
  const QString row_columns =
      QStringLiteral("SELECT id, is_synced, remote_id FROM supplier_transactions WHERE ");
  // The entries whose id a row here carries go first, then those a row here holds word for
  // word, then the rest, so that a look-alike never takes a row that is another's copy.
  enum class Pass { by_id, as_copy, by_values };
  auto apply_entry = [&](size_t i, Pass pass) {
    done[i] = true;
    const json::Value& item = object_record(items[i]);
    QVariant type = param(item.find(QStringLiteral("type")));
    if (type.toString() == QStringLiteral("payment")) type = QStringLiteral("سداد دين");
    const std::optional<QString> id = service_id(item.find(QStringLiteral("id")));
    const bool has_id = id.has_value();
    const QVariant name = param(item.find(QStringLiteral("supplier_name")));
    const RecordName entry{RecordKind::supplier_entry, name.toString()};
    const std::optional<double> figure =
        record_figure(item.find(QStringLiteral("amount")), Figure::amount, entry);
    const QVariant amount = figure ? QVariant(*figure) : QVariant();
    const double balance_after =
        figure_or(item, QStringLiteral("balance_after"), Figure::amount, 0, entry);
    const QVariant date = param(item.find(QStringLiteral("date")));
    const QVariant note = param(item.find(QStringLiteral("note")));
    const QVariant items_json = param(item.find(QStringLiteral("items_json")));
    std::optional<db::Row> match;
    if (has_id) match = conn.fetch_one(row_columns + QStringLiteral("remote_id = ?"), {*id});
    if (pass == Pass::by_id && !match) {
      done[i] = false;
      return;
    }
    if (!match) {
      // By its values, only a row that carries no id of the service.
      QString sql = QStringLiteral(
          "SELECT id FROM supplier_transactions WHERE supplier_name = ? AND type = ? AND %1 = ? "
          "AND date = ? AND (remote_id IS NULL OR remote_id = '')")
          .arg(cents_of("amount"));
      db::Params params{name, type, amount, date};
      if (pass == Pass::as_copy) {
        sql += QStringLiteral(" AND note IS ? AND items_json IS ?");
        params << note << items_json;
      }
      params << ledger_before;
      std::optional<qint64> found =
          first_unclaimed(conn, sql + QStringLiteral(" AND id <= ? ORDER BY id"), params, claimed);
      if (!found && pass == Pass::as_copy) {
        done[i] = false;
        return;
      }
      if (!found && type.toString() == QStringLiteral("سداد دين")) {
        // A payment sent from here and changed since: the service's copy is that row.
        found = first_unclaimed(pushed_rows(conn, QStringLiteral("supplier_transactions"),
                                            {{QStringLiteral("supplier_name"), name},
                                             {QStringLiteral("amount"), amount},
                                             {QStringLiteral("date"), date}},
                                            QStringLiteral("(t.remote_id IS NULL OR "
                                                           "t.remote_id = '')")),
                                claimed);
      }
      if (found) match = conn.fetch_one(row_columns + QStringLiteral("id = ?"), {*found});
    }
    const QVariant remote = has_id ? QVariant(*id) : QVariant();
    if (match) {
      const qint64 row = match->integer(0);
      claimed.insert(row);
      if (unsynced(*match, 1) &&
          !acknowledged(conn, QStringLiteral("supplier_transactions"), row)) {
        // Not sent yet: it may be this very entry, whose answer was lost. It takes no id, and
        // the entry waits for the next cycle.
        if (match->text(2).isEmpty()) return;
      }
      if (unsynced(*match, 1) ||
          change_kept_local(conn, QStringLiteral("supplier_transactions"), row)) {
        // A local change not yet sent keeps its values; only the service's id may be learnt.
        if (has_id && match->text(2).isEmpty())
          conn.execute(
              QStringLiteral("UPDATE supplier_transactions SET remote_id = ? WHERE id = ?"),
              {remote, row});
        return;
      }
    } else if (has_id && deletion_pending(conn, QStringLiteral("supplier_transactions"), *id)) {
      return;
    }
    const QVariantList values{name,
                              type,
                              amount,
                              note,
                              date,
                              balance_after,
                              items_json,
                              param(item.find(QStringLiteral("invoice_number"))),
                              param(item.find(QStringLiteral("device_type"))),
                              param(item.find(QStringLiteral("created_by_name"))),
                              remote};
    if (match) {
      QVariantList p = values;
      p << match->integer(0);
      conn.execute(QStringLiteral("UPDATE supplier_transactions SET supplier_name = ?, type = ?, "
                                  "amount = ?, note = ?, date = ?, balance_after = ?, "
                                  "items_json = ?, invoice_number = ?, device_type = ?, "
                                  "created_by_name = ?, remote_id = ?, is_synced = 1 WHERE id = ?"),
                   p);
      ++updated;
    } else {
      conn.execute(QStringLiteral("INSERT INTO supplier_transactions (supplier_name, type, amount, "
                                  "note, date, balance_after, items_json, invoice_number, "
                                  "device_type, created_by_name, remote_id, is_synced) VALUES "
                                  "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                   values);
      claimed.insert(conn.last_insert_rowid());
      ++added;
    }
  };
  for (const Pass pass : {Pass::by_id, Pass::as_copy, Pass::by_values})
    for (size_t i = 0; i < items.size(); ++i)
      if (!done[i] && (pass == Pass::by_values || items[i].is_object()))
        w.record([&] { apply_entry(i, pass); });
  const bool paired = conn.table_columns(QStringLiteral("supplier_transactions"))
                          .contains(QStringLiteral("receipt_id"));
  // Gone elsewhere: only a row that carries the service's id can be missed from the list.
  const std::vector<db::Row> local =
      unreadable
          ? std::vector<db::Row>()
          : conn.execute(QStringLiteral("SELECT id, supplier_name, amount, date, remote_id, ") +
                         (paired ? QStringLiteral("receipt_id") : QStringLiteral("NULL")) +
                         QStringLiteral(" FROM supplier_transactions WHERE type IN ('purchase', "
                                        "'شراء مشتريات') AND is_synced = 1"));
  for (const db::Row& r : local) {
    const QString remote = r.text(4);
    if (remote.isEmpty() || server_ids.contains(remote)) continue;
    w.record([&] {
      conn.execute(
          QStringLiteral("DELETE FROM supplier_transactions WHERE id = ? AND is_synced = 1"),
          {r.integer(0)});
      if (conn.changes() == 0) return;
      if (!r.is_null(5)) {
        // The receipt was made here: its unpaid part went onto the supplier's debt.
        const auto receipt = conn.fetch_one(
            QStringLiteral("SELECT remaining_debt FROM purchase_receipts WHERE id = ?"),
            {r.integer(5)});
        if (receipt) {
          conn.execute(QStringLiteral("UPDATE suppliers SET debt = COALESCE(debt, 0) - ? WHERE "
                                      "name = ?"),
                       {receipt->real(0, 0), r[1]});
          conn.execute(QStringLiteral("DELETE FROM purchase_receipts WHERE id = ?"),
                       {r.integer(5)});
        }
      }
      ++removed;
    });
  }
  LogLines out;
  if (added > 0 || updated > 0) out << count_line("log_supplier_transactions_pulled", added);
  if (removed > 0) out << count_line("log_supplier_transactions_removed", removed);
  return out;
}

namespace {

// Whether the row of `barcode` holds other values than `columns` (names from the pull's list).
bool differs_here(db::Connection& conn, const QString& barcode,
                  const catalog::ProductColumns& columns) {
  QStringList names;
  for (const auto& [name, value] : columns) names << name;
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT %1 FROM products WHERE barcode = ?").arg(names.join(", ")), {barcode});
  if (!row) return false;
  for (size_t i = 0; i < columns.size(); ++i)
    if (!same_value((*row)[int(i)], columns[i].second)) return true;
  return false;
}

// The pictures the records carry, decoded and stored before the first write, so the write
// transactions stay short: barcode -> stored path. A picture that fails leaves no path and one
// console line; its product is still written.
QHash<QString, QString> store_record_pictures(const json::Array& records) {
  QHash<QString, QString> paths;
  for (const json::Value& item : records) {
    if (!item.is_object()) continue;
    const json::Value* barcode_v = item.find(QStringLiteral("barcode"));
    const json::Value* image = item.find(QStringLiteral("image"));
    if (is_blank(barcode_v) || !image || image->is_null() ||
        (image->is_string() && image->as_string().isEmpty()))
      continue;
    QString barcode;
    try {
      barcode = key_text(barcode_v).value_or(QString());
      if (!image->is_string()) throw std::runtime_error("the picture is not a text");
      paths.insert(barcode,
                   store_pulled_picture(picture_text_bytes(image->as_string()),
                                        picture_file_name(QStringLiteral("prod_"), barcode)));
    } catch (const BadRecord&) {
      // The record itself is skipped below.
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Error saving cloud image for %s: %s\n", barcode.toUtf8().constData(),
                   e.what());
    }
  }
  return paths;
}

// The products answer's records: a bare list or the "products" member; none for another answer.
const json::Array* product_records(const json::Value& answer) {
  if (answer.is_array()) return &answer.as_array();
  if (answer.is_object() && answer.find(QStringLiteral("products"))) {
    const json::Value* list = answer.find(QStringLiteral("products"));
    if (!list->is_array()) throw std::runtime_error("\"products\" is not a list");
    return &list->as_array();
  }
  return nullptr;
}

const QString kStockMovePending =
    QStringLiteral("(is_synced = 0 OR is_synced IS NULL) AND pending_stock_only = 1");

// The barcode a record names, when it names one that is text or a number.
std::optional<QString> record_barcode(const json::Value& raw) {
  if (!raw.is_object()) return std::nullopt;
  const json::Value* v = raw.find(QStringLiteral("barcode"));
  if (is_blank(v)) return std::nullopt;
  try {
    return key_text(v);
  } catch (const BadRecord&) {
    return std::nullopt;
  }
}

struct ProductCounts {
  int added = 0, updated = 0;
};

ProductCounts apply_product_records(PullWriter& w, const json::Array& records) {
  const QHash<QString, QString> pictures = store_record_pictures(records);
  auto& conn = w.conn();
  int added = 0, updated = 0;
  for (const json::Value& raw : records) {
    w.record([&] {
      const json::Value& item = object_record(raw);
      const json::Value* barcode_v = item.find(QStringLiteral("barcode"));
      if (is_blank(barcode_v)) return;
      const QString barcode = *key_text(barcode_v);
      const json::Value* name = item.find(QStringLiteral("name"));
      if (is_blank(name)) throw BadRecord("a product without name");
      QVariant category;
      const json::Value* category_v = item.find(QStringLiteral("category"));
      if (category_v && !category_v->is_null()) {
        if (!category_v->is_string()) throw BadRecord("a category that is not a text");
        const QString category_name = category_v->as_string().trimmed();
        if (!category_name.isEmpty()) {
          const auto found = conn.fetch_one(
              QStringLiteral("SELECT id FROM categories WHERE name = ?"), {category_name});
          if (found) {
            category = found->integer(0);
          } else {
            conn.execute(QStringLiteral("INSERT INTO categories (name) VALUES (?)"),
                         {category_name});
            category = conn.last_insert_rowid();
          }
        }
      }
      const json::Value* server_time = item.find(QStringLiteral("last_updated"));
      if (server_time && !server_time->is_null() && !server_time->is_string())
        throw BadRecord("a time stamp that is not a text");
      const QString server_stamp =
          server_time && server_time->is_string() ? server_time->as_string() : QString();
      const auto local = conn.fetch_one(
          QStringLiteral("SELECT last_updated, image_path, is_synced, pending_stock_only FROM "
                         "products WHERE barcode = ?"),
          {barcode});
      const auto picture = pictures.constFind(barcode);
      const bool has_picture = picture != pictures.cend();
      bool newer = false, same_time = false;
      // Only a stock move waits here: every other field is the service's to give.
      bool stock_moved = false;
      if (local) {
        if (unsynced(*local, 2)) {
          // A change of the row's own fields not yet uploaded wins.
          if (local->integer(3) != 1) return;
          stock_moved = true;
        }
        const QString local_stamp = local->text(0);
        newer = !server_stamp.isEmpty() && (local_stamp.isEmpty() || server_stamp > local_stamp);
        same_time = !server_stamp.isEmpty() && server_stamp == local_stamp;
      } else if (deletion_pending(conn, QStringLiteral("products"), barcode)) {
        return;
      }
      // Only the picture is missing here: only the picture is written.
      auto fill_picture = [&] {
        if (!has_picture || !local->text(1).isEmpty()) return;
        catalog::update_product(conn, barcode, {{QStringLiteral("image_path"), *picture}},
                                catalog::Stamp::keep, catalog::Marking::from_cloud);
        ++updated;
      };
      if (local && !stock_moved && !newer && !same_time) return fill_picture();
      // Prices and costs are never below zero; stock counts may be.
      // A figure refused refuses the product by its name.
      auto named = [&](const json::Value* v, Figure kind) {
        try {
          return product_figure(v, kind);
        } catch (const BadRecord&) {
          refuse_record(RecordKind::product, param(name).toString(), v);
        }
      };
      auto f = [&](const char* key) {
        return named(item.find(QString::fromLatin1(key)), Figure::price);
      };
      auto count = [&](const char* key) {
        return named(item.find(QString::fromLatin1(key)), Figure::stock);
      };
      const json::Value* carton_sale = item.find(QStringLiteral("can_sell_carton"));
      if (!carton_sale) carton_sale = item.find(QStringLiteral("sell_by_carton"));
      if (!carton_sale) carton_sale = item.find(QStringLiteral("can_sell_by_unit"));
      const json::Value* carton_price = item.find(QStringLiteral("carton_price_retail"));
      if (!carton_price) carton_price = item.find(QStringLiteral("carton_price"));
      const json::Value* unit = item.find(QStringLiteral("unit"));
      const QVariant unit_value = unit ? param(unit) : QVariant(QStringLiteral("قطعة|1"));
      catalog::ProductColumns columns{
          {QStringLiteral("name"), param(name)},
          {QStringLiteral("category_id"), category},
          {QStringLiteral("cost"), f("cost")},
          {QStringLiteral("price"), f("price")},
          {QStringLiteral("stock"), count("stock")},
          {QStringLiteral("min_stock"), count("min_stock")},
          {QStringLiteral("price_special"), f("price_special")},
          {QStringLiteral("price_wholesale"), f("price_wholesale")},
          {QStringLiteral("price_semi_wholesale"), f("price_semi_wholesale")},
          {QStringLiteral("can_sell_carton"), service_flag(carton_sale)},
          {QStringLiteral("carton_cost"), f("carton_cost")},
          {QStringLiteral("carton_price"), named(carton_price, Figure::price)},
          {QStringLiteral("carton_price_special"), f("carton_price_special")},
          {QStringLiteral("carton_price_wholesale"), f("carton_price_wholesale")},
          {QStringLiteral("carton_price_semi_wholesale"), f("carton_price_semi_wholesale")},
          {QStringLiteral("carton_stock"), count("carton_stock")},
          {QStringLiteral("carton_min_stock"), count("carton_min_stock")},
          {QStringLiteral("unit"), unit_value},
          {QStringLiteral("location"), param_or(item, QStringLiteral("location"), QString(""))}};
      if (stock_moved) {
        // The stock moved here stays for the upload; the carton count follows it in the unit
        // the service gives.
        std::erase_if(columns, [](const auto& c) {
          return c.first == QLatin1String("stock") || c.first == QLatin1String("carton_stock");
        });
        if (has_picture) columns.emplace_back(QStringLiteral("image_path"), *picture);
        if (!differs_here(conn, barcode, columns)) return;
        catalog::update_product(conn, barcode, columns, catalog::Stamp::keep,
                                catalog::Marking::under_stock_move);
        catalog::carton_stock_follows(conn, barcode, unit_value.toString());
        ++updated;
        return;
      }
      // Two writes in one second carry one time: the service's values stand when they differ.
      if (local && !newer && !differs_here(conn, barcode, columns)) return fill_picture();
      if (local) {
        if (has_picture) columns.emplace_back(QStringLiteral("image_path"), *picture);
        // This computer's own upload coming back under the service's time changes nothing here:
        // its time is taken, and it is no update.
        const bool changed = differs_here(conn, barcode, columns);
        columns.emplace_back(QStringLiteral("last_updated"),
                             server_stamp.isEmpty() ? QVariant() : QVariant(server_stamp));
        catalog::update_product(conn, barcode, columns, catalog::Stamp::keep,
                                catalog::Marking::from_cloud);
        if (changed) ++updated;
      } else {
        columns.emplace(columns.begin(), QStringLiteral("barcode"), barcode);
        columns.emplace_back(QStringLiteral("last_updated"),
                             server_time ? param(server_time) : QVariant(clock::now_stamp()));
        columns.emplace_back(QStringLiteral("image_path"), has_picture ? *picture : QString(""));
        catalog::insert_product(conn, columns, catalog::Marking::from_cloud);
        ++added;
      }
    });
  }
  return {added, updated};
}

}  // namespace

LogLines apply_products(PullWriter& w, const json::Value& answer) {
  const json::Array* records = product_records(answer);
  if (!records) return {};
  const ProductCounts counts = apply_product_records(w, *records);
  if (counts.added > 0 || counts.updated > 0)
    return {log_text(QStringLiteral("log_pull_success_counted"),
                     {log_count(QStringLiteral("count_pull_added"), counts.added),
                      log_count(QStringLiteral("count_products_updated"), counts.updated)})};
  return {log_text(QStringLiteral("log_pull_no_new"))};
}

bool stock_moves_pending(db::Connection& conn) {
  return conn
      .fetch_one(QStringLiteral("SELECT 1 FROM products WHERE ") + kStockMovePending +
                 QStringLiteral(" LIMIT 1"))
      .has_value();
}

LogLines apply_products_under_stock_moves(PullWriter& w, const json::Value& answer) {
  const json::Array* records = product_records(answer);
  if (!records) return {};
  // Only those records: the pictures of the others wait for the full pull.
  json::Array moved;
  for (const json::Value& raw : *records) {
    const std::optional<QString> barcode = record_barcode(raw);
    if (barcode && w.conn().fetch_one(QStringLiteral("SELECT 1 FROM products WHERE barcode = ? "
                                                     "AND ") +
                                          kStockMovePending,
                                      {*barcode}))
      moved.push_back(raw);
  }
  apply_product_records(w, moved);
  return {};
}

}  // namespace pos::cloud::pulls
