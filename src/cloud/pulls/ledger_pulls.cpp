// Pulls that link, update and remove: sales and customer payments, customer debts, the
// supplier ledger and products.

#include <QHash>
#include <QSet>
#include <cmath>
#include <cstdio>

#include "catalog/logic/product_rows.h"
#include "catalog/logic/stock_move.h"
#include "cloud/pulled_pictures.h"
#include "cloud/pulls/pulls.h"
#include "cloud/pushes.h"
#include "core/clock.h"
#include "core/text.h"
#include "core/translator.h"
#include "sales/logic/remote_sales.h"

namespace pos::cloud::pulls {

namespace {

bool unsynced(const db::Row& row, int i) { return row.is_null(i) || row.integer(i) == 0; }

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
  return number_of(v);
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
      total_text = field_text(total);
    } else {
      const std::optional<double> q = total_factor(qty), p = total_factor(price);
      total_text = q && p ? number_text(*q * *p) : QStringLiteral("0");
    }
    const json::Value* barcode = line.find(QStringLiteral("barcode"));
    records << QStringList{
        field_text(line.find(QStringLiteral("name"))), field_text(qty), field_text(price),
        total_text,
        is_blank(barcode) && !(barcode && barcode->is_number()) ? QString() : field_text(barcode)};
  }
  if (records.isEmpty()) return std::nullopt;
  return join_line_records(records);
}

