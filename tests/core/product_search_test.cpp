#include "core/product_search.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/data_clearing.h"
#include "core/db.h"
#include "core/schema.h"
#include "qstring_printer.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// What the index must hold: one entry per product with its current searched texts, and
// nothing else.
QStringList indexed(db::Connection& conn) {
  QStringList out;
  for (const auto& r : conn.execute(
           "SELECT k.barcode, s.name, s.barcode, s.name_en, s.name_fr FROM product_search s "
           "JOIN product_search_keys k ON k.doc = s.rowid ORDER BY 1")) {
    out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}.join('|');
  }
  return out;
}

QStringList products(db::Connection& conn) {
  QStringList out;
  for (const auto& r :
       conn.execute("SELECT barcode, name, barcode, name_en, name_fr FROM products ORDER BY 1")) {
    out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}.join('|');
  }
  return out;
}

void expect_index_matches_products(const char* after) {
  auto conn = connect_db();
  EXPECT_EQ(indexed(conn).join('\n').toStdString(), products(conn).join('\n').toStdString())
      << after;
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM product_search").toLongLong(),
            conn.scalar("SELECT COUNT(*) FROM products").toLongLong())
      << after;
}

void run(const QString& sql, const db::Params& params = {}) {
  auto conn = connect_db();
  conn.execute(sql, params);
  conn.commit();
}

TEST(ProductSearchIndex, FollowsEveryChangeOfTheProducts) {
  test::TempProgramDir dir;
  run("INSERT INTO products (barcode, name, name_en) VALUES ('a1', 'حليب', 'Milk')");
  run("INSERT INTO products (barcode, name, name_fr) VALUES ('b2', 'خبز', 'Pain')");
  run("INSERT INTO products (barcode, name) VALUES ('c3', 'Say \"cheese\"')");
  expect_index_matches_products("inserts");

  run("UPDATE products SET name = 'حليب كامل', name_fr = 'Lait' WHERE barcode = 'a1'");
  expect_index_matches_products("rename");
  run("UPDATE products SET barcode = 'b9' WHERE barcode = 'b2'");
  expect_index_matches_products("new barcode");
  // A sale's stock change does not touch the index, and keeps it right.
  run("UPDATE products SET stock = stock - 1, price = 5 WHERE barcode = 'a1'");
  expect_index_matches_products("stock");
  // Replacing a row removes the old one without a delete trigger.
  run("INSERT OR REPLACE INTO products (barcode, name) VALUES ('c3', 'Fromage')");
  expect_index_matches_products("replace");
  run("INSERT INTO products (barcode, name) VALUES ('d4', 'Eau') "
      "ON CONFLICT(barcode) DO UPDATE SET name = excluded.name");
  run("INSERT INTO products (barcode, name) VALUES ('d4', 'Eau minérale') "
      "ON CONFLICT(barcode) DO UPDATE SET name = excluded.name");
  expect_index_matches_products("upsert");
  run("DELETE FROM products WHERE barcode = 'b9'");
  expect_index_matches_products("delete");

  // A rolled-back change leaves the index as it was.
  {
    auto conn = connect_db();
    conn.execute("UPDATE products SET name = 'x' WHERE barcode = 'a1'");
    conn.execute("DELETE FROM products WHERE barcode = 'd4'");
    conn.rollback();
  }
  expect_index_matches_products("rollback");

  ASSERT_TRUE(clear_operational_data());
  expect_index_matches_products("clearing");
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM product_search_keys").toInt(), 0);
}

