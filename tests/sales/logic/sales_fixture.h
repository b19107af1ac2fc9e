/*
 * Declares the GoogleTest fixture that sales suites derive from and the struct its product builder
 * takes. A test names just the columns it cares about in a ProductSpec and leaves the others at
 * their defaults. The builders write to the folder made in SetUp, so they can be called only once
 * SetUp has run.
 */
#pragma once
// Shared set-up of the sales tests: a fresh program folder with its database, product and
// customer builders, and the interface language put back afterwards.

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos::test {

struct ProductSpec {
  QString barcode = {};
  QString name = {};
  QVariant price = 100.0;
  // An empty QVariant is stored as NULL, so a product without a special price has none, which
  // differs from a price of 0.
  QVariant price_special = QVariant();
  QVariant price_wholesale = QVariant();
  QVariant price_semi_wholesale = QVariant();
  QVariant name_en = QVariant();
  QVariant name_fr = QVariant();
  QVariant category_id = QVariant();
  int is_pinned = 0;
  QVariant is_raw_material = 0;
  int is_discounted = 0;
  QVariant discounted_price = 0.0;
  QString image_path = {};
};

class SalesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void add_product(const ProductSpec& spec);
  qint64 add_category(const QVariant& name, const QVariant& name_en = QVariant(),
                      const QVariant& name_fr = QVariant(), const QString& image_path = {});
  void add_customer(const QString& name, const QString& phone, double debt,
                    const QString& price_type, bool allow_credit = true,
                    double credit_limit = 1000);
  void put_setting(const QString& key, const QString& value);
  void set_language(const QString& code);

  std::unique_ptr<TempProgramDir> dir;

 private:
  QString previous_language_;
};

}  // namespace pos::test