QStringList apply_sales_and_payments(PullWriter& w, const json::Value& answer) {
  const json::Array& sales = list_member(answer, QStringLiteral("sales"), false);
  const json::Array& payments = list_member(answer, QStringLiteral("payments"), false);
  int inserted = 0, paid = 0, removed = 0;
  QSet<QString> server_ids;
  for (const json::Value& raw : sales) {
    if (raw.is_object()) {
      const std::optional<QString> id = id_text(raw.find(QStringLiteral("id")));
      if (id && !id->isEmpty()) server_ids.insert(*id);
    }
    w.record([&] {
      const json::Value& item = object_record(raw);
      auto& conn = w.conn();
      const std::optional<QString> remote = id_text(item.find(QStringLiteral("id")));
      const QVariant remote_param = remote ? QVariant(*remote) : QVariant();
      if (remote &&
          conn.fetch_one(QStringLiteral("SELECT id FROM sales_transactions WHERE remote_id = ?"),
                         {*remote}))
        return;
      bool own_upload = false;
      if (remote && remote->startsWith(QStringLiteral("st_"))) {
        own_upload = true;
        bool ok = false;
        const qint64 local = remote->mid(3).toLongLong(&ok);
        if (ok) {
          if (sales::link_remote_sale(conn, local, *remote, true)) return;
          if (conn.fetch_one(QStringLiteral("SELECT 1 FROM sales_transactions WHERE id = ?"),
                             {local}))
            return;
        }
      }
      const QVariant customer = param(item.find(QStringLiteral("customer_name")));
      const QVariant total = param(item.find(QStringLiteral("total_amount")));
      const QVariant date = param(item.find(QStringLiteral("date")));
      if (!own_upload) {
        const auto match = conn.fetch_one(
            QStringLiteral("SELECT id FROM sales_transactions WHERE customer_name = ? AND "
                           "total_amount = ? AND date = ? AND remote_id IS NULL ORDER BY id "
                           "LIMIT 1"),
            {customer, total, date});
        if (match) {
          sales::link_remote_sale(conn, match->integer(0), remote_param, false);
          return;
        }
      }
      // Deleted here, and the deletion has not reached the service yet.
      if (remote && deletion_pending(conn, QStringLiteral("sales_transactions"), *remote)) return;
      auto or_zero = [&](const char* key) {
        const json::Value* v = item.find(QString::fromLatin1(key));
        return v ? param(v) : QVariant(0);
      };
      const std::optional<QString> lines =
          _items_detail_to_pipe_text(item.find(QStringLiteral("items_detail")));
      sales::insert_remote_sale(
          conn, {customer, or_zero("total_amount"), or_zero("paid_amount"),
                 or_zero("remaining_debt"), param(item.find(QStringLiteral("payment_method"))),
                 lines ? QVariant(*lines) : QVariant(), date,
                 param(item.find(QStringLiteral("due_date"))), remote_param});
      ++inserted;
    });
  }
  if (!sales.empty()) {
    const std::vector<db::Row> local = w.conn().execute(QStringLiteral(
        "SELECT id, remote_id, customer_name, total_amount, paid_amount, items_detail FROM "
        "sales_transactions WHERE remote_id IS NOT NULL AND is_synced = 1"));
    for (const db::Row& sale : local) {
      if (server_ids.contains(sale.text(1))) continue;
      w.record([&] {
        auto& conn = w.conn();
        const QByteArray lines = sale.text(5).toUtf8();
        std::vector<std::pair<double, QString>> returns;
        each_line_record(
            std::string_view(lines.constData(), size_t(lines.size())),
            [&](const LineFields& f) {
              double qty = 0;
              if (f.size() < 5 || f[4].empty() || !read_number(f[1], qty)) return;
              returns.emplace_back(qty, QString::fromUtf8(f[4].data(), qsizetype(f[4].size())));
            },
            LineBars::spaced_else_bare);
        for (const auto& [qty, barcode] : returns)
          catalog::restore_stock_from_cloud(conn, barcode, qty);
        const QString customer = sale.text(2);
        const double owed = sale.real(3, 0) - sale.real(4, 0);
        if (!customer.isEmpty() && customer != QStringLiteral("نقدي عميل") && owed != 0)
          conn.execute(
              QStringLiteral("UPDATE customers SET debt = MAX(0, debt - ?) WHERE name = ?"),
              {owed, customer});
        if (sales::delete_synced_sale(conn, sale.integer(0))) ++removed;
      });
    }
  }
  for (const json::Value& raw : payments) {
    w.record([&] {
      const json::Value& item = object_record(raw);
      auto& conn = w.conn();
      const json::Value* name = item.find(QStringLiteral("customer_name"));
      if (is_blank(name)) return;
      const QVariant amount = param(item.find(QStringLiteral("amount")));
      const QVariant date = param(item.find(QStringLiteral("date")));
      if (conn.fetch_one(QStringLiteral("SELECT 1 FROM customer_payments cp JOIN customers c ON "
                                        "c.id = cp.customer_id WHERE c.name = ? AND cp.amount = ? "
                                        "AND cp.date = ? LIMIT 1"),
                         {param(name), amount, date}))
        return;
      // A payment sent from here and changed since stays as it is here.
      if (pushed_row(conn, QStringLiteral("customer_payments"),
                     {{QStringLiteral("customer_name"), param(name)},
                      {QStringLiteral("amount"), amount},
                      {QStringLiteral("date"), date}}))
        return;
      const auto customer =
          conn.fetch_one(QStringLiteral("SELECT id FROM customers WHERE name = ?"), {param(name)});
      if (!customer) return;
      conn.execute(
          QStringLiteral("INSERT INTO customer_payments (customer_id, amount, note, date, "
                         "is_synced) VALUES (?, ?, ?, ?, 1)"),
          {customer->integer(0), item.find(QStringLiteral("amount")) ? amount : QVariant(0),
           param(item.find(QStringLiteral("note"))), date});
      ++paid;
    });
  }
  QStringList out;
  if (inserted + paid > 0) out << _(QStringLiteral("log_sales_payments_pulled"), {inserted, paid});
  if (removed > 0) out << count_line("log_sales_removed_synced", removed);
  return out;
}