TEST(ProductSearchIndex, StartUpBuildsItForAFileThatLacksItOrHoldsAStaleOne) {
  test::TempProgramDir dir;
  run("INSERT INTO products (barcode, name, name_en) VALUES ('a1', 'حليب', 'Milk')");
  run("INSERT INTO products (barcode, name) VALUES ('b2', 'خبز')");
  {
    // A file from before the index: none of its parts.
    auto conn = connect_db();
    conn.execute_script(
        "DROP TRIGGER products_search_insert; DROP TRIGGER products_search_delete; "
        "DROP TRIGGER products_search_update; DROP TABLE product_search; "
        "DROP TABLE product_search_keys; DROP INDEX idx_products_grid");
    conn.execute("INSERT INTO products (barcode, name) VALUES ('c3', 'Eau')");
    conn.commit();
  }
  init_db();
  expect_index_matches_products("old file");

  {
    // A copy whose index lost entries.
    auto conn = connect_db();
    conn.execute("DELETE FROM product_search_keys WHERE barcode = 'a1'");
    conn.commit();
  }
  init_db();
  expect_index_matches_products("stale index");

  // An index that is whole is left as it is: the second start writes nothing.
  auto conn = connect_db();
  const qint64 before = conn.scalar("PRAGMA data_version").toLongLong();
  const QVariant doc = conn.scalar("SELECT doc FROM product_search_keys WHERE barcode = 'b2'");
  init_db();
  EXPECT_EQ(conn.scalar("SELECT doc FROM product_search_keys WHERE barcode = 'b2'"), doc);
  EXPECT_EQ(conn.scalar("PRAGMA data_version").toLongLong(), before);
}

