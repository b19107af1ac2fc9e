#include "cloud/sync_payload.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "cloud/row_values.h"
#include "core/text.h"
#include "core/translator.h"
#include "platform/logic/picture_file.h"

namespace pos::cloud {

namespace {

// A picture larger than this is left out of the upload.
constexpr qint64 kPictureCap = platform::kCloudPictureBytes;

const QString kPending = QStringLiteral("(is_synced = 0 OR is_synced IS NULL)");

std::optional<QString> setting(db::Connection& conn, const QString& key) {
  const auto row =
      conn.fetch_one(QStringLiteral("SELECT value FROM settings WHERE key = ?"), {key});
  if (!row) return std::nullopt;
  return row->text(0);
}

// The file as an image field; none when it cannot be read (missing, no regular file, too large).
std::optional<QString> image_field(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kPictureCap) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.read(kPictureCap + 1);
  if (bytes.size() > kPictureCap) return std::nullopt;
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

// Reads the rows of one table and keeps, for each, its key and what it held.
SentRows read_rows(db::Connection& conn, const char* table, const char* key, const char* columns,
                   const QString& where, const char* order, std::vector<db::Row>& rows) {
  SentRows sent{table, key, columns, {}, {}};
  QString sql =
      QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(columns), QLatin1String(table));
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
  if (*order) sql += QLatin1Char(' ') + QLatin1String(order);
  rows = conn.execute(sql);
  sent.keys.reserve(rows.size());
  sent.values.reserve(rows.size());
  for (const db::Row& r : rows) {
    sent.keys.push_back(r[0]);
    sent.values.push_back(r.values());
  }
  return sent;
}

// Items whose keys are the columns of the same names, in order.
json::Array plain_items(const std::vector<db::Row>& rows, std::initializer_list<const char*> keys) {
  json::Array items;
  items.reserve(rows.size());
  for (const db::Row& r : rows) {
    json::Object item;
    int i = 0;
    for (const char* k : keys) item.set(QString::fromLatin1(k), value_of(r[i++]));
    items.push_back(json::Value(std::move(item)));
  }
  return items;
}

constexpr const char* kProductColumns =
    "barcode, name, price, cost, stock, category_id, image_path, price_special, price_wholesale, "
    "price_semi_wholesale, show_on_website, show_price_on_website, is_discounted, "
    "discounted_price, is_pinned, can_sell_carton, unit, carton_cost, carton_price, "
    "carton_price_special, carton_price_wholesale, carton_price_semi_wholesale, carton_stock, "
    "carton_min_stock, carton_image, carton_is_discounted, carton_discounted_price, name_en, "
    "name_fr, unit_en, unit_fr, is_raw_material, expiry_date, show_expiry_on_website, min_stock, "
    "location";

json::Value product_item(const db::Row& r, const QHash<qint64, QString>& category_names) {
  const auto v = [&r](int i) { return value_of(r[i]); };
  QString category;
  const qint64 category_id = r.integer(5);
  // A raw material is filed under no shop category on the service.
  if (category_id != 0 && r.integer(31) == 0) category = category_names.value(category_id);
  const Unit unit = unit_of(r[16]);
  const QString location = r.text(35);
  json::Object item{
      {"barcode", v(0)},
      {"name", v(1)},
      {"price", v(2)},
      {"cost", v(3)},
      {"stock", v(4)},
      {"category", category},
      {"price_special", v(7)},
      {"price_wholesale", v(8)},
      {"price_semi_wholesale", v(9)},
      {"show_on_website", v(10)},
      {"show_price_on_website", v(11)},
      {"is_discounted", v(12)},
      {"discounted_price", v(13)},
      {"is_pinned", v(14)},
      {"unit", v(16)},
      {"can_sell_carton", v(15)},
      {"sell_by_carton", v(15)},
      {"can_sell_by_unit", v(15)},
      {"carton_unit_name", unit.name},
      {"carton_unit_quantity", json::Value(unit.pieces)},
      {"carton_cost", v(17)},
      {"carton_price_retail", v(18)},
      {"carton_price_special", v(19)},
      {"carton_price_wholesale", v(20)},
      {"carton_price_semi_wholesale", v(21)},
      {"carton_stock", v(22)},
      {"carton_min_stock", v(23)},
      {"carton_is_discounted", v(25)},
      {"carton_discounted_price", v(26)},
      {"name_en", v(27)},
      {"name_fr", v(28)},
      {"unit_en", v(29)},
      {"unit_fr", v(30)},
      {"is_raw_material", v(31)},
      {"expiry_date", v(32)},
      {"show_expiry_on_website", v(33)},
      {"min_stock", v(34)},
      {"location", location},
  };
  if (const auto image = image_field(r.text(6))) item.set(QStringLiteral("image"), *image);
  if (const auto image = image_field(r.text(24))) item.set(QStringLiteral("carton_image"), *image);
  return json::Value(std::move(item));
}

// A ledger purchase recorded on the phone and edited here goes by its edit request: sent as a
// row it would make a second purchase on the service.
const QString kLedgerRows = QStringLiteral(
    "(is_synced = 0 OR is_synced IS NULL) AND type != 'سداد دين' AND NOT (type IN ('purchase', "
    "'شراء مشتريات') AND remote_id IS NOT NULL AND remote_id <> '' AND NOT EXISTS (SELECT 1 FROM "
    "purchase_receipts p WHERE p.id = supplier_transactions.receipt_id OR "
    "(supplier_transactions.receipt_id IS NULL AND p.supplier_name = "
    "supplier_transactions.supplier_name AND p.date = supplier_transactions.date)))");

}  // namespace

