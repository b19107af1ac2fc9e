/*
 * Gives each test its own program folder and database, and writes products, categories and
 * settings into it through short-lived connections that commit before they close. The cached
 * number of decimal places outlives a single test, so it is dropped whenever the folder or the
 * setting changes.
 */
#include "products_fixture.h"

#include "core/format.h"
#include "core/translator.h"

namespace pos::test {

void ProductsTest::SetUp() {
  dir_ = std::make_unique<TempProgramDir>();
  invalidate_decimal_places_cache();
}

void ProductsTest::TearDown() {
  translator().set_language(QStringLiteral("ar"));
  dir_.reset();
  invalidate_decimal_places_cache();
}

void ProductsTest::add_product(const QString& barcode, const QString& name,
                               const QVariantMap& columns) {
  // Named columns overwrite these defaults. The map is then walked once for names, marks and
  // values together, which keeps each value at the place of its column. Column names go into the
  // SQL text as they are; values are bound.
  QVariantMap all{{"barcode", barcode}, {"name", name}, {"price", 10.0}};
  for (auto it = columns.cbegin(); it != columns.cend(); ++it) all.insert(it.key(), it.value());
  QStringList names;
  QStringList marks;
  db::Params values;
  for (auto it = all.cbegin(); it != all.cend(); ++it) {
    names << it.key();
    marks << QStringLiteral("?");
    values << it.value();
  }
  auto conn = connect_db();
  conn.execute(QStringLiteral("INSERT INTO products (%1) VALUES (%2)")
                   .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               values);
  conn.commit();
}

qint64 ProductsTest::add_category(const QString& name, const QString& name_en,
                                  const QString& name_fr) {
  auto conn = connect_db();
  conn.execute(QStringLiteral("INSERT INTO categories (name, name_en, name_fr) VALUES (?, ?, ?)"),
               {name, name_en, name_fr});
  // The id belongs to the connection that did the insert, so it must be asked for on this one.
  const qint64 id = conn.last_insert_rowid();
  conn.commit();
  return id;
}

void ProductsTest::set_decimals(int places) {
  set_setting(QStringLiteral("decimal_places"), QString::number(places));
  invalidate_decimal_places_cache();
}

}  // namespace pos::test