// An index damaged where SQLite's own check does not look still holds one entry per product. One
// the engine cannot open is built anew by the start itself; damage only its whole check finds, by
// the background ranking that follows the start.
TEST(ProductSearchIndex, TheStartRebuildsADamagedIndexWhoseCountsStillMatch) {
  struct Case {
    const char* damage;
    std::function<void()> start;
  };
  const Case cases[] = {
      {"UPDATE product_search_data SET block = X'00000000FFFFFFFFFFFFFFFF' WHERE id = 10",
       [] { init_db(); }},
      {"UPDATE product_search_data SET block = zeroblob(length(block)) WHERE id > 10",
       [] {
         init_db();
         auto conn = connect_db();
         EXPECT_TRUE(rank_product_search_if_due(conn));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    test::TempProgramDir dir;
    run("INSERT INTO products (barcode, name, name_en) VALUES ('a1', 'حليب', 'Milk')");
    run("INSERT INTO products (barcode, name) VALUES ('b2', 'خبز')");
    run(c.damage);
    c.start();
    EXPECT_NO_THROW(run("INSERT INTO product_search (product_search) VALUES ('integrity-check')"));
    run("UPDATE products SET name = 'Lait' WHERE barcode = 'a1'");
    run("INSERT INTO products (barcode, name) VALUES ('c3', 'Eau')");
    expect_index_matches_products(c.damage);
  }
}

// The products as the index numbers them, and as the grid lists them.
QStringList by_number(db::Connection& conn) {
  QStringList out;
  for (const auto& r : conn.execute("SELECT barcode FROM product_search_keys ORDER BY doc")) {
    out << r.text(0);
  }
  return out;
}

QStringList in_grid_order(db::Connection& conn) {
  QStringList out;
  for (const auto& r :
       conn.execute(QString("SELECT barcode FROM products ORDER BY ") + kProductGridOrder)) {
    out << r.text(0);
  }
  return out;
}

TEST(ProductSearchIndex, ManyChangesAreRankedByTheirOwnCallNotByTheStart) {
  test::TempProgramDir dir;
  {
    auto conn = connect_db();
    for (int i = 0; i < 2100; ++i) {
      conn.execute(
          "INSERT INTO products (barcode, name, is_pinned) VALUES (?, ?, ?)",
          {QString("b%1").arg((i * 37) % 2100), QString("n%1").arg(i % 700), qint64(i % 11 == 0)});
    }
    conn.commit();
  }
  // The start keeps the index whole but leaves the ranking to the background.
  init_db();
  expect_index_matches_products("started");
  auto conn = connect_db();
  EXPECT_EQ(products_changed_since_ranking(conn, 10000), 2100);

  EXPECT_TRUE(rank_product_search_if_due(conn));
  expect_index_matches_products("ranked");
  EXPECT_EQ(products_changed_since_ranking(conn, 10000), 0);
  EXPECT_EQ(by_number(conn), in_grid_order(conn));

  // Nothing due: neither a second ranking nor a start writes anything.
  const qint64 before = conn.scalar("PRAGMA data_version").toLongLong();
  EXPECT_FALSE(rank_product_search_if_due(conn));
  init_db();
  EXPECT_EQ(conn.scalar("PRAGMA data_version").toLongLong(), before);

  run("UPDATE products SET name = 'n0 renamed', is_pinned = 1 WHERE barcode = 'b5'");
  expect_index_matches_products("changed after ranking");
  EXPECT_EQ(products_changed_since_ranking(conn, 10000), 1);
  EXPECT_FALSE(rank_product_search_if_due(conn)) << "one change is not worth a ranking";
  EXPECT_EQ(products_changed_since_ranking(conn, 10000), 1);
}

TEST(ProductSearchIndex, RankingIsDueAfterTwoThousandChangesOrATwentiethOfTheShop) {
  struct Case {
    int shop;     // products ranked first
    int changed;  // of them renamed afterwards
    bool due;
  };
  const std::vector<Case> cases = {
      {2500, 2000, false},
      {2500, 2001, true},
      {50000, 2500, false},  // a twentieth of it
      {50000, 2501, true},
  };
  for (const Case& c : cases) {
    test::TempProgramDir dir;
    auto conn = connect_db();
    conn.execute(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO products (barcode, name) SELECT 'b' || i, 'n' || i FROM n",
        {qint64(c.shop - 1)});
    conn.commit();
    ASSERT_TRUE(rank_product_search_if_due(conn));
    conn.execute(
        "UPDATE products SET name = name || ' x' "
        "WHERE barcode IN (SELECT barcode FROM products ORDER BY rowid LIMIT ?)",
        {qint64(c.changed)});
    conn.commit();
    EXPECT_EQ(rank_product_search_if_due(conn), c.due) << c.shop << " " << c.changed;
    EXPECT_EQ(products_changed_since_ranking(conn, 100000) == 0, c.due)
        << c.shop << " " << c.changed;
  }
}

TEST(ProductSearchIndex, QueryOnlyForTextsTheIndexCanAnswer) {
  const QString apple = QString::fromUtf8("\xF0\x9F\x8D\x8E");
  struct Case {
    QString text;
    std::optional<QString> query;
  };
  const auto check = [](const std::vector<Case>& cases, PieceCover cover) {
    for (const auto& c : cases) {
      const auto got = product_search_query(c.text, cover);
      EXPECT_EQ(got.has_value(), c.query.has_value()) << c.text.toStdString();
      if (got && c.query) {
        EXPECT_TEXT_EQ(*got, *c.query);
      }
    }
  };
  const std::vector<Case> cases = {
      {"milk", QString("\"mil\" AND \"ilk\"")},
      {"حلي", QString("\"حلي\"")},
      {"y \"ch", QString("\"y \"\"\" AND \"\"\"ch\"")},
      {"Product 4321", QString("\"Pro\" AND \"duc\" AND \"t 4\" AND \"321\"")},
      {"OR", std::nullopt},  // fewer than three characters
      // Characters outside the basic plane count once each, never split.
      {apple + apple, std::nullopt},
      {apple + apple + "a", "\"" + apple + apple + "a\""},
      // Wildcards the search must keep.
      {"mi%k", std::nullopt},
      {"mi_k", std::nullopt},
      {"%%%", std::nullopt},
  };
  check(cases, PieceCover::kSideBySide);

  // Every overlapping piece, each once; the same texts as above are refused.
  const std::vector<Case> overlapping = {
      {"milk", QString("\"mil\" AND \"ilk\"")},
      {"Product", QString("\"Pro\" AND \"rod\" AND \"odu\" AND \"duc\" AND \"uct\"")},
      {"aaaaa", QString("\"aaa\"")},
      {"abab ab", QString("\"aba\" AND \"bab\" AND \"ab \" AND \"b a\" AND \" ab\"")},
      {"y \"ch", QString("\"y \"\"\" AND \" \"\"c\" AND \"\"\"ch\"")},
      {apple + apple + "ab", "\"" + apple + apple + "a\" AND \"" + apple + "ab\""},
      {"OR", std::nullopt},
      {"mi%k", std::nullopt},
  };
  check(overlapping, PieceCover::kOverlapping);
}

}  // namespace
}  // namespace pos
