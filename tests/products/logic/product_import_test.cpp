/*
 * Runs the CSV product import against a real database and compares what is stored with what the
 * file says. The import works in two stages: all lines are checked first, so a bad line stores
 * nothing; then the lines are written in batches, and a database error or a stop undoes at most
 * the current batch. A refusal carries the fault and, where they apply, the line, column and
 * value, with lines counted from 1 at the header. The tests also cover which fields of an existing
 * product survive, the progress reports and the write lock being free between batches.
 */
#include "products/logic/product_import.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <atomic>
#include <chrono>

#include "core/db.h"
#include "products_fixture.h"
#include "support/test_clock.h"

namespace pos::products {
namespace {

class ProductImportTest : public test::ProductsTest {
 protected:
  // A new, empty program folder for the next case of a table.
  void fresh() {
    // The old folder is removed before the new one is made. Assignment alone would create the new
    // one first, and both would exist for a moment.
    dir_.reset();
    dir_ = std::make_unique<test::TempProgramDir>();
  }
  CsvImportResult run(const QByteArray& bytes, const ImportProgress& progress = {},
                      const ImportBatch& batch = {}) {
    // Opens a connection for this call and passes no stop flag, so such an import ends by
    // finishing or by a refusal.
    auto conn = connect_db();
    return import_products_csv(conn, bytes, progress, nullptr, batch);
  }
  // Every product as "barcode|name|price|cost|stock|special|wholesale|semi|category", by barcode.
  QStringList products() {
    // Barcodes sort as text, so tests that compare with file order need barcodes of equal length.
    // A product without a category shows "-".
    auto conn = connect_db();
    QStringList out;
    for (const db::Row& r : conn.execute(QStringLiteral(
             "SELECT p.barcode, p.name, p.price, p.cost, p.stock, p.price_special, "
             "p.price_wholesale, p.price_semi_wholesale, COALESCE(c.name, '-') FROM products p "
             "LEFT JOIN categories c ON c.id = p.category_id ORDER BY p.barcode"))) {
      QStringList cells;
      for (const QVariant& v : r.values()) cells << v.toString();
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  // Listed by id, hence in order of creation, so a test can append the new names to an earlier
  // snapshot. The brackets make a leading blank visible, as in "[ Drinks]".
  QStringList categories() {
    auto conn = connect_db();
    QStringList out;
    for (const db::Row& r : conn.execute(QStringLiteral("SELECT name FROM categories ORDER BY id")))
      out << QLatin1Char('[') + r.text(0) + QLatin1Char(']');
    return out;
  }
  db::Row product(const QString& barcode) {
    auto conn = connect_db();
    auto row =
        conn.fetch_one(QStringLiteral("SELECT * FROM products WHERE barcode = ?"), {barcode});
    // ASSERT_TRUE cannot be used in a function that returns a value. A missing product is reported
    // here and an empty row is returned.
    EXPECT_TRUE(row) << barcode.toStdString();
    return row.value_or(db::Row());
  }
};

TEST_F(ProductImportTest, StoresEachLineAsTheFileWritesIt) {
  // count is the number of lines taken, not of products: two lines with one barcode give 2 and a
  // single product. new_categories holds what is added to those present before the import.
  struct Case {
    const char* name;
    QByteArray csv;
    int count;
    QStringList products;
    QStringList new_categories;
  };
  // Columns are found by header name. In the reordered case 7 is the stock, x belongs to an
  // unknown column, 4 is the semi-wholesale price, Tea the name, 5 wholesale, 9 the barcode, 6
  // special, 1.25 the cost and 8 the price. A number column absent from the header gives 0 for a
  // new product. Category names are compared exactly, so "drinks" and " Drinks" are new beside the
  // existing "Drinks".
  const Case cases[] = {
      {"header only", "barcode,name,price\n", 0, {}, {}},
      {"empty file", "", 0, {}, {}},
      {"barcode, name and price only",
       "barcode,name,price\n1,Tea,2.5\n",
       1,
       {"1|Tea|2.5|0|0|0|0|0|-"},
       {}},
      {"every column in another order, unknown ones ignored",
       "stock,note,price_semi_wholesale,name,price_wholesale,barcode,price_special,cost,"
       "category,price\n7,x,4,Tea,5,9,6,1.25,Drinks,8\n",
       1,
       {"9|Tea|8|1.25|7|6|5|4|Drinks"},
       {}},
      {"a new category named twice is created once",
       "barcode,name,category\n1,A,Snacks\n2,B,Snacks\n3,C,\n",
       3,
       {"1|A|0|0|0|0|0|0|Snacks", "2|B|0|0|0|0|0|0|Snacks", "3|C|0|0|0|0|0|0|-"},
       {"[Snacks]"}},
      {"case and blanks make another category",
       "barcode,name,category\n1,A,drinks\n2,B, Drinks\n3,C,Drinks\n",
       3,
       {"1|A|0|0|0|0|0|0|drinks", "2|B|0|0|0|0|0|0| Drinks", "3|C|0|0|0|0|0|0|Drinks"},
       {"[drinks]", "[ Drinks]"}},
      {"byte-order mark before the header",
       "\xEF\xBB\xBF"
       "barcode,name\n1,A\n",
       1,
       {"1|A|0|0|0|0|0|0|-"},
       {}},
      {"quoted names",
       "barcode,name\n1,\"Tea, green \"\"fine\"\"\"\n2,\"two\nlines\"\n",
       2,
       {"1|Tea, green \"fine\"|0|0|0|0|0|0|-", "2|two\nlines|0|0|0|0|0|0|-"},
       {}},
      {"the later of two lines with one barcode stays",
       "barcode,name,price\n1,A,1\n1,B,2\n",
       2,
       {"1|B|2|0|0|0|0|0|-"},
       {}},
      {"values beyond the header are ignored",
       "barcode,name\n1,A,extra,more\n",
       1,
       {"1|A|0|0|0|0|0|0|-"},
       {}},
      {"Arabic-Indic digits and blanks around numbers",
       "barcode,name,price,stock\n1,A, \xD9\xA1\xD9\xA2.5 ,\xD9\xA3\n",
       1,
       {"1|A|12.5|0|3|0|0|0|-"},
       {}},
      {"a negative stock and an exponent",
       "barcode,name,stock,cost\n1,A,-4,1e2\n",
       1,
       {"1|A|0|100|-4|0|0|0|-"},
       {}},
  };
  for (const Case& c : cases) {
    fresh();
    // Added before the snapshot, so a file that names "Drinks" must reuse this category instead of
    // making a second one.
    add_category("Drinks");
    const QStringList before = categories();
    const CsvImportResult r = run(c.csv);
    EXPECT_FALSE(r.refusal) << c.name;
    EXPECT_EQ(r.count, c.count) << c.name;
    EXPECT_EQ(products(), c.products) << c.name;
    EXPECT_EQ(categories(), before + c.new_categories) << c.name;
  }
}

// `good` followed by `count` more good lines.
QByteArray many_good_lines(const QByteArray& good, int count) {
  QByteArray out = good;
  for (int i = 0; i < count; ++i) out += "M" + QByteArray::number(i) + ",B,1,1,Fresh\n";
  return out;
}

TEST_F(ProductImportTest, AnyRefusedLineStoresNothingAndNamesLineAndColumn) {
  struct Case {
    const char* name;
    QByteArray csv;
    ImportFault fault;
    int line;
    const char* column;
    const char* value;
  };
  // Every file starts with a good line naming a new category, which must not stay either.
  const QByteArray good = "barcode,name,price,stock,category\nN1,New,1,1,Fresh\n";
  const Case cases[] = {
      {"decimal comma", good + "N2,B,\"1,5\",1,\n", ImportFault::not_a_number, 3, "price", "1,5"},
      {"fractional stock", good + "N2,B,1,2.5,\n", ImportFault::not_a_whole_number, 3, "stock",
       "2.5"},
      {"empty price", good + "N2,B,,1,\n", ImportFault::not_a_number, 3, "price", ""},
      {"text price", good + "N2,B,abc,1,\n", ImportFault::not_a_number, 3, "price", "abc"},
      {"price beyond the largest amount", good + "N2,B,1e308,1,\n", ImportFault::too_large, 3,
       "price", "1e308"},
      {"stock beyond the largest amount", good + "N2,B,1,9000000000000000,\n",
       ImportFault::too_large, 3, "stock", "9000000000000000"},
      {"line too short for stock", good + "N2,B,1\n", ImportFault::missing_cell, 3, "stock", ""},
      {"empty barcode", good + ",B,1,1,\n", ImportFault::no_barcode, 3, "barcode", ""},
      {"line too short for a name", good + "N2\n", ImportFault::no_name, 3, "name", ""},
      {"blank name", good + "N2,  ,1,1,\n", ImportFault::no_name, 3, "name", "  "},
      {"no barcode column", "name,price\nA,1\n", ImportFault::no_barcode, 2, "barcode", ""},
      {"no name column", "barcode,price\n1,1\n", ImportFault::no_name, 2, "name", ""},
      {"unclosed quote", good + "N2,\"B,1,1,\n", ImportFault::unclosed_quote, 3, "", ""},
      {"text after a closing quote", good + "N2,\"B\"x,1,1,\n", ImportFault::text_after_quote, 3,
       "", ""},
      {"a workbook", QByteArray("PK\x03\x04\x14\x00\x06\x00\x08\x00", 10), ImportFault::not_text, 1,
       "", ""},
      {"Latin-1 text", good + "N2,Caf\xE9,1,1,\n", ImportFault::not_text, 3, "", ""},
      // Checked before the first batch is written.
      {"a refused line after many good ones", many_good_lines(good, 2000) + "N2,B,x,1,\n",
       ImportFault::not_a_number, 2003, "price", "x"},
  };
  for (const Case& c : cases) {
    fresh();
    // A product that was there before shows that a refusal leaves existing data alone as well as
    // adding nothing.
    add_product("OLD", "Kept", {{"price", 9.0}});
    const QStringList before_products = products();
    const QStringList before_categories = categories();
    const CsvImportResult r = run(c.csv);
    // Stops the test here if there is no refusal, since the checks below dereference it.
    ASSERT_TRUE(r.refusal) << c.name;
    EXPECT_EQ(r.refusal->fault, c.fault) << c.name;
    EXPECT_EQ(r.refusal->line, c.line) << c.name;
    EXPECT_EQ(r.refusal->column, QString::fromUtf8(c.column)) << c.name;
    EXPECT_EQ(r.refusal->value, QString::fromUtf8(c.value)) << c.name;
    EXPECT_EQ(r.count, 0) << c.name;
    EXPECT_EQ(products(), before_products) << c.name;
    EXPECT_EQ(categories(), before_categories) << c.name;
  }
}

// The BAD line is well formed and passes the check of the file, so the refusal can come only from
// the write. This is the case where earlier batches may already be stored.
TEST_F(ProductImportTest, ADatabaseRefusalRollsBackAndSaysWhy) {
  struct Case {
    const char* name;
    ImportBatch batch;
    QByteArray csv;
    int line;
    int count;
    QStringList products;
    QStringList new_categories;
  };
  // Two lines a batch whatever the machine's speed, so the batches fall where the case says.
  const ImportBatch two_lines{2, std::chrono::hours(1)};
  const Case cases[] = {
      // The refused line comes first, so it falls in the first batch however slow the machine:
      // the category its own line made goes with it, and nothing after it is written.
      {"the refused line first", {}, "barcode,name,category\nBAD,B,Fresh\n1,A,\n", 2, 0, {}, {}},
      // The first batch stays; the second's good line and the category it made go with the
      // refused line, and the batch after it is not written.
      {"a good line earlier in the refused batch",
       two_lines,
       "barcode,name,category\nK1,Kept,Old\nK2,Kept,\nN1,New,Fresh\nBAD,B,\nN2,After,\n",
       5,
       2,
       {"K1|Kept|0|0|0|0|0|0|Old", "K2|Kept|0|0|0|0|0|0|-"},
       {"[Old]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    {
      auto conn = connect_db();
      // In SQLite, RAISE(ABORT) undoes just the failing statement and leaves the transaction open.
      // The good lines of the batch therefore disappear only if the import itself rolls back.
      conn.execute_script(QStringLiteral(
          "CREATE TRIGGER refuse_bad BEFORE INSERT ON products WHEN new.barcode = 'BAD' "
          "BEGIN SELECT RAISE(ABORT, 'refused here'); END"));
    }
    const QStringList before_categories = categories();
    const CsvImportResult r = run(c.csv, {}, c.batch);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->fault, ImportFault::database);
    EXPECT_EQ(r.refusal->line, c.line);
    EXPECT_TRUE(r.refusal->detail.contains(QStringLiteral("refused here")));
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(products(), c.products);
    EXPECT_EQ(categories(), before_categories + c.new_categories);
  }
}

TEST_F(ProductImportTest, AnExistingProductKeepsWhatTheFileDoesNotCarry) {
  // Holds the time still, so last_updated can be compared to the second.
  test::TestClock clock(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
  // Every field gets a value that the import would not produce by itself, so a field that was
  // reset instead of kept is noticed. is_synced and last_updated start at values that the import
  // must change.
  add_product("E1", "Old name",
              {{"price", 5.0},
               {"cost", 3.0},
               {"image_path", "assets/img_1.jpg"},
               {"carton_image", "assets/c_1.jpg"},
               {"can_sell_carton", 1},
               {"unit", QString::fromUtf8("كرتون|12")},
               {"carton_price", 50.0},
               {"carton_stock", 1.0},
               {"stock", 12},
               {"name_en", "Old EN"},
               {"name_fr", "Vieux"},
               {"remote_id", "r-77"},
               {"min_stock", 3},
               {"is_synced", 1},
               {"last_updated", "2020-01-01 00:00:00"}});
  // E1 exists and is updated, N1 is new. Both count, and the header leaves out price and cost on
  // purpose.
  const CsvImportResult r = run("barcode,name,stock\nE1,New name,36\nN1,Brand new,4\n");
  ASSERT_FALSE(r.refusal);
  EXPECT_EQ(r.count, 2);

  const db::Row e = product("E1");
  EXPECT_EQ(e["name"].toString(), "New name");
  EXPECT_EQ(e["stock"].toLongLong(), 36);
  EXPECT_DOUBLE_EQ(e["carton_stock"].toDouble(), 3.0);  // 36 pieces at 12 a carton
  EXPECT_DOUBLE_EQ(e["price"].toDouble(), 5.0);         // no price column: kept
  EXPECT_DOUBLE_EQ(e["cost"].toDouble(), 3.0);
  EXPECT_EQ(e["image_path"].toString(), "assets/img_1.jpg");
  EXPECT_EQ(e["carton_image"].toString(), "assets/c_1.jpg");
  EXPECT_EQ(e["unit"].toString(), QString::fromUtf8("كرتون|12"));
  EXPECT_DOUBLE_EQ(e["carton_price"].toDouble(), 50.0);
  EXPECT_EQ(e["name_en"].toString(), "Old EN");
  EXPECT_EQ(e["name_fr"].toString(), "Vieux");
  EXPECT_EQ(e["remote_id"].toString(), "r-77");
  EXPECT_EQ(e["min_stock"].toLongLong(), 3);
  // It was 1 before: a changed product must count as not yet synced again, even though its
  // remote_id stays.
  EXPECT_EQ(e["is_synced"].toLongLong(), 0);
  EXPECT_EQ(e["last_updated"].toString(), "2026-03-04 10:20:30");

  const db::Row n = product("N1");
  EXPECT_EQ(n["is_synced"].toLongLong(), 0);  // the column default would keep it from the cloud
  EXPECT_EQ(n["last_updated"].toString(), "2026-03-04 10:20:30");
  // The file has no unit, yet a new product must end up with this one rather than an empty text.
  EXPECT_EQ(n["unit"].toString(), QString::fromUtf8("قطعة"));
  EXPECT_DOUBLE_EQ(n["carton_stock"].toDouble(), 0.0);
}

TEST_F(ProductImportTest, CartonCountFollowsOnlyAStockTheFileSets) {
  // The number after the bar is the pieces in a carton. C1 is sold by the carton and P1 is not,
  // although both have the same unit.
  add_product("C1", "Carton",
              {{"can_sell_carton", 1}, {"unit", "box|6"}, {"stock", 12}, {"carton_stock", 2.0}});
  add_product("P1", "Pieces",
              {{"can_sell_carton", 0}, {"unit", "box|6"}, {"stock", 12}, {"carton_stock", 7.0}});
  // No stock column, so the carton count must stay as it was.
  ASSERT_FALSE(run("barcode,name,price\nC1,Carton,3\n").refusal);
  EXPECT_DOUBLE_EQ(product("C1")["carton_stock"].toDouble(), 2.0);
  ASSERT_FALSE(run("barcode,name,stock\nC1,Carton,9\nP1,Pieces,30\n").refusal);
  // 9 pieces at 6 a carton make 1.5; the fraction is kept. The same sum for P1 would give 5, but
  // its 7 must stay.
  EXPECT_DOUBLE_EQ(product("C1")["carton_stock"].toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(product("P1")["carton_stock"].toDouble(), 7.0);  // not sold by the carton
}

TEST_F(ProductImportTest, ProgressCountsDataLinesUpToTheEnd) {
  QByteArray csv = "barcode,name\n";
  // 1203 is not a round number, so the last report is likely to cover a partly filled batch.
  for (int i = 0; i < 1203; ++i) csv += QByteArray::number(i) + ",P\n";
  std::vector<std::pair<int, int>> reports;
  const CsvImportResult r =
      run(csv, [&](int done, int total) { reports.emplace_back(done, total); });
  EXPECT_EQ(r.count, 1203);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(1203, 1203));
  // The line count must rise with every report: no repeats and no steps back.
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_LT(reports[i - 1].first, reports[i].first);
}

// Lines "0,P0,Fresh0" .. in order, the categories shared by ten lines each.
QByteArray numbered_lines(int count) {
  QByteArray csv = "barcode,name,price,category\n";
  for (int i = 0; i < count; ++i) {
    // Six-digit barcodes make text order equal to file order, which lets products() be compared
    // with a prefix of the file. Line i = 23 reads "100023,P23,5.5,Fresh2".
    csv += QByteArray::number(100000 + i) + ",P" + QByteArray::number(i) + "," +
           QByteArray::number(i % 9) + ".5,Fresh" + QByteArray::number(i / 10) + "\n";
  }
  return csv;
}

// The sale runs inside the progress callback, on the thread of the import. If the import reported
// progress while it still held its write transaction, the second connection would be refused at
// once.
TEST_F(ProductImportTest, AnotherWriterGetsTheLockBetweenBatches) {
  // The till's connection does not wait at all: the lock must be free when a batch is done.
  db::Connection till = db::Connection::open(db_path());
  // With a timeout of 0 SQLite reports a locked database immediately instead of waiting, so a lock
  // held too long becomes a failure and not just a delay.
  sqlite3_busy_timeout(till.handle(), 0);
  int sales = 0;
  QStringList failures;
  const CsvImportResult r = run(numbered_lines(3000), [&](int, int) {
    try {
      db::WriteTransaction tx(till);
      // Changes no value, but it is still a write and so needs the write lock.
      till.execute(QStringLiteral("UPDATE settings SET value = value WHERE key = 'language'"));
      tx.commit();
      ++sales;
    } catch (const db::DbError& e) {
      // Collected here so that the exception does not pass through the import, which would end it
      // and hide later failures.
      failures << QString::fromUtf8(e.what());
    }
  });
  ASSERT_FALSE(r.refusal);
  EXPECT_EQ(r.count, 3000);
  // More than one sale means the lock was free during the import as well as at its end.
  EXPECT_GT(sales, 1);
  EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProductImportTest, AnImportCutShortKeepsWholeLinesAndTheSameFileCompletesIt) {
  const QByteArray csv = numbered_lines(4000);
  fresh();
  // Counts the categories a new database starts with; they come before the imported ones in
  // whole_categories.
  const qsizetype seeded = categories().size();
  // A full run gives the reference. The interrupted runs are compared with its first lines, and
  // the completed ones with all of it.
  ASSERT_EQ(run(csv).count, 4000);
  const QStringList whole_products = products();
  const QStringList whole_categories = categories();

  struct Case {
    const char* name;
    bool by_stop;  // else a database refusal at line 3502
  };
  for (const Case c : {Case{"stopped", true}, Case{"database failure", false}}) {
    SCOPED_TRACE(c.name);
    fresh();
    if (!c.by_stop) {
      auto conn = connect_db();
      conn.execute_script(QStringLiteral(
          "CREATE TRIGGER refuse_one BEFORE INSERT ON products WHEN new.barcode = '103500' "
          "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    std::atomic<bool> stop{false};
    auto conn = connect_db();
    // The flag is raised from the first report that has lines done, so at least one batch is
    // stored before the import sees it. In the database case it stays false.
    const CsvImportResult r = import_products_csv(
        conn, csv, [&](int done, int) { stop = c.by_stop && done > 0; }, &stop);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->fault, c.by_stop ? ImportFault::stopped : ImportFault::database);
    if (!c.by_stop) {
      EXPECT_EQ(r.refusal->line, 3502);
    }
    // The total covers all data lines of the file, even when just some were stored.
    EXPECT_EQ(r.total, 4000);
    ASSERT_GT(r.count, 0);
    // Before the refused barcode there are 3500 lines, so at most that many can be stored. The
    // exact number depends on where the batches end and is left open.
    ASSERT_LT(r.count, c.by_stop ? 4000 : 3501);
    // What is stored is the first lines of the file, each whole, with their categories.
    EXPECT_EQ(products(), whole_products.mid(0, r.count));
    // Ten lines share a category, so the number is rounded up: 25 stored lines need (25 + 9) / 10
    // = 3, Fresh0 to Fresh2. One more would mean a category left over from an undone batch.
    EXPECT_EQ(categories(), whole_categories.mid(0, seeded + (r.count + 9) / 10));

    // The trigger would refuse the same line again. IF EXISTS covers the stopped case, which does
    // not create it.
    conn.execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_one"));
    conn.commit();
    // Imports the whole file again, not the remainder. Lines already stored count too, which gives
    // 4000, but they update their products and reuse their categories, so the result equals one
    // uninterrupted run.
    const CsvImportResult again = import_products_csv(conn, csv);
    EXPECT_FALSE(again.refusal);
    EXPECT_EQ(again.count, 4000);
    EXPECT_EQ(products(), whole_products);
    EXPECT_EQ(categories(), whole_categories);
  }
}

}  // namespace
}  // namespace pos::products
