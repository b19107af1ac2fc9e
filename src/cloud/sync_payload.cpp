#include "cloud/sync_payload.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>

#include "cloud/deletion_wait.h"
#include "cloud/row_values.h"
#include "core/text.h"
#include "core/tombstone.h"
#include "core/translator.h"
#include "platform/logic/picture_file.h"
#include "sales/logic/remote_sales.h"

namespace pos::cloud {

namespace {

const QString kPending = QStringLiteral("(is_synced = 0 OR is_synced IS NULL)");

// A setting's text (NULL as ""), none when it is missing.
std::optional<QString> setting(db::Connection& conn, const QString& key) {
  const std::optional<QVariant> stored = stored_setting(conn, key);
  if (!stored) return std::nullopt;
  return stored->toString();
}

// The file as an image field; none when it cannot be read (missing, no regular file, too large).
std::optional<QString> image_field(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > platform::kPictureCap) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.read(platform::kPictureCap + 1);
  if (bytes.size() > platform::kPictureCap) return std::nullopt;
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

struct Unit {
  QString name;
  qint64 pieces = 1;
};

// "name|pieces"; a missing unit is one piece, a count that is no whole number counts 1.
Unit unit_of(const QVariant& stored) {
  QString text = stored.isNull() ? QString() : stored.toString();
  if (text.isEmpty()) text = QStringLiteral("قطعة|1");
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  if (bar < 0) return {text, 1};
  Unit unit{text.left(bar), 1};
  if (const auto n = parse_int(text.mid(bar + 1))) unit.pieces = *n;
  return unit;
}

using Kind = db::RowCursor::Kind;

// A row's cells, each read from the statement once: the marking image and the body both ask.
class Cells {
 public:
  static constexpr int kMax = 40;

  Cells(const db::RowCursor& r, int count) : r_(r) {
    Q_ASSERT(count <= kMax);
    for (int i = 0; i < count; ++i) {
      Cell& c = cells_[size_t(i)];
      c.kind = r.kind(i);
      switch (c.kind) {
        case Kind::null:
          break;
        case Kind::integer:
          c.integer = r.integer(i);
          break;
        case Kind::real:
          c.real = r.real(i);
          break;
        case Kind::text:
        case Kind::blob:
          c.bytes = r.utf8(i);
          break;
      }
    }
  }

  // Cells [first, end) byte for byte, each one's storage class first, so that two images are
  // equal only when the values are.
  void image(std::string& out, int first, int end) const {
    for (int i = first; i < end; ++i) {
      const Cell& c = cells_[size_t(i)];
      out += char('0' + int(c.kind));
      switch (c.kind) {
        case Kind::null:
          break;
        case Kind::integer:
          out.append(reinterpret_cast<const char*>(&c.integer), sizeof c.integer);
          break;
        case Kind::real:
          out.append(reinterpret_cast<const char*>(&c.real), sizeof c.real);
          break;
        case Kind::text:
        case Kind::blob: {
          const auto size = static_cast<quint32>(c.bytes.size());
          out.append(reinterpret_cast<const char*>(&size), sizeof size);
          out.append(c.bytes);
          break;
        }
      }
    }
  }
  std::string image(int first, int end) const {
    std::string out;
    image(out, first, end);
    return out;
  }

  // A cell as it goes into the body: integers as integers, reals as numbers, the rest as text,
  // NULL as null (as value_of writes a stored value).
  void write(json::Writer& out, int i) const {
    const Cell& c = cells_[size_t(i)];
    switch (c.kind) {
      case Kind::null:
        out.null();
        break;
      case Kind::integer:
        out.value(c.integer);
        break;
      case Kind::real:
        out.value(c.real);
        break;
      case Kind::text:
      case Kind::blob:
        out.utf8(c.bytes);
        break;
    }
  }

  // The cell as text (empty for NULL).
  QString text(int i) const {
    const Cell& c = cells_[size_t(i)];
    if (c.kind == Kind::text) return utf8_text(c.bytes);
    return c.kind == Kind::null ? QString() : r_.value(i).toString();
  }

  const db::RowCursor& row() const { return r_; }