bool SyncPayload::empty() const {
  if (!tombstone_ids.empty()) return false;
  for (const SentRows& rows : sent)
    if (!rows.keys.empty()) return false;
  const json::Value* users = body.find(QStringLiteral("users"));
  return !users || users->as_array().empty();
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

  std::vector<db::Row> rows;
  // Categories: every named one, marked by name.
  json::Array categories;
  QHash<qint64, QString> category_names;
  {
    SentRows sent{"categories", "name", "name, name_en, name_fr, image_path", {}, {}};
    for (const db::Row& r : conn.execute(
             QStringLiteral("SELECT id, name, name_en, name_fr, image_path FROM categories"))) {
      category_names.insert(r.integer(0), r.text(1));
      if (r.text(1).isEmpty()) continue;
      json::Object item{
          {"name", value_of(r[1])}, {"name_en", value_of(r[2])}, {"name_fr", value_of(r[3])}};
      if (const auto image = image_field(r.text(4))) item.set(QStringLiteral("image"), *image);
      categories.push_back(json::Value(std::move(item)));
      sent.keys.push_back(r[1]);
      sent.values.push_back({r[1], r[2], r[3], r[4]});
    }
    payload.sent.push_back(std::move(sent));
  }

  json::Array products;
  payload.sent.push_back(read_rows(conn, "products", "barcode", kProductColumns, kPending,
                                   "ORDER BY rowid ASC", rows));
  products.reserve(rows.size());
  for (const db::Row& r : rows) products.push_back(product_item(r, category_names));

  // The deletions the relays send, and deleted expenses (the service keeps what it recorded),
  // never go in the bulk upload.
  json::Array tombstones;
  for (const db::Row& r : conn.execute(QStringLiteral(
           "SELECT id, table_name, remote_id FROM deleted_records WHERE table_name IS NULL OR "
           "table_name NOT IN ('purchase_receipts', 'supplier_transactions', 'wage_employees', "
           "'expenses') ORDER BY id"))) {
    payload.tombstone_ids.push_back(r.integer(0));
    tombstones.push_back(json::Value::object({{"table", value_of(r[1])}, {"id", value_of(r[2])}}));
  }

  payload.sent.push_back(read_rows(
      conn, "customers", "id",
      "id, name, phone, debt, credit_limit, allow_credit, debt_status, price_type, loyalty_points, "
      "notes, commercial_register_no, tax_id_no, statistical_id_no, address, email",
      kPending, "ORDER BY id ASC", rows));
  json::Array customers = plain_items(
      rows, {"id", "name", "phone", "debt", "credit_limit", "allow_credit", "debt_status",
             "default_price_type", "loyalty_points", "notes", "commercial_register_no", "tax_id_no",
             "statistical_id_no", "address", "email"});

  payload.sent.push_back(read_rows(conn, "suppliers", "id", "id, name, phone, debt, notes",
                                   kPending, "ORDER BY id ASC", rows));
  json::Array suppliers = plain_items(rows, {"id", "name", "phone", "debt", "notes"});

  const json::Array users = plain_items(
      conn.execute(QStringLiteral("SELECT id, username, full_name, role, 1 as is_active, "
                                  "mobile_pin_hash, updated_at FROM employees")),
      {"id", "username", "full_name", "role", "is_active", "mobile_pin_hash", "updated_at"});

  payload.sent.push_back(read_rows(conn, "sales_transactions", "id",
                                   "id, customer_name, employee_id, shift_id, total_amount, "
                                   "discount, paid_amount, payment_method, remaining_debt, notes, "
                                   "date, items_detail, due_date",
                                   kPending, "ORDER BY id ASC", rows));
  json::Array sales =
      plain_items(rows, {"id", "customer_name", "employee_id", "shift_id", "total_amount",
                         "discount", "paid_amount", "payment_method", "remaining_debt", "notes",
                         "date", "items_detail", "due_date"});

  payload.sent.push_back(read_rows(conn, "supplier_transactions", "id",
                                   "id, supplier_name, type, amount, note, date, items_json",
                                   kLedgerRows, "ORDER BY id ASC", rows));
  json::Array ledger = plain_items(
      rows, {"id", "supplier_name", "type", "payment_amount", "note", "date", "items_json"});

  payload.sent.push_back(
      read_rows(conn, "sales_returns", "id",
                "id, sale_id, product_name, quantity, price, total, reason, date", kPending,
                "ORDER BY id ASC", rows));
  json::Array returns = plain_items(
      rows, {"id", "sale_id", "product_name", "quantity", "price", "total", "reason", "date"});

  payload.sent.push_back(read_rows(conn, "production_orders", "id",
                                   "id, recipe_id, finished_barcode, finished_name, produced_qty, "
                                   "unit_cost, total_cost, items_json, employee_id, date",
                                   kPending, "ORDER BY id ASC", rows));
  json::Array orders =
      plain_items(rows, {"id", "recipe_id", "finished_barcode", "finished_name", "produced_qty",
                         "unit_cost", "total_cost", "items_json", "employee_id", "date"});

  payload.products = int(products.size());
  payload.customers = int(customers.size());
  payload.suppliers = int(suppliers.size());
  payload.deletions = int(tombstones.size());
  payload.body = json::Value::object({
      {"store_name", store_name},
      {"business_type", business_type},
      {"store_status", store_status},
      {"store_logo", logo},
      {"products", json::Value(std::move(products))},
      {"categories", json::Value(std::move(categories))},
      {"customers", json::Value(std::move(customers))},
      {"suppliers", json::Value(std::move(suppliers))},
      {"users", json::Value(users)},
      {"sales_transactions", json::Value(std::move(sales))},
      {"customer_payments", json::Value::array()},
      {"supplier_purchases", json::Value::array()},
      {"supplier_payments", json::Value(std::move(ledger))},
      {"expenses", json::Value::array()},
      {"sales_returns", json::Value(std::move(returns))},
      {"production_orders", json::Value(std::move(orders))},
      {"deleted_records", json::Value(std::move(tombstones))},
  });
  return payload;
}