QStringList apply_customer_debts(PullWriter& w, const json::Value& answer) {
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
  int updated = 0, inserted = 0, deleted = 0;
  for (const json::Value& raw : items) {
    w.record([&] {
      const json::Value& item = object_record(raw);
      const json::Value* name_v = item.find(QStringLiteral("name"));
      if (is_blank(name_v)) return;
      if (!name_v->is_string()) throw BadRecord("a customer name that is not a text");
      const QString name = name_v->as_string();
      server_names.insert(name);
      if (pending.contains(name)) return;
      QString remote;
      const json::Value* rid = item.find(QStringLiteral("remote_id"));
      if (!is_blank(rid))
        remote = *id_text(rid);
      else if (const auto id = id_text(item.find(QStringLiteral("id"))))
        remote = *id;
      const auto local = conn.fetch_one(
          QStringLiteral("SELECT id, debt, is_synced, remote_id FROM customers WHERE name = ?"),
          {name});
      if (!local) {
        if (deletion_pending(conn, QStringLiteral("customers"), remote.isEmpty() ? name : remote) ||
            deletion_pending(conn, QStringLiteral("customers"), name))
          return;
        auto v = [&](const char* key, const QVariant& fallback) {
          return param_or(item, QString::fromLatin1(key), fallback);
        };
        conn.execute(
            QStringLiteral("INSERT INTO customers (name, phone, email, debt, credit_limit, notes, "
                           "allow_credit, debt_status, price_type, commercial_register_no, "
                           "tax_id_no, statistical_id_no, address, remote_id, last_updated, "
                           "is_synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {name, v("phone", QString("")), v("email", QString("")), v("debt", 0),
             v("credit_limit", 1000), v("notes", QString("")), v("allow_credit", 0),
             v("debt_status", QStringLiteral("دين حي")),
             v("default_price_type", QStringLiteral("تجزئة")),
             v("commercial_register_no", QString("")), v("tax_id_no", QString("")),
             v("statistical_id_no", QString("")), v("address", QString("")), remote,
             param(item.find(QStringLiteral("last_updated")))});
        ++inserted;
        return;
      }
      if (local->text(3).isEmpty() && !remote.isEmpty())
        conn.execute(QStringLiteral("UPDATE customers SET remote_id = ? WHERE id = ?"),
                     {remote, local->integer(0)});
      // A customer edited here and not yet sent keeps its values.
      if (unsynced(*local, 2)) return;
      const json::Value* debt = item.find(QStringLiteral("debt"));
      if (!debt || debt->is_null()) return;
      const std::optional<double> server_debt = number_of(debt);
      if (!server_debt) throw BadRecord("a debt that is not a number");
      if (std::abs(local->real(1, 0) - *server_debt) > 0.001) {
        conn.execute(QStringLiteral("UPDATE customers SET debt = ? WHERE id = ?"),
                     {param(debt), local->integer(0)});
        ++updated;
      }
    });
  }
  if (!server_names.isEmpty()) {
    const QSet<QString> built_in{QStringLiteral("العميل النقدي"),
                                 QStringLiteral("دورفان (المتجر الالكتروني)")};
    for (const db::Row& r : conn.execute(QStringLiteral(
             "SELECT id, name FROM customers WHERE is_synced = 1 AND remote_id IS NOT NULL AND "
             "remote_id <> ''"))) {
      const QString name = r.text(1);
      if (server_names.contains(name) || pending.contains(name) || built_in.contains(name))
        continue;
      w.record([&] {
        conn.execute(QStringLiteral("DELETE FROM customers WHERE id = ? AND is_synced = 1"),
                     {r.integer(0)});
        if (conn.changes() > 0) ++deleted;
      });
    }
  }
  QStringList out;
  if (updated > 0) out << count_line("log_customer_debts_reconciled", updated);
  if (inserted > 0) out << count_line("log_customers_pulled_new", inserted);
  if (deleted > 0) out << count_line("log_customers_removed_synced", deleted);
  return out;
}