 private:
  struct Cell {
    Kind kind = Kind::null;
    qint64 integer = 0;
    double real = 0;
    std::string_view bytes;
  };
  const db::RowCursor& r_;
  std::array<Cell, kMax> cells_{};
};

int column_count(const char* columns) {
  return int(std::count(columns, columns + std::strlen(columns), ',')) + 1;
}

// The columns and, after them, the row id.
QString select_with_rowid(const SentRows& sent) {
  return QStringLiteral("SELECT %1, rowid FROM %2")
      .arg(QLatin1String(sent.columns), QLatin1String(sent.table));
}

// Reads the pending rows of one table, keeps each row's id and what it held, and hands the row
// on to be written. Returns how many there were.
template <class WriteRow>
int read_rows(db::Connection& conn, SentRows& sent, const QString& where, const char* order,
              WriteRow&& write_row) {
  QString sql = select_with_rowid(sent);
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
  if (*order) sql += QLatin1Char(' ') + QLatin1String(order);
  const int columns = column_count(sent.columns);
  int rows = 0;
  conn.each_row(sql, {}, [&](const db::RowCursor& r) {
    const Cells cells(r, columns);
    sent.rowids.push_back(r.integer(columns));
    sent.values.push_back(cells.image(0, columns));
    write_row(cells);
    ++rows;
  });
  return rows;
}

// The first cells of a row under keys that name its columns in order; gives how many.
int write_fields(json::Writer& out, const Cells& cells, std::initializer_list<const char*> keys) {
  int i = 0;
  for (const char* k : keys) {
    out.key(k);
    cells.write(out, i++);
  }
  return i;
}

// One object per row whose keys name its columns in order.
void write_plain_item(json::Writer& out, const Cells& cells,
                      std::initializer_list<const char*> keys) {
  out.begin_object();
  write_fields(out, cells, keys);
  out.end_object();
}

// The pending rows of a table as an array of plain items, kept for marking.
int write_table(db::Connection& conn, json::Writer& out, SyncPayload& payload, const char* table,
                const char* columns, std::initializer_list<const char*> keys,
                const QString& where = kPending) {
  SentRows sent{table, columns, {}, {}};
  out.begin_array();
  const int rows = read_rows(conn, sent, where, "ORDER BY id ASC",
                             [&](const Cells& cells) { write_plain_item(out, cells, keys); });
  out.end_array();
  payload.sent.push_back(std::move(sent));
  return rows;
}

constexpr const char* kProductColumns =
    "barcode, name, price, cost, stock, category_id, image_path, price_special, price_wholesale, "
    "price_semi_wholesale, show_on_website, show_price_on_website, is_discounted, "
    "discounted_price, is_pinned, can_sell_carton, unit, carton_cost, carton_price, "
    "carton_price_special, carton_price_wholesale, carton_price_semi_wholesale, carton_stock, "
    "carton_min_stock, carton_image, carton_is_discounted, carton_discounted_price, name_en, "
    "name_fr, unit_en, unit_fr, is_raw_material, expiry_date, show_expiry_on_website, min_stock, "
    "location";

// The item's keys in order, each with the column it is read from.
constexpr std::pair<const char*, int> kProductHead[] = {
    {"barcode", 0}, {"name", 1}, {"price", 2}, {"cost", 3}, {"stock", 4}};
constexpr std::pair<const char*, int> kProductPrices[] = {{"price_special", 7},
                                                          {"price_wholesale", 8},
                                                          {"price_semi_wholesale", 9},
                                                          {"show_on_website", 10},
                                                          {"show_price_on_website", 11},
                                                          {"is_discounted", 12},
                                                          {"discounted_price", 13},
                                                          {"is_pinned", 14},
                                                          {"unit", 16},
                                                          {"can_sell_carton", 15},
                                                          {"sell_by_carton", 15},
                                                          {"can_sell_by_unit", 15}};
constexpr std::pair<const char*, int> kProductCarton[] = {{"carton_cost", 17},
                                                          {"carton_price_retail", 18},
                                                          {"carton_price_special", 19},
                                                          {"carton_price_wholesale", 20},
                                                          {"carton_price_semi_wholesale", 21},
                                                          {"carton_stock", 22},
                                                          {"carton_min_stock", 23},
                                                          {"carton_is_discounted", 25},
                                                          {"carton_discounted_price", 26},
                                                          {"name_en", 27},
                                                          {"name_fr", 28},
                                                          {"unit_en", 29},
                                                          {"unit_fr", 30},
                                                          {"is_raw_material", 31},
                                                          {"expiry_date", 32},
                                                          {"show_expiry_on_website", 33},
                                                          {"min_stock", 34}};

template <size_t N>
void write_columns(json::Writer& out, const Cells& cells,
                   const std::pair<const char*, int> (&columns)[N]) {
  for (const auto& [key, column] : columns) {
    out.key(key);
    cells.write(out, column);
  }
}

void write_product(json::Writer& out, const Cells& cells,
                   const QHash<qint64, QString>& category_names) {
  const db::RowCursor& r = cells.row();
  QString category;
  const qint64 category_id = r.integer(5);
  // A raw material is filed under no shop category on the service.
  if (category_id != 0 && r.integer(31) == 0) category = category_names.value(category_id);
  const Unit unit = unit_of(r.value(16));
  out.begin_object();
  write_columns(out, cells, kProductHead);
  out.key("category");
  out.value(category);
  write_columns(out, cells, kProductPrices);
  out.key("carton_unit_name");
  out.value(unit.name);
  out.key("carton_unit_quantity");
  out.value(unit.pieces);
  write_columns(out, cells, kProductCarton);
  out.key("location");
  out.value(cells.text(35));
  if (const auto image = image_field(cells.text(6))) {
    out.key("image");
    out.value(*image);
  }
  if (const auto image = image_field(cells.text(24))) {
    out.key("carton_image");
    out.value(*image);
  }
  out.end_object();
}

// A ledger purchase recorded on the phone and edited here goes by its edit request: sent as a
// row it would make a second purchase on the service.
const QString kLedgerRows = QStringLiteral(
    "(is_synced = 0 OR is_synced IS NULL) AND type != 'سداد دين' AND NOT (type IN ('purchase', "
    "'شراء مشتريات') AND remote_id IS NOT NULL AND remote_id <> '' AND NOT EXISTS (SELECT 1 FROM "
    "purchase_receipts p WHERE p.id = supplier_transactions.receipt_id OR "
    "(supplier_transactions.receipt_id IS NULL AND p.supplier_name = "
    "supplier_transactions.supplier_name AND p.date = supplier_transactions.date)))");

void write_empty_array(json::Writer& out, const char* key) {
  out.key(key);
  out.begin_array();
  out.end_array();
}

// A sale the service gave an id (not an "st_" one, which names this computer's own upload) goes
// with it: the service knows it by that id whichever computer sends it, so a correction of a
// sale made elsewhere changes that sale instead of making one of this computer's.
void write_sales(db::Connection& conn, json::Writer& out, SyncPayload& payload) {
  SentRows sent{"sales_transactions",
                "id, customer_name, employee_id, shift_id, total_amount, discount, paid_amount, "
                "payment_method, remaining_debt, notes, date, items_detail, due_date, service_key, "
                "remote_id",
                {},
                {}};
  out.begin_array();
  read_rows(conn, sent, kPending, "ORDER BY id ASC", [&](const Cells& cells) {
    out.begin_object();
    const int i = write_fields(out, cells,
                               {"id", "customer_name", "employee_id", "shift_id", "total_amount",
                                "discount", "paid_amount", "payment_method", "remaining_debt",
                                "notes", "date", "items_detail", "due_date", "service_key"});
    if (sales::is_service_sale_id(cells.text(i))) {
      out.key("remote_id");
      cells.write(out, i);
    }
    out.end_object();
  });
  out.end_array();
  payload.sent.push_back(std::move(sent));
}

// A return names its sale as the service knows it, as the sale's own item does: a sale pulled
// from another computer or the phone by the service's id, an own sale by its identity. Its id
// here names no sale there.
void write_returns(db::Connection& conn, json::Writer& out, SyncPayload& payload) {
  SentRows sent{"sales_returns",
                "id, sale_id, product_name, quantity, price, total, reason, date, (SELECT "
                "s.service_key FROM sales_transactions s WHERE s.id = sales_returns.sale_id), "
                "(SELECT s.remote_id FROM sales_transactions s WHERE s.id = "
                "sales_returns.sale_id)",
                {},
                {}};
  out.begin_array();
  read_rows(conn, sent, kPending, "ORDER BY id ASC", [&](const Cells& cells) {
    out.begin_object();
    const int i = write_fields(
        out, cells,
        {"id", "sale_id", "product_name", "quantity", "price", "total", "reason", "date"});
    if (sales::is_service_sale_id(cells.text(i + 1))) {
      out.key("sale_remote_id");
      cells.write(out, i + 1);
    } else if (!cells.text(i).isEmpty()) {
      out.key("sale_service_key");
      cells.write(out, i);
    }
    out.end_object();
  });
  out.end_array();
  payload.sent.push_back(std::move(sent));
}

}  // namespace

bool SyncPayload::empty() const {
  if (!tombstone_ids.empty() || !introduced.empty() || users > 0) return false;
  for (const SentRows& rows : sent)
    if (!rows.rowids.empty()) return false;
  return true;
}

SyncPayload build_sync_payload(db::Connection& conn) {
  db::ReadSnapshot snapshot(conn);
  SyncPayload payload;

  const QString store_name =
      setting(conn, QStringLiteral("cloud_store_name"))
          .value_or(setting(conn, QStringLiteral("store_name")).value_or(_("unknown_store")));
  QString business_type = setting(conn, QStringLiteral("cloud_business_type")).value_or(QString());
  if (business_type.isEmpty()) business_type = _("misc_products");
  const QString store_status =
      setting(conn, QStringLiteral("store_status")).value_or(QStringLiteral("open"));
  const QString logo = image_field(setting(conn, QStringLiteral("store_logo")).value_or(QString()))
                           .value_or(QString());

  // Categories: every named one, marked by name; read first, as products name theirs.
  json::Array categories;
  QHash<qint64, QString> category_names;
  {
    SentRows sent{"categories", "name, name_en, name_fr, image_path", {}, {}};
    conn.each_row(QStringLiteral("SELECT id, name, name_en, name_fr, image_path FROM categories"),
                  {}, [&](const db::RowCursor& r) {
                    const QVariant name = r.value(1);
                    category_names.insert(r.integer(0), name.toString());
                    if (name.toString().isEmpty()) return;
                    json::Object item{{"name", value_of(name)},
                                      {"name_en", value_of(r.value(2))},
                                      {"name_fr", value_of(r.value(3))}};
                    if (const auto image = image_field(r.value(4).toString()))
                      item.set(QStringLiteral("image"), *image);
                    categories.push_back(json::Value(std::move(item)));
                    sent.rowids.push_back(r.integer(0));
                    sent.values.push_back(Cells(r, 5).image(1, 5));
                  });
    payload.sent.push_back(std::move(sent));
  }

  json::Writer out;
  out.begin_object();
  out.key("store_name");
  out.value(store_name);
  out.key("business_type");
  out.value(business_type);
  out.key("store_status");
  out.value(store_status);
  out.key("store_logo");
  out.value(logo);

  out.key("products");
  out.begin_array();
  {
    SentRows sent{"products", kProductColumns, {}, {}};
    payload.products =
        read_rows(conn, sent, kPending, "ORDER BY rowid ASC",
                  [&](const Cells& cells) { write_product(out, cells, category_names); });
    payload.sent.push_back(std::move(sent));
  }
  out.end_array();

  out.key("categories");
  out.value(json::Value(std::move(categories)));

  // A customer the service has given an id goes with it: the service knows it by that id,
  // whichever computer sends it and whatever name it carries. One it deleted that goes up again
  // for records of hers here says so, and the service counts every sale and payment under her
  // name again: she comes back whole, not as a customer who owes nothing.
  out.key("customers");
  out.begin_array();
  {
    static const std::string kColumns =
        customer_item_columns().toStdString() + ", remote_id, brought_back";
    SentRows sent{"customers", kColumns.c_str(), {}, {}};
    const auto write_customer = [&](const Cells& cells) {
      out.begin_object();
      int i = 0;
      for (const CustomerItemColumn& c : kCustomerItem) {
        out.key(c.member);
        cells.write(out, i++);
      }
      if (!cells.text(i).isEmpty()) {
        out.key("remote_id");
        cells.write(out, i);
      } else if (cells.row().integer(i + 1) != 0) {
        out.key("brought_back");
        out.value(true);
      }
      out.end_object();
    };
    payload.customers = read_rows(conn, sent, kPending, "ORDER BY id ASC", write_customer);
    payload.sent.push_back(std::move(sent));
    // A customer deleted here before the service knew her, whose sale or payment waits to go up,
    // goes as she stood until an upload has carried her: the service makes her, so that her
    // records there have an owner, and her deletion follows them.
    QStringList item;
    for (const CustomerItemColumn& c : kCustomerItem)
      item << QStringLiteral("json_extract(d.customer_item, '$.%1')").arg(QLatin1String(c.column));
    const int columns = int(item.size()) + 2;
    conn.each_row(QStringLiteral("SELECT %1, NULL, json_extract(d.customer_item, "
                                 "'$.brought_back'), d.id, d.local_id FROM deleted_records d "
                                 "WHERE d.table_name = 'customers' AND d.customer_item IS NOT NULL "
                                 "AND COALESCE(d.kept, 0) = 0 ORDER BY d.id")
                      .arg(item.join(QStringLiteral(", "))),
                  {}, [&](const db::RowCursor& r) {
                    write_customer(Cells(r, columns));
                    payload.introduced.push_back({r.integer(columns), r.integer(columns + 1)});
                    ++payload.customers;
                  });
  }
  out.end_array();

  out.key("suppliers");
  payload.suppliers =
      write_table(conn, out, payload, "suppliers", "id, name, phone, debt, notes, opening_debt",
                  {"id", "name", "phone", "debt", "notes", "opening_debt"});

  // Every employee goes every time, as active.
  out.key("users");
  out.begin_array();
  conn.each_row(QStringLiteral("SELECT id, username, full_name, role, 1 as is_active, "
                               "mobile_pin_hash, updated_at FROM employees"),
                {}, [&](const db::RowCursor& r) {
                  write_plain_item(out, Cells(r, 7),
                                   {"id", "username", "full_name", "role", "is_active",
                                    "mobile_pin_hash", "updated_at"});
                  ++payload.users;
                });
  out.end_array();

  // Sales, ledger rows and production orders carry the identity they were given when they were
  // made, which the service knows them by whatever device sends them; rows pulled from the
  // service carry none, and a sale pulled goes by the service's id.
  out.key("sales_transactions");
  write_sales(conn, out, payload);

  write_empty_array(out, "customer_payments");
  write_empty_array(out, "supplier_purchases");

  out.key("supplier_payments");
  write_table(conn, out, payload, "supplier_transactions",
              "id, supplier_name, type, amount, note, date, items_json, service_key",
              {"id", "supplier_name", "type", "payment_amount", "note", "date", "items_json",
               "service_key"},
              kLedgerRows);

  write_empty_array(out, "expenses");

  out.key("sales_returns");
  write_returns(conn, out, payload);

  out.key("production_orders");
  write_table(conn, out, payload, "production_orders",
              "id, recipe_id, finished_barcode, finished_name, produced_qty, unit_cost, "
              "total_cost, items_json, employee_id, date, service_key",
              {"id", "recipe_id", "finished_barcode", "finished_name", "produced_qty", "unit_cost",
               "total_cost", "items_json", "employee_id", "date", "service_key"});

  // The deletions the relays send, and deleted expenses (the service keeps what it recorded),
  // never go in the bulk upload; nor a customer's that went once and that the service kept, nor
  // one that waits for her payments. A customer's carries the debt shown here when she was
  // deleted.
  out.key("deleted_records");
  out.begin_array();
  conn.each_row(
      QStringLiteral("SELECT id, table_name, remote_id, debt_seen FROM deleted_records WHERE "
                     "(table_name IS NULL OR table_name NOT IN ('purchase_receipts', "
                     "'supplier_transactions', 'wage_employees', 'expenses')) AND "
                     "COALESCE(kept, 0) = 0 AND NOT (%1) ORDER BY id")
          .arg(DeletionWaitsForPayments::waiting(QStringLiteral("deleted_records"))),
      {}, [&](const db::RowCursor& r) {
        payload.tombstone_ids.push_back(r.integer(0));
        const Cells cells(r, 4);
        out.begin_object();
        out.key("table");
        cells.write(out, 1);
        out.key("id");
        cells.write(out, 2);
        if (r.kind(3) != Kind::null && cells.text(1) == QLatin1String("customers")) {
          out.key("debt_seen");
          cells.write(out, 3);
        }
        out.end_object();
      });
  out.end_array();
  payload.deletions = int(payload.tombstone_ids.size());

  out.end_object();
  payload.body = out.take();
  return payload;
}

int mark_sent_rows(db::Connection& conn, const SyncPayload& payload) {
  db::WriteTransaction txn(conn);
  int marked = 0;
  std::string image;
  for (const SentRows& sent : payload.sent) {
    if (sent.rowids.empty()) continue;
    const int columns = column_count(sent.columns);
    std::unordered_map<qint64, size_t> sent_at;
    sent_at.reserve(sent.rowids.size());
    for (size_t i = 0; i < sent.rowids.size(); ++i) sent_at.emplace(sent.rowids[i], i);
    for (size_t start = 0; start < sent.rowids.size(); start += db::kKeysPerStatement) {
      const size_t end = std::min(sent.rowids.size(), start + size_t(db::kKeysPerStatement));
      db::Params chunk;
      chunk.reserve(qsizetype(end - start));
      for (size_t i = start; i < end; ++i) chunk.push_back(sent.rowids[i]);
      // A row changed since it was read keeps its pending mark and goes in the next upload.
      db::Params unchanged;
      conn.each_row(select_with_rowid(sent) +
                        QStringLiteral(" WHERE rowid IN (%1)").arg(db::placeholders(chunk.size())),
                    chunk, [&](const db::RowCursor& r) {
                      const qint64 rowid = r.integer(columns);
                      const auto at = sent_at.find(rowid);
                      if (at == sent_at.end()) return;
                      image.clear();
                      Cells(r, columns).image(image, 0, columns);
                      if (image == sent.values[at->second]) unchanged.push_back(rowid);
                    });
      if (unchanged.isEmpty()) continue;
      conn.execute(QStringLiteral("UPDATE %1 SET is_synced = 1 WHERE rowid IN (%2)")
                       .arg(QLatin1String(sent.table), db::placeholders(unchanged.size())),
                   unchanged);
      marked += conn.changes();
    }
  }
  for (size_t start = 0; start < payload.tombstone_ids.size(); start += db::kKeysPerStatement) {
    const size_t end =
        std::min(payload.tombstone_ids.size(), start + size_t(db::kKeysPerStatement));
    db::Params chunk;
    for (size_t i = start; i < end; ++i) chunk.push_back(payload.tombstone_ids[i]);
    conn.execute(QStringLiteral("DELETE FROM deleted_records WHERE id IN (%1) AND "
                                "COALESCE(kept, 0) = 0")
                     .arg(db::placeholders(chunk.size())),
                 chunk);
  }
  txn.commit();
  return marked;
}

bool carried_rows_of(const SyncPayload& payload, std::initializer_list<const char*> tables) {
  const auto named = [&](const char* table) {
    return std::any_of(tables.begin(), tables.end(),
                       [&](const char* t) { return std::strcmp(t, table) == 0; });
  };
  // A customer deleted here before the service knew her went as a customer.
  if (!payload.introduced.empty() && named("customers")) return true;
  return std::any_of(payload.sent.begin(), payload.sent.end(), [&](const SentRows& rows) {
    return !rows.rowids.empty() && named(rows.table);
  });
}

}  // namespace pos::cloud
