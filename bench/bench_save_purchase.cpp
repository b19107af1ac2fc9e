// Saving a 50-line purchase through the purchase store on a 100,000-product file, against a
// bare SQLite write transaction that writes the same rows (50 product updates, the supplier's
// debt, the receipt, the ledger row, the log row) on statements prepared once, in the same run.
// The store's figure over the bare one is the cost of the store's own work (the supplier read,
// the unit read, building the note and the JSON, the statement texts); target under 1.5x.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bare_sqlite.h"
#include "core/db.h"
#include "inventory/logic/purchase_store.h"
#include "inventory/logic/stock_list.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kProducts = 100000;
constexpr int kLines = 50;

QString barcode(int i) { return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')); }

void fill_shop() {
  auto conn = pos::connect_db();
  for (int i = 0; i < kProducts; ++i) {
    conn.execute(
        "INSERT INTO products (barcode, name, price, cost, stock, unit, can_sell_carton) "
        "VALUES (?, ?, ?, 5, 100, ?, ?)",
        {barcode(i), QStringLiteral("منتج %1").arg(i), 10.0 + i % 50, QStringLiteral("كرتون|12"),
         i % 2});
  }
  conn.execute("INSERT INTO suppliers (name, debt) VALUES ('مورد', 0)");
  conn.commit();
}

pos::inventory::PurchaseRequest request() {
  pos::inventory::PurchaseRequest r;
  for (int i = 0; i < kLines; ++i) {
    pos::inventory::PurchaseLine l;
    l.barcode = barcode(i * 1999);
    l.name = QStringLiteral("منتج %1").arg(i * 1999);
    l.qty = 2;
    l.cost = i % 3 == 0 ? 240 : 20;
    l.total = l.qty * l.cost;
    l.unit_label = i % 3 == 0 ? QStringLiteral("كرتون (12)") : QStringLiteral("وحدة");
    l.unit_factor = i % 3 == 0 ? 12 : 1;
    l.piece_cost = 20;
    l.price = 25;
    l.special = 24;
    l.wholesale = 23;
    l.semi = 22;
    r.lines.append(l);
  }
  r.supplier_text = QStringLiteral("مورد");
  r.supplier_id = 1;
  r.paid_text = QStringLiteral("100");
  pos::UserData user;
  user.id = 1;
  user.full_name = QStringLiteral("bench");
  r.user = user;
  return r;
}

void BM_SavePurchase50Lines(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_shop();
  const auto r = request();
  const pos::inventory::ConnectionFactory connect = [] { return pos::connect_db(); };
  // The running program always holds a settings connection, so closing the save's connection
  // never checkpoints and removes the journal.
  auto settings = pos::connect_db();
  settings.scalar("SELECT 1");
  for (auto _ : state) {
    auto result = pos::inventory::save_purchase(connect, r);
    benchmark::DoNotOptimize(result.saved->receipt_id);
  }
}
BENCHMARK(BM_SavePurchase50Lines)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One purchase's rows written with the C API on statements prepared once.
class BareWriter {
 public:
  explicit BareWriter(const pos::inventory::PurchaseRequest& r) {
    product_ = db_.prepare(
        "UPDATE products SET stock = COALESCE(stock, 0) + ?, carton_stock = CASE WHEN "
        "can_sell_carton THEN (COALESCE(stock, 0) + ?) / ? ELSE carton_stock END, cost = ?, "
        "price = ?, price_special = ?, price_wholesale = ?, price_semi_wholesale = ?, "
        "last_updated = ?, is_synced = 0 WHERE barcode = ?");
    supplier_ = db_.prepare("UPDATE suppliers SET debt = ?, is_synced = 0 WHERE id = 1");
    receipt_ = db_.prepare(
        "INSERT INTO purchase_receipts (supplier_name, total_amount, paid_amount, "
        "remaining_debt, items_json, date, employee_id, device_type, created_by_name) "
        "VALUES (?, 1000, 100, 900, ?, ?, 1, 'computer', 'bench')");
    ledger_ = db_.prepare(
        "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date, "
        "balance_after, items_json, employee_id, device_type, created_by_name, receipt_id) "
        "VALUES (?, 'purchase', 1000, ?, ?, 900, ?, 1, 'computer', 'bench', ?)");
    log_ = db_.prepare(
        "INSERT INTO activity_log (user_name, action_type, entity_type, entity_name, details, "
        "is_synced) VALUES (?, ?, ?, ?, ?, 0)");
    supplier_name_ = r.supplier_text.toUtf8();
    json_ = pos::suppliers::purchase_items_json(r.lines).toUtf8();
    note_ = pos::suppliers::purchase_note(0.0, 100, 900, r.lines).toUtf8();
    for (const auto& line : r.lines) barcodes_.push_back(line.barcode.toUtf8());
  }

  void write() {
    const QByteArray stamp = "2026-01-01 10:00:00";
    db_.exec("BEGIN IMMEDIATE");
    for (const QByteArray& b : barcodes_) {
      sqlite3_bind_double(product_, 1, 2.0);
      sqlite3_bind_double(product_, 2, 2.0);
      sqlite3_bind_double(product_, 3, 12.0);
      for (int i = 4; i <= 8; ++i) sqlite3_bind_double(product_, i, 20.0 + i);
      db_.text(product_, 9, stamp);
      db_.text(product_, 10, b);
      db_.run(product_);
    }
    sqlite3_bind_double(supplier_, 1, 900.0);
    db_.run(supplier_);
    db_.text(receipt_, 1, supplier_name_);
    db_.text(receipt_, 2, json_);
    db_.text(receipt_, 3, stamp);
    db_.run(receipt_);
    db_.text(ledger_, 1, supplier_name_);
    db_.text(ledger_, 2, note_);
    db_.text(ledger_, 3, stamp);
    db_.text(ledger_, 4, json_);
    sqlite3_bind_int64(ledger_, 5, sqlite3_last_insert_rowid(db_.handle()));
    db_.run(ledger_);
    db_.text(log_, 1, "bench#computer");
    db_.text(log_, 2, "شراء");
    db_.text(log_, 3, "مورد");
    db_.text(log_, 4, supplier_name_);
    db_.text(log_, 5, "details");
    db_.run(log_);
    db_.exec("COMMIT");
  }

 private:
  pos::bench::BareDb db_;
  sqlite3_stmt* product_ = nullptr;
  sqlite3_stmt* supplier_ = nullptr;
  sqlite3_stmt* receipt_ = nullptr;
  sqlite3_stmt* ledger_ = nullptr;
  sqlite3_stmt* log_ = nullptr;
  QByteArray supplier_name_, json_, note_;
  std::vector<QByteArray> barcodes_;
};

void BM_BareTransaction50Lines(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_shop();
  auto settings = pos::connect_db();
  settings.scalar("SELECT 1");
  BareWriter writer(request());
  for (auto _ : state) writer.write();
}
BENCHMARK(BM_BareTransaction50Lines)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The current-stock list of the whole catalogue, as the stock tab reads it on each key, against
// the bare read of the same joined columns in the same run.
void BM_ListStock100k(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_shop();
  auto conn = pos::connect_db();
  for (auto _ : state) {
    auto rows = pos::inventory::list_stock(conn, QString(), std::nullopt, "ar");
    benchmark::DoNotOptimize(rows.size());
  }
}
BENCHMARK(BM_ListStock100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareStockSelect100k(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_shop();
  pos::bench::BareDb db;
  sqlite3_stmt* s = db.prepare(
      "SELECT p.barcode, p.name, c.name, p.stock, p.price, p.min_stock, p.name_en, "
      "p.name_fr, c.name_en, c.name_fr FROM products p LEFT JOIN categories c "
      "ON p.category_id = c.id WHERE (p.name LIKE '%%' OR p.barcode LIKE '%%' OR "
      "p.name_en LIKE '%%' OR p.name_fr LIKE '%%')");
  for (auto _ : state) {
    int n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      for (int c = 0; c < 10; ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
      ++n;
    }
    sqlite3_reset(s);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_BareStockSelect100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