QStringList apply_supplier_transactions(PullWriter& w, const json::Value& answer) {
  const json::Array& items = list_member(answer, QStringLiteral("transactions"), false);
  if (items.empty()) return {};
  auto& conn = w.conn();
  if (!conn.table_columns(QStringLiteral("supplier_transactions"))
           .contains(QStringLiteral("remote_id")))
    conn.execute(QStringLiteral("ALTER TABLE supplier_transactions ADD COLUMN remote_id TEXT"));
  const QString purchase = QStringLiteral("purchase"),
                older_purchase = QStringLiteral("شراء مشتريات");
  QSet<QString> server_ids;
  QSet<QString> purchase_keys;
  auto key_of = [](const QVariant& name, const QVariant& amount, const QVariant& date) {
    return name.toString() + QChar(0x1f) + number_text(amount.toDouble()) + QChar(0x1f) +
           date.toString();
  };
  int added = 0, updated = 0, removed = 0;
  for (const json::Value& raw : items) {
    w.record([&] {
      const json::Value& item = object_record(raw);
      QVariant type = param(item.find(QStringLiteral("type")));
      if (type.toString() == QStringLiteral("payment")) type = QStringLiteral("سداد دين");
      const std::optional<QString> id = id_text(item.find(QStringLiteral("id")));
      const bool has_id = id && !id->isEmpty();
      if (has_id) server_ids.insert(*id);
      const QVariant name = param(item.find(QStringLiteral("supplier_name")));
      const QVariant amount = param(item.find(QStringLiteral("amount")));
      const QVariant date = param(item.find(QStringLiteral("date")));
      const bool is_purchase = type.toString() == purchase || type.toString() == older_purchase;
      if (is_purchase) purchase_keys.insert(key_of(name, amount, date));
      std::optional<db::Row> match;
      if (has_id)
        match = conn.fetch_one(QStringLiteral("SELECT id, is_synced, remote_id FROM "
                                              "supplier_transactions WHERE remote_id = ?"),
                               {*id});
      if (!match)
        match = conn.fetch_one(
            QStringLiteral("SELECT id, is_synced, remote_id FROM supplier_transactions WHERE "
                           "supplier_name = ? AND type = ? AND amount = ? AND date = ? LIMIT 1"),
            {name, type, amount, date});
      if (!match && type.toString() == QStringLiteral("سداد دين")) {
        // A payment sent from here and changed since: the service's copy is that row.
        if (const auto sent = pushed_row(conn, QStringLiteral("supplier_transactions"),
                                         {{QStringLiteral("supplier_name"), name},
                                          {QStringLiteral("amount"), amount},
                                          {QStringLiteral("date"), date}}))
          match = conn.fetch_one(QStringLiteral("SELECT id, is_synced, remote_id FROM "
                                                "supplier_transactions WHERE id = ?"),
                                 {*sent});
      }
      const QVariant remote = has_id ? QVariant(*id) : QVariant();
      if (match &&
          (unsynced(*match, 1) ||
           change_kept_local(conn, QStringLiteral("supplier_transactions"), match->integer(0)))) {
        // A local change not yet sent keeps its values; only the service's id may be learnt.
        if (has_id && match->text(2).isEmpty())
          conn.execute(
              QStringLiteral("UPDATE supplier_transactions SET remote_id = ? WHERE id = ?"),
              {remote, match->integer(0)});
        return;
      }
      if (!match && has_id && deletion_pending(conn, QStringLiteral("supplier_transactions"), *id))
        return;
      const QVariantList values{name,
                                type,
                                amount,
                                param(item.find(QStringLiteral("note"))),
                                date,
                                param_or(item, QStringLiteral("balance_after"), 0),
                                param(item.find(QStringLiteral("items_json"))),
                                param(item.find(QStringLiteral("invoice_number"))),
                                param(item.find(QStringLiteral("device_type"))),
                                param(item.find(QStringLiteral("created_by_name"))),
                                remote};
      if (match) {
        QVariantList p = values;
        p << match->integer(0);
        conn.execute(
            QStringLiteral("UPDATE supplier_transactions SET supplier_name = ?, type = ?, "
                           "amount = ?, note = ?, date = ?, balance_after = ?, "
                           "items_json = ?, invoice_number = ?, device_type = ?, "
                           "created_by_name = ?, remote_id = ?, is_synced = 1 WHERE id = ?"),
            p);
        ++updated;
      } else {
        conn.execute(
            QStringLiteral("INSERT INTO supplier_transactions (supplier_name, type, amount, "
                           "note, date, balance_after, items_json, invoice_number, "
                           "device_type, created_by_name, remote_id, is_synced) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            values);
        ++added;
      }
    });
  }
  const bool paired = conn.table_columns(QStringLiteral("supplier_transactions"))
                          .contains(QStringLiteral("receipt_id"));
  const std::vector<db::Row> local = conn.execute(
      QStringLiteral("SELECT id, supplier_name, amount, date, remote_id, ") +
      (paired ? QStringLiteral("receipt_id") : QStringLiteral("NULL")) +
      QStringLiteral(" FROM supplier_transactions WHERE type IN ('purchase', 'شراء مشتريات') AND "
                     "is_synced = 1"));
  for (const db::Row& r : local) {
    const QString remote = r.text(4);
    const bool gone = remote.isEmpty() ? !purchase_keys.contains(key_of(r[1], r[2], r[3]))
                                       : !server_ids.contains(remote);
    if (!gone) continue;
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
  QStringList out;
  if (added > 0 || updated > 0) out << count_line("log_supplier_transactions_pulled", added);
  if (removed > 0) out << count_line("log_supplier_transactions_removed", removed);
  return out;
}

namespace {

// A number, a boolean or a numeric text as a real; anything else 0.
double safe_float(const json::Value* v) {
  if (!v || v->is_string()) {
    if (!v) return 0;
    bool ok = false;
    const double d = v->as_string().trimmed().toDouble(&ok);
    return ok ? d : 0;
  }
  return number_of(v).value_or(0);
}

qint64 safe_int(const json::Value* v) {
  const double d = safe_float(v);
  return std::isfinite(d) ? qint64(std::trunc(d)) : 0;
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
      barcode = id_text(barcode_v).value_or(QString());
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

}  // namespace

QStringList apply_products(PullWriter& w, const json::Value& answer) {
  const json::Array* records = nullptr;
  if (answer.is_array()) {
    records = &answer.as_array();
  } else if (answer.is_object() && answer.find(QStringLiteral("products"))) {
    const json::Value* list = answer.find(QStringLiteral("products"));
    if (!list->is_array()) throw std::runtime_error("\"products\" is not a list");
    records = &list->as_array();
  } else {
    return {};
  }
  const QHash<QString, QString> pictures = store_record_pictures(*records);
  auto& conn = w.conn();
  int added = 0, updated = 0;
  for (const json::Value& raw : *records) {
    w.record([&] {
      const json::Value& item = object_record(raw);
      const json::Value* barcode_v = item.find(QStringLiteral("barcode"));
      if (is_blank(barcode_v)) return;
      const QString barcode = *id_text(barcode_v);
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
          QStringLiteral(
              "SELECT last_updated, image_path, is_synced FROM products WHERE barcode = ?"),
          {barcode});
      const auto picture = pictures.constFind(barcode);
      const bool has_picture = picture != pictures.cend();
      if (local) {
        if (unsynced(*local, 2)) return;  // a local change not yet uploaded wins
        const QString local_stamp = local->text(0);
        const bool newer =
            !server_stamp.isEmpty() && (local_stamp.isEmpty() || server_stamp > local_stamp);
        if (!newer) {
          // Only the picture is missing here: only the picture is written.
          if (!has_picture || !local->text(1).isEmpty()) return;
          catalog::update_product(conn, barcode, {{QStringLiteral("image_path"), *picture}},
                                  catalog::Stamp::keep, catalog::Marking::from_cloud);
          ++updated;
          return;
        }
      } else if (deletion_pending(conn, QStringLiteral("products"), barcode)) {
        return;
      }
      auto f = [&](const char* key) { return safe_float(item.find(QString::fromLatin1(key))); };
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
          {QStringLiteral("stock"), f("stock")},
          {QStringLiteral("min_stock"), f("min_stock")},
          {QStringLiteral("price_special"), f("price_special")},
          {QStringLiteral("price_wholesale"), f("price_wholesale")},
          {QStringLiteral("price_semi_wholesale"), f("price_semi_wholesale")},
          {QStringLiteral("can_sell_carton"), safe_int(carton_sale)},
          {QStringLiteral("carton_cost"), f("carton_cost")},
          {QStringLiteral("carton_price"), safe_float(carton_price)},
          {QStringLiteral("carton_price_special"), f("carton_price_special")},
          {QStringLiteral("carton_price_wholesale"), f("carton_price_wholesale")},
          {QStringLiteral("carton_price_semi_wholesale"), f("carton_price_semi_wholesale")},
          {QStringLiteral("carton_stock"), f("carton_stock")},
          {QStringLiteral("carton_min_stock"), f("carton_min_stock")},
          {QStringLiteral("unit"), unit_value},
          {QStringLiteral("location"), param_or(item, QStringLiteral("location"), QString(""))}};
      if (local) {
        columns.emplace_back(QStringLiteral("last_updated"),
                             server_stamp.isEmpty() ? QVariant() : QVariant(server_stamp));
        if (has_picture) columns.emplace_back(QStringLiteral("image_path"), *picture);
        catalog::update_product(conn, barcode, columns, catalog::Stamp::keep,
                                catalog::Marking::from_cloud);
        ++updated;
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
  if (added > 0 || updated > 0) return {_(QStringLiteral("log_pull_success"), {added, updated})};
  return {_(QStringLiteral("log_pull_no_new"))};
}

}  // namespace pos::cloud::pulls