namespace {

QString placeholders(qsizetype n) {
  QString marks;
  marks.reserve(n * 2);
  for (qsizetype i = 0; i < n; ++i) marks += i ? QStringLiteral(",?") : QStringLiteral("?");
  return marks;
}

}  // namespace

int mark_sent_rows(db::Connection& conn, const SyncPayload& payload) {
  db::WriteTransaction txn(conn);
  int marked = 0;
  for (const SentRows& sent : payload.sent) {
    if (sent.keys.empty()) continue;
    const QString table = QLatin1String(sent.table);
    const QString key = QLatin1String(sent.key);
    QHash<QString, const QVariantList*> sent_values;
    for (size_t i = 0; i < sent.keys.size(); ++i)
      sent_values.insert(sent.keys[i].toString(), &sent.values[i]);
    for (size_t start = 0; start < sent.keys.size(); start += kKeysPerStatement) {
      const size_t end = std::min(sent.keys.size(), start + size_t(kKeysPerStatement));
      const db::Params chunk(sent.keys.begin() + qsizetype(start),
                             sent.keys.begin() + qsizetype(end));
      // A row changed since it was read keeps its pending mark and goes in the next upload.
      db::Params unchanged;
      for (const db::Row& r : conn.execute(
               QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                   .arg(QLatin1String(sent.columns), table, key, placeholders(chunk.size())),
               chunk)) {
        const QVariantList* was = sent_values.value(r[0].toString());
        if (was && *was == r.values()) unchanged.push_back(r[0]);
      }
      if (unchanged.isEmpty()) continue;
      conn.execute(QStringLiteral("UPDATE %1 SET is_synced = 1 WHERE %2 IN (%3)")
                       .arg(table, key, placeholders(unchanged.size())),
                   unchanged);
      marked += conn.changes();
    }
  }
  for (size_t start = 0; start < payload.tombstone_ids.size(); start += kKeysPerStatement) {
    const size_t end = std::min(payload.tombstone_ids.size(), start + size_t(kKeysPerStatement));
    db::Params chunk;
    for (size_t i = start; i < end; ++i) chunk.push_back(payload.tombstone_ids[i]);
    conn.execute(QStringLiteral("DELETE FROM deleted_records WHERE id IN (%1)")
                     .arg(placeholders(chunk.size())),
                 chunk);
  }
  txn.commit();
  return marked;
}

}  // namespace pos::cloud
