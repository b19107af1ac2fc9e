/*
 * Gives each products page test a temporary program folder, a record of the message boxes and, on
 * request, a shown window with the page in it. Tests store rows with add_product before make_page,
 * since the page loads its table when it is made, and afterwards find rows by barcode through
 * row_of.
 */
#include "products_widget_fixture.h"

#include <QHBoxLayout>

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "support/widget_test_util.h"

namespace pos::test {

void ProductsWidgetTest::SetUp() {
  dir = std::make_unique<TempProgramDir>();
  invalidate_decimal_places_cache();
  boxes = std::make_unique<ShownBoxes>();
}

// The window goes first, and the flush lets pending events finish while the boxes and the folder
// still exist. The folder goes last.
void ProductsWidgetTest::TearDown() {
  window.reset();
  flush_events();
  boxes.reset();
  translator().set_language(QStringLiteral("ar"));
  dir.reset();
}

void ProductsWidgetTest::add_product(const QString& barcode, const QString& name,
                                     const QVariantMap& columns) {
  // Given columns replace defaults of the same name. The map is sorted by key, so keys() and the
  // loop over the values agree in order and each mark meets its column.
  QVariantMap all{{"barcode", barcode}, {"name", name}, {"price", 10.0}, {"stock", 50}};
  for (auto it = columns.cbegin(); it != columns.cend(); ++it) all.insert(it.key(), it.value());
  QStringList marks;
  db::Params values;
  for (const QVariant& v : all) {
    marks << QStringLiteral("?");
    values << v;
  }
  auto conn = connect_db();
  conn.execute(QStringLiteral("INSERT INTO products (%1) VALUES (%2)")
                   .arg(all.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               values);
  conn.commit();
}

// A second call replaces the window, so page pointers from an earlier call become invalid.
products::ProductsListTab* ProductsWidgetTest::make_page(const QString& lang) {
  translator().set_language(lang);
  window = std::make_unique<QWidget>();
  window->resize(1366, 768);
  auto* row = new QHBoxLayout(window.get());
  row->setContentsMargins(0, 0, 0, 0);
  auto* sidebar = new QWidget(window.get());
  sidebar->setFixedWidth(230);
  UserData admin;
  admin.username = QStringLiteral("admin");
  admin.role = QStringLiteral("admin");
  auto* page = new products::ProductsListTab(window.get(), admin);
  if (is_ltr()) {
    row->addWidget(sidebar);
    row->addWidget(page, 1);
  } else {
    row->addWidget(page, 1);
    row->addWidget(sidebar);
  }
  window->show();
  EXPECT_TRUE(wait_loaded(page));
  flush_events();
  return page;
}

bool ProductsWidgetTest::wait_loaded(products::ProductsListTab* page) {
  return wait_until([page] { return !page->products_table()->loading(); });
}

// Searches only the rows loaded so far and gives an empty id when the barcode isn't among them.
QString ProductsWidgetTest::row_of(products::ProductsListTab* page, const QString& barcode) {
  const auto& data = page->products_table()->products_full_data();
  for (auto it = data.cbegin(); it != data.cend(); ++it) {
    if (it->row.barcode == barcode) return it.key();
  }
  return {};
}

}  // namespace pos::test
