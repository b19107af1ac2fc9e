#pragma once
// Shared set-up of the product-editor tests: a fresh program folder that is also the working
// directory (pictures land in its "assets"), a fixed clock, and the interface language put back
// afterwards.

#include <gtest/gtest.h>

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "support/widget_test_util.h"

namespace pos::test {

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Inserts a category and returns its id.
  qint64 add_category(const QString& name, const QString& name_en = {},
                      const QString& name_fr = {});
  // Inserts a product with the given columns (others at their defaults).
  void add_product(const QString& barcode, const QString& name,
                   const std::vector<std::pair<QString, QVariant>>& columns = {});
  QVariant product_value(const QString& barcode, const QString& column);
  int product_count();
  void put_setting(const QString& key, const QString& value);
  // A PNG of the given size under the program folder; returns its path.
  QString make_picture(const QString& name, QSize size = QSize(40, 30));
  QStringList asset_files();

  std::unique_ptr<TempProgramDir> dir;

 private:
  QString previous_cwd_;
  QString previous_language_;
  std::unique_ptr<TestClock> clock_;
};

}  // namespace pos::test
