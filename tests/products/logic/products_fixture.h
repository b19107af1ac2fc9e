#pragma once
// A fresh program folder with its database for the products-list tests and a builder of
// product rows from named columns.

#include <gtest/gtest.h>

#include <QString>
#include <QVariantMap>

#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos::test {

class ProductsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Inserts a product; `columns` adds to or replaces barcode/name (given) and price 10.
  void add_product(const QString& barcode, const QString& name, const QVariantMap& columns = {});
  qint64 add_category(const QString& name, const QString& name_en = QString(),
                      const QString& name_fr = QString());
  void set_decimals(int places);

  std::unique_ptr<TempProgramDir> dir_;
};

}  // namespace pos::test
