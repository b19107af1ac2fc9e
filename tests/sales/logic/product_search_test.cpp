// The product search answers alike whichever way it reads the products: through the substring
// index for a rare text, in grid order for a common or short one, through the index's ranked
// order and the products changed since, or with no index at all.
#include "core/product_search.h"

#include <QStringList>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/schema.h"
#include "sales_fixture.h"

namespace pos::test {
namespace {

// Passed to each search in these tests, so the cases differ in their text and data alone.
const QString kRetail = QString::fromUtf8(catalog::kRetail);

// Keeps the order of the rows, so a comparison checks the ranking as well as the matches. Barcodes
// tell apart products that share a name, such as the two called Twin.
QStringList barcodes(const std::vector<catalog::PreparedProduct>& rows) {
  QStringList out;
  for (const auto& r : rows) out << r.barcode;
  return out;
}

// The search read the plain way, every product tested with LIKE.
QStringList full_read(db::Connection& conn, const QString& text) {
  // The text is trimmed but not escaped, so a typed % or _ stays a wildcard here: "mi_k" matches
  // "milk".
  const QString pattern = "%" + text.trimmed() + "%";
  QStringList out;
  // NOT INDEXED keeps SQLite from using an index on products, which makes this a reference
  // independent of the search index. A NULL is_raw_material counts as a product for sale, and
  // barcode settles equal names.
  for (const auto& r : conn.execute(
           "SELECT barcode FROM products NOT INDEXED WHERE (name LIKE ? OR barcode LIKE ? OR "
           "name_en LIKE ? OR name_fr LIKE ?) AND (is_raw_material = 0 OR is_raw_material IS "
           "NULL) ORDER BY is_pinned DESC, name, barcode LIMIT 30",
           {pattern, pattern, pattern, pattern})) {
    out << r.text(0);
  }
  return out;
}

// Commits before returning, so a connection opened afterwards sees the change.
void write(const QString& script) {
  auto conn = connect_db();
  conn.execute_script(script);
  conn.commit();
}

class ProductSearchTest : public SalesTest {
 protected:
  // Each product stands for one rule of the search: pinning, letter case, quotes, equal names, raw
  // materials or characters outside the basic plane.
  void SetUp() override {
    SalesTest::SetUp();
    add_product({.barcode = "m1",
                 .name = "حليب كامل الدسم",
                 .name_en = "Whole milk",
                 .name_fr = "Lait entier"});
    // Pinned, so it comes before the other milk products although its Arabic name sorts after
    // "Milkshake".
    add_product(
        {.barcode = "m2", .name = "حليب خالي الدسم", .name_en = "Skimmed milk", .is_pinned = 1});
    add_product({.barcode = "e1", .name = "Émile sauce"});
    add_product({.barcode = "e2", .name = "émile sauce"});
    add_product({.barcode = "q1", .name = "Say \"cheese\""});
    add_product({.barcode = "t2", .name = "Twin"});
    add_product({.barcode = "t1", .name = "Twin"});
    // A raw material must stay out of the results: "powder" matches this name alone and so finds
    // nothing.
    add_product({.barcode = "r1", .name = "Milk powder", .is_raw_material = 1});
    // An unset raw material flag must not hide the product, so "milk" has to list n1.
    add_product({.barcode = "n1", .name = "Milkshake", .is_raw_material = QVariant()});
    add_product({.barcode = "6130001234", .name = "Bread"});
    // The first character takes four bytes in UTF-8 and two QChars in a QString, so code that
    // counts QChars as characters would misjudge the length of a text holding it.
    add_product({.barcode = "f1", .name = QString::fromUtf8("\xF0\x9F\x8D\x8E Apple")});
  }
};

TEST_F(ProductSearchTest, FindsWhatAFullReadFinds) {
  struct Case {
    QString text;
    QStringList expected;
  };
  // Expected lists are in grid order: pinned first, then names by their UTF-8 bytes. For "il" that
  // gives pinned m2, then Milkshake, É, é and last the Arabic name of m1.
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
    // Both the search and the plain read are held to the list written by hand. That also vouches
    // for full_read, which later tests use as their reference where lists would be too long to
    // write.
    EXPECT_EQ(barcodes(catalog::search_products(conn, c.text, kRetail)), c.expected)
        << c.text.toStdString();
    EXPECT_EQ(c.expected, full_read(conn, c.text)) << c.text.toStdString();
  }
}

TEST_F(ProductSearchTest, ARenamedProductIsFoundByItsNewNameOnly) {
  // Name and barcode change in one update, so an index entry left under the old barcode would show
  // up in the first two searches below.
  write("UPDATE products SET name = 'Pain complet', barcode = 'b7' WHERE barcode = '6130001234'");
  auto conn = connect_db();
  EXPECT_EQ(barcodes(catalog::search_products(conn, "Bread", kRetail)), QStringList{});
  EXPECT_EQ(barcodes(catalog::search_products(conn, "0001234", kRetail)), QStringList{});
  EXPECT_EQ(barcodes(catalog::search_products(conn, "complet", kRetail)), QStringList{"b7"});
}

TEST_F(ProductSearchTest, AFileWithoutTheIndexStillSearches) {
  // The triggers go along with the table, because an update trigger that still wrote to
  // product_search would make later changes to products fail.
  write(
      "DROP TRIGGER products_search_insert; DROP TRIGGER products_search_delete; "
      "DROP TRIGGER products_search_update; DROP TABLE product_search");
  auto conn = connect_db();
  EXPECT_EQ(barcodes(catalog::search_products(conn, "milk", kRetail)),
            (QStringList{"m2", "n1", "m1"}));
}

TEST_F(ProductSearchTest, ACommonTextListsTheFirstThirtyInGridOrder) {
  // More matches than the index is asked to gather, so the search reads in grid order.
  {
    auto conn = connect_db();
    // Zero-padded numbers make name order equal number order. Multiples of 3 are raw materials,
    // which leaves 8066 of the 12100 for the search to list.
    for (int i = 0; i < 12100; ++i) {
      conn.execute("INSERT INTO products (barcode, name, is_raw_material) VALUES (?, ?, ?)",
                   {QString("i%1").arg(i, 5, 10, QChar('0')),
                    QString("Item %1").arg(i, 5, 10, QChar('0')), qint64(i % 3 == 0)});
    }
    // Sorts last by name but is pinned, so it has to lead the list. A search that took the first
    // thirty by name and then sorted by pin would miss it.
    conn.execute("INSERT INTO products (barcode, name, is_pinned) VALUES ('z1', 'Zeta item', 1)");
    conn.commit();
  }
  auto conn = connect_db();
  // The rarest of these, "Item 12", still matches 12000 to 12099, of which 66 are not raw
  // materials, so each text has more than thirty results to cut.
  for (const QString text : {"item", "tem 0", "Item 12", "em 1"}) {
    const QStringList got = barcodes(catalog::search_products(conn, text, kRetail));
    EXPECT_EQ(got, full_read(conn, text)) << text.toStdString();
    // Equality with the full read would also hold for two short lists; the size shows that the
    // limit was reached.
    EXPECT_EQ(got.size(), 30) << text.toStdString();
  }
  const QStringList common = barcodes(catalog::search_products(conn, "ITEM", kRetail));
  ASSERT_EQ(common.size(), 30);
  // The pinned product leads, and i00000 is absent because 0 is a multiple of 3.
  EXPECT_EQ(common.mid(0, 3), (QStringList{"z1", "i00001", "i00002"}));
}

TEST_F(ProductSearchTest, FindsWhatAFullReadFindsWhileTheShopChangesAfterRanking) {
  // Enough products for the index to be ranked again, inserted out of grid order, some names
  // shared, some pinned, some raw materials.
  {
    auto conn = connect_db();
    for (int i = 0; i < 2400; ++i) {
      // 7919 shares no factor with 2400, so n takes each value from 0 to 2399 once, in scattered
      // order: 0, 719, 1438 and so on. Names repeat from 2300 on, so i2300 is called "Item 0000"
      // like i0000.
      const int n = (i * 7919) % 2400;
      conn.execute(
          "INSERT INTO products (barcode, name, name_fr, is_pinned, is_raw_material) "
          "VALUES (?, ?, ?, ?, ?)",
          {QString("i%1").arg(n, 4, 10, QChar('0')),
           QString("Item %1").arg(n % 2300, 4, 10, QChar('0')), QString("Article %1").arg(n),
           qint64(n % 150 == 7), qint64(n % 97 == 0)});
    }
    conn.commit();
  }
  // A start of a file whose index came from an older version: its update trigger did not follow
  // the pinning.
  const QString older_start =
      "DROP TRIGGER products_search_update; "
      "CREATE TRIGGER products_search_update AFTER UPDATE OF name, barcode, name_en, name_fr "
      "ON products BEGIN "
      "DELETE FROM product_search WHERE rowid IN (SELECT doc FROM product_search_keys WHERE "
      "barcode IN (old.barcode, new.barcode)); "
      "DELETE FROM product_search_keys WHERE barcode IN (old.barcode, new.barcode); "
      "INSERT INTO product_search_keys (barcode) VALUES (new.barcode); "
      "INSERT INTO product_search (rowid, name, barcode, name_en, name_fr) VALUES "
      "(last_insert_rowid(), new.name, new.barcode, new.name_en, new.name_fr); END";
  // A start keeps the index whole but leaves its ranking to the background job.
  enum class Then { kNothing, kStart, kRank };
  // The script runs first, then the start or the ranking, then the searches.
  struct Step {
    const char* what;
    QString script;
    Then then;
    bool ranked_only;  // no product changed since the index was ranked
  };
  // The steps build on one another in one database, so their order matters. The seven single
  // changes after "ranked" are searched with a ranking that is out of date; the last step writes
  // equal values and a price, which must not count as a change.
  const std::vector<Step> steps = {
      {"before any ranking", "", Then::kNothing, false},
      {"older file started", older_start, Then::kStart, false},
      {"ranked", "", Then::kRank, true},
      {"pinned", "UPDATE products SET is_pinned = 1 WHERE barcode IN ('i0777', 'i2001')",
       Then::kNothing, false},
      {"unpinned", "UPDATE products SET is_pinned = 0 WHERE barcode = 'i0157'", Then::kNothing,
       false},
      {"renamed to the front", "UPDATE products SET name = 'Aaa item' WHERE barcode = 'i1999'",
       Then::kNothing, false},
      {"added", "INSERT INTO products (barcode, name) VALUES ('k1', 'Item 0000'), ('a1', 'Ab')",
       Then::kNothing, false},
      {"deleted", "DELETE FROM products WHERE barcode IN ('i0001', 'i0002')", Then::kNothing,
       false},
      {"new barcode", "UPDATE products SET barcode = 'a0' WHERE barcode = 'i0003'", Then::kNothing,
       false},
      {"raw material", "UPDATE products SET is_raw_material = 1 WHERE barcode = 'i0004'",
       Then::kNothing, false},
      {"many renamed, started", "UPDATE products SET name = name || ' x'", Then::kStart, false},
      {"ranked again", "", Then::kRank, true},
      {"saved as it was", "UPDATE products SET name = name, is_pinned = is_pinned, price = 7",
       Then::kNothing, true},
  };
  // Common, rare, unmatched and two-letter texts, aimed at names, French names and barcodes. "Aaa"
  // and "ab" match nothing until the steps that rename and add products.
  const QStringList texts = {"item",       "ITEM 00",  "tem 1", "Item 2299", "Item 0000",
                             "Article 12", "rticle 5", "Aaa",   "m 0",       "0 x",
                             "i00",        "zzz",      "ab"};
  for (const Step& step : steps) {
    if (!step.script.isEmpty()) write(step.script);
    // Runs after the script is committed and before this step's connection opens, as a start of
    // the program would meet a file already changed.
    if (step.then == Then::kStart) init_db();
    auto conn = connect_db();
    if (step.then == Then::kRank) {
      EXPECT_TRUE(rank_product_search_if_due(conn)) << step.what;
    }
    // Confirms that the step left the index in the state it is meant to exercise. Without it the
    // searches could agree while the ranked order was never put to use.
    EXPECT_EQ(products_changed_since_ranking(conn, 100000) == 0, step.ranked_only) << step.what;
    for (const QString& text : texts) {
      EXPECT_EQ(barcodes(catalog::search_products(conn, text, kRetail)), full_read(conn, text))
          << step.what << ": " << text.toStdString();
    }
  }
}

}  // namespace
}  // namespace pos::test
