#pragma once
// Set-up of the products-page widget tests: a fresh database, recorded message boxes, and a
// window that holds the page beside a sidebar as the main window does.

#include <gtest/gtest.h>

#include <QVariantMap>
#include <QWidget>
#include <memory>

#include "products/products_list_tab.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"

namespace pos::test {

class ProductsWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void add_product(const QString& barcode, const QString& name, const QVariantMap& columns = {});
  // A new window with the page, its first load shown.
  products::ProductsListTab* make_page(const QString& lang = QStringLiteral("en"));
  bool wait_loaded(products::ProductsListTab* page);
  // The id of the row showing that barcode, or empty.
  QString row_of(products::ProductsListTab* page, const QString& barcode);

  std::unique_ptr<TempProgramDir> dir;
  std::unique_ptr<QWidget> window;
  std::unique_ptr<ShownBoxes> boxes;
};

}  // namespace pos::test
