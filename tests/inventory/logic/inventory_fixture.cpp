#include "inventory_fixture.h"

#include "core/translator.h"

namespace pos::test {

void InventoryTest::SetUp() {
  dir = std::make_unique<TempProgramDir>();
  clock = std::make_unique<TestClock>(QDateTime(QDate(2026, 3, 14), QTime(10, 30, 0)));
}

void InventoryTest::TearDown() {
  clock.reset();
  dir.reset();
  translator().set_language(QStringLiteral("ar"));
}

void InventoryTest::add_product(const ProductSpec& p) {
  auto c = conn();
  c.execute(QStringLiteral("INSERT INTO products (barcode, name, unit, stock, cost, price, "
                           "category_id, min_stock, name_en, name_fr, is_raw_material, "
                           "can_sell_carton, expiry_date) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {p.barcode, p.name, p.unit, p.stock, p.cost, p.price, p.category_id, p.min_stock,
             p.name_en, p.name_fr, p.raw_material, p.can_sell_carton, p.expiry});
  c.commit();
}

qint64 InventoryTest::add_supplier(const QString& name, const QVariant& debt,
                                   const QString& phone) {
  auto c = conn();
  c.execute(QStringLiteral("INSERT INTO suppliers (name, phone, debt) VALUES (?, ?, ?)"),
            {name, phone, debt});
  const qint64 id = c.last_insert_rowid();
  c.commit();
  return id;
}

qint64 InventoryTest::add_category(const QString& name, const QString& en, const QString& fr) {
  auto c = conn();
  c.execute(QStringLiteral("INSERT INTO categories (name, name_en, name_fr) VALUES (?, ?, ?)"),
            {name, en, fr});
  const qint64 id = c.last_insert_rowid();
  c.commit();
  return id;
}

QVariant InventoryTest::value(const QString& sql, const db::Params& params) {
  return conn().scalar(sql, params);
}

inventory::PurchaseLine line(const QString& barcode, const QString& name, double qty, double cost,
                             qint64 factor, const QString& unit_label) {
  inventory::PurchaseLine l;
  l.barcode = barcode;
  l.name = name;
  l.qty = qty;
  l.cost = cost;
  l.total = qty * cost;
  l.unit_label = unit_label;
  l.unit_factor = factor;
  l.piece_cost = factor > 1 ? cost / static_cast<double>(factor) : cost;
  return l;
}

}  // namespace pos::test
