#pragma once
// A fresh program folder with its database for the purchases tests, and builders for products,
// categories and suppliers.

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <memory>

#include "core/db.h"
#include "inventory/logic/purchase_line.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

namespace pos::test {

struct ProductSpec {
  QString barcode;
  QString name;
  QVariant unit = QStringLiteral("قطعة|1");
  QVariant stock = 0;
  double cost = 0;
  double price = 0;
  QVariant category_id = QVariant();
  QVariant min_stock = 5;
  QString name_en = {};
  QString name_fr = {};
  int raw_material = 0;
  int can_sell_carton = 0;
  QString expiry = {};
};

class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void add_product(const ProductSpec& p);
  qint64 add_supplier(const QString& name, const QVariant& debt, const QString& phone = {});
  qint64 add_category(const QString& name, const QString& en = {}, const QString& fr = {});
  db::Connection conn() { return connect_db(); }
  QVariant value(const QString& sql, const db::Params& params = {});

  std::unique_ptr<TempProgramDir> dir;
  std::unique_ptr<TestClock> clock;
};

// A line as the entry row makes it for a product.
inventory::PurchaseLine line(const QString& barcode, const QString& name, double qty, double cost,
                             qint64 factor = 1, const QString& unit_label = QStringLiteral("Unit"));

}  // namespace pos::test
