// The product search answers alike whichever way it reads the products: through the substring
// index for a rare text, in grid order for a common or short one, or with no index at all.
#include <QStringList>

#include "core/db.h"
#include "sales/logic/product_lookup.h"
#include "sales_fixture.h"

namespace pos::test {
namespace {

const QString kRetail = QString::fromUtf8(sales::kRetail);

QStringList barcodes(const std::vector<sales::PreparedProduct>& rows) {
  QStringList out;
  for (const auto& r : rows) out << r.barcode;
  return out;
}

// The search read the plain way, every product tested with LIKE.
QStringList full_read(db::Connection& conn, const QString& text) {
  const QString pattern = "%" + text.trimmed() + "%";
  QStringList out;
  for (const auto& r : conn.execute(
           "SELECT barcode FROM products NOT INDEXED WHERE (name LIKE ? OR barcode LIKE ? OR "
           "name_en LIKE ? OR name_fr LIKE ?) AND (is_raw_material = 0 OR is_raw_material IS "
           "NULL) ORDER BY is_pinned DESC, name, barcode LIMIT 30",
           {pattern, pattern, pattern, pattern})) {
    out << r.text(0);
  }
  return out;
}

void write(const QString& script) {
  auto conn = connect_db();
  conn.execute_script(script);
  conn.commit();
}

class ProductSearchTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    add_product({.barcode = "m1",
                 .name = "حليب كامل الدسم",
                 .name_en = "Whole milk",
                 .name_fr = "Lait entier"});
    add_product(
        {.barcode = "m2", .name = "حليب خالي الدسم", .name_en = "Skimmed milk", .is_pinned = 1});
    add_product({.barcode = "e1", .name = "Émile sauce"});
    add_product({.barcode = "e2", .name = "émile sauce"});
    add_product({.barcode = "q1", .name = "Say \"cheese\""});
    add_product({.barcode = "t2", .name = "Twin"});
    add_product({.barcode = "t1", .name = "Twin"});
    add_product({.barcode = "r1", .name = "Milk powder", .is_raw_material = 1});
    add_product({.barcode = "n1", .name = "Milkshake", .is_raw_material = QVariant()});
    add_product({.barcode = "6130001234", .name = "Bread"});
    add_product({.barcode = "f1", .name = QString::fromUtf8("\xF0\x9F\x8D\x8E Apple")});
  }
};

TEST_F(ProductSearchTest, FindsWhatAFullReadFinds) {
  struct Case {
    QString text;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"milk", {"m2", "n1", "m1"}},
      {"MILK", {"m2", "n1", "m1"}},
      {"حليب", {"m2", "m1"}},
      {"lait ent", {"m1"}},
      // Only A to Z ignore case: the index folds É too, the search must not.
      {"ÉMILE", {"e1"}},
      {"émile", {"e2"}},
      {"mile sauce", {"e1", "e2"}},
      {"\"cheese\"", {"q1"}},
      {"y \"ch", {"q1"}},
      {"Twin", {"t1", "t2"}},  // equal names in barcode order
      {"0001234", {"6130001234"}},
      {QString::fromUtf8("\xF0\x9F\x8D\x8E A"), {"f1"}},
      // Short texts and typed wildcards.
      {"il", {"m2", "n1", "e1", "e2", "m1"}},
      {"mi_k", {"m2", "n1", "m1"}},
      {"  milk  ", {"m2", "n1", "m1"}},
      {"powder", {}},
      {"zzz", {}},
  };
  auto conn = connect_db();
  for (const auto& c : cases) {
    EXPECT_EQ(barcodes(sales::search_products(conn, c.text, kRetail)), c.expected)
        << c.text.toStdString();
    EXPECT_EQ(c.expected, full_read(conn, c.text)) << c.text.toStdString();
  }
}

TEST_F(ProductSearchTest, ARenamedProductIsFoundByItsNewNameOnly) {
  write("UPDATE products SET name = 'Pain complet', barcode = 'b7' WHERE barcode = '6130001234'");
  auto conn = connect_db();
  EXPECT_EQ(barcodes(sales::search_products(conn, "Bread", kRetail)), QStringList{});
  EXPECT_EQ(barcodes(sales::search_products(conn, "0001234", kRetail)), QStringList{});
  EXPECT_EQ(barcodes(sales::search_products(conn, "complet", kRetail)), QStringList{"b7"});
}

TEST_F(ProductSearchTest, AFileWithoutTheIndexStillSearches) {
  write(
      "DROP TRIGGER products_search_insert; DROP TRIGGER products_search_delete; "
      "DROP TRIGGER products_search_update; DROP TABLE product_search");
  auto conn = connect_db();
  EXPECT_EQ(barcodes(sales::search_products(conn, "milk", kRetail)),
            (QStringList{"m2", "n1", "m1"}));
}

TEST_F(ProductSearchTest, ACommonTextListsTheFirstThirtyInGridOrder) {
  // More matches than the index is asked to gather, so the search reads in grid order.
  {
    auto conn = connect_db();
    for (int i = 0; i < 12100; ++i) {
      conn.execute("INSERT INTO products (barcode, name, is_raw_material) VALUES (?, ?, ?)",
                   {QString("i%1").arg(i, 5, 10, QChar('0')),
                    QString("Item %1").arg(i, 5, 10, QChar('0')), qint64(i % 3 == 0)});
    }
    conn.execute("INSERT INTO products (barcode, name, is_pinned) VALUES ('z1', 'Zeta item', 1)");
    conn.commit();
  }
  auto conn = connect_db();
  for (const QString text : {"item", "tem 0", "Item 12", "em 1"}) {
    const QStringList got = barcodes(sales::search_products(conn, text, kRetail));
    EXPECT_EQ(got, full_read(conn, text)) << text.toStdString();
    EXPECT_EQ(got.size(), 30) << text.toStdString();
  }
  const QStringList common = barcodes(sales::search_products(conn, "ITEM", kRetail));
  ASSERT_EQ(common.size(), 30);
  EXPECT_EQ(common.mid(0, 3), (QStringList{"z1", "i00001", "i00002"}));
}

}  // namespace
}  // namespace pos::test
