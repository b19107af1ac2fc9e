/*
 * Implements the fixture that gives a sales test its own program folder and fills the database
 * there row by row. Each builder opens a connection of its own, runs one INSERT with bound values
 * and commits, so the row is there for whatever connection the test opens next. SetUp makes the
 * folder before it switches to Arabic, and TearDown puts the earlier language back before it lets
 * the folder go.
 */
#include "sales_fixture.h"

#include "core/db.h"
#include "core/translator.h"

namespace pos::test {

void SalesTest::SetUp() {
  dir = std::make_unique<TempProgramDir>();
  // Read before the switch to Arabic, or TearDown would put back "ar" instead of the language
  // found here.
  previous_language_ = translator().current_language();
  translator().set_language(QStringLiteral("ar"));
}

void SalesTest::TearDown() {
  translator().set_language(previous_language_);
  dir.reset();
}

void SalesTest::add_product(const ProductSpec& p) {
  auto conn = connect_db();
  conn.execute(
      QStringLiteral(
          "INSERT INTO products (barcode, name, price, price_special, price_wholesale, "
          "price_semi_wholesale, name_en, name_fr, category_id, is_pinned, is_raw_material, "
          "is_discounted, discounted_price, image_path) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
      {p.barcode, p.name, p.price, p.price_special, p.price_wholesale, p.price_semi_wholesale,
       p.name_en, p.name_fr, p.category_id, p.is_pinned, p.is_raw_material, p.is_discounted,
       p.discounted_price, p.image_path});
  conn.commit();
}

qint64 SalesTest::add_category(const QVariant& name, const QVariant& name_en,
                               const QVariant& name_fr, const QString& image_path) {
  auto conn = connect_db();
  conn.execute(QStringLiteral(
                   "INSERT INTO categories (name, name_en, name_fr, image_path) VALUES (?,?,?,?)"),
               {name, name_en, name_fr, image_path});
  // Asked on the connection that did the INSERT, since SQLite keeps the last rowid per connection.
  const qint64 id = conn.last_insert_rowid();
  conn.commit();
  return id;
}

void SalesTest::add_customer(const QString& name, const QString& phone, double debt,
                             const QString& price_type, bool allow_credit, double credit_limit) {
  auto conn = connect_db();
  conn.execute(QStringLiteral("INSERT INTO customers (name, phone, debt, price_type, allow_credit, "
                              "credit_limit) VALUES (?,?,?,?,?,?)"),
               {name, phone, debt, price_type, allow_credit ? 1 : 0, credit_limit});
  conn.commit();
}

void SalesTest::put_setting(const QString& key, const QString& value) { set_setting(key, value); }

void SalesTest::set_language(const QString& code) { translator().set_language(code); }

}  // namespace pos::test
