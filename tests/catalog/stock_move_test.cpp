// The one stock move: pieces in `stock`, the carton count following for products sold by the
// carton, and a move that hits no product reported as such.
#include "catalog/logic/stock_move.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalog/logic/product_rows.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "support/temp_program_dir.h"

namespace pos::catalog {
namespace {

TEST(StockMoveTest, PiecesPerCartonComeFromTheUnitText) {
  struct Case {
    const char* unit;
    double pieces;
  };
  const Case cases[] = {{"كرتون|12", 12}, {"box|2.5", 2.5}, {"قطعة", 1}, {"box|0", 1},
                        {"box|-3", 1},    {"box|x", 1},     {"", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(pieces_per_carton(QString::fromUtf8(c.unit)), c.pieces) << c.unit;
  }
}

TEST(StockMoveTest, TheCartonCountFollowsOnlyForCartonProducts) {
  test::TempProgramDir dir;
  auto conn = connect_db();
  conn.execute(
      "INSERT INTO products (barcode, name, unit, stock, can_sell_carton, carton_stock) "
      "VALUES ('C', 'c', 'كرتون|12', 12, 1, 1), ('P', 'p', 'كرتون|12', 12, 0, 7), "
      "('N', 'n', 'قطعة|1', NULL, 0, 0)");
  EXPECT_TRUE(move_stock(conn, "C", 24, "كرتون|12", "2026-01-01 00:00:00"));
  EXPECT_TRUE(move_stock(conn, "P", -5, "كرتون|12", "2026-01-01 00:00:00"));
  EXPECT_TRUE(move_stock(conn, "N", 3, "قطعة|1", "2026-01-01 00:00:00"));
  EXPECT_FALSE(move_stock(conn, "missing", 3, "", "2026-01-01 00:00:00"));
  const auto rows = conn.execute(
      "SELECT stock, carton_stock, last_updated, is_synced FROM products ORDER BY barcode");
  EXPECT_EQ(rows[0].real(0), 36.0);
  EXPECT_EQ(rows[0].real(1), 3.0);
  EXPECT_EQ(rows[0].text(2), "2026-01-01 00:00:00");
  EXPECT_EQ(rows[0].integer(3), 0);
  EXPECT_EQ(rows[1].real(0), 3.0);  // a NULL stock counts from 0
  EXPECT_EQ(rows[2].real(0), 7.0);
  EXPECT_EQ(rows[2].real(1), 7.0);  // not sold by the carton: its carton count stays
}

// Each write that leaves a product waiting for its upload says what waits: a move of the
// stock alone keeps a row with nothing else pending a stock-only change, any change of the
// row's own fields makes it wait whole, and a write from the service marks it synced.
TEST(StockMoveTest, EachWriteMarksTheStockAloneOrTheWholeRow) {
  enum Mark { synced, whole, stock_only, untouched };
  struct Start {
    const char* name;
    int is_synced, pending_stock_only;
  };
  // A synced row may still hold the flag of a stock move its upload carried.
  const Start starts[] = {
      {"synced", 1, 0}, {"whole row waiting", 0, 0}, {"stock waiting", 0, 1}, {"synced after a stock move", 1, 1}};
  using Write = std::function<void(db::Connection&)>;
  const struct {
    const char* what;
    Write write;
    // What each start becomes, in the order of `starts`; `untouched` keeps the start's marks.
    Mark after_synced, after_waiting;
  } writes[] = {
      {"a sale", [](db::Connection& c) { move_stock(c, "P", -2, "قطعة|1", "s"); }, stock_only,
       untouched},
      {"a run at the same cost",
       [](db::Connection& c) { produce_stock(c, "P", 3, "قطعة|1", 4, "s"); }, stock_only,
       untouched},
      {"a run at another cost",
       [](db::Connection& c) { produce_stock(c, "P", 3, "قطعة|1", 5, "s"); }, whole, whole},
      {"a purchase at the same cost",
       [](db::Connection& c) { receive_stock(c, {"P", 5, "قطعة|1", 4, std::nullopt, ""}, "s"); },
       stock_only, untouched},
      {"a purchase at the same cost and prices",
       [](db::Connection& c) {
         receive_stock(c, {"P", 5, "قطعة|1", 4, StockReceipt::Prices{6, 5.5, 5, 5.2}, ""}, "s");
       },
       stock_only, untouched},
      {"a purchase with a new price",
       [](db::Connection& c) {
         receive_stock(c, {"P", 5, "قطعة|1", 4, StockReceipt::Prices{7, 5.5, 5, 5.2}, ""}, "s");
       },
       whole, whole},
      {"a purchase with a new expiry",
       [](db::Connection& c) {
         receive_stock(c, {"P", 5, "قطعة|1", 4, std::nullopt, "2027-01-01"}, "s");
       },
       whole, whole},
      {"a corrected cost", [](db::Connection& c) { set_cost(c, "P", 4.5, "s"); }, whole, whole},
      {"an edit", [](db::Connection& c) { update_product(c, "P", {{"name", "Rice A"}}); }, whole,
       whole},
      {"a category moved",
       [](db::Connection& c) { reassign_category(c, 1, 2); }, whole, whole},
      {"an import",
       [](db::Connection& c) {
         c.execute(import_upsert_sql({"barcode", "name", "price"}), {"P", "Rice", 9.0, "s"});
       },
       whole, whole},
      {"a raw material taken off the website",
       [](db::Connection& c) {
         c.execute("UPDATE products SET is_raw_material = 1, show_on_website = 1");
         file_raw_materials(c, std::nullopt);
       },
       whole, whole},
      {"the service's copy",
       [](db::Connection& c) {
         update_product(c, "P", {{"name", "Rice B"}}, Stamp::keep, Marking::from_cloud);
       },
       synced, synced},
      {"the service's fields under a stock move",
       [](db::Connection& c) {
         update_product(c, "P", {{"name", "Rice B"}}, Stamp::keep, Marking::under_stock_move);
       },
       untouched, untouched},
  };
  for (const auto& w : writes) {
    for (const Start& start : starts) {
      SCOPED_TRACE(std::string(w.what) + " on a row " + start.name);
      test::TempProgramDir dir;
      auto conn = connect_db();
      conn.execute(
          "INSERT INTO products (barcode, name, unit, stock, cost, price, price_special, "
          "price_wholesale, price_semi_wholesale, category_id, is_synced, pending_stock_only) "
          "VALUES ('P', 'Rice', 'قطعة|1', 10, 4, 6, 5.5, 5, 5.2, 1, ?, ?)",
          {start.is_synced, start.pending_stock_only});
      w.write(conn);
      const auto row = conn.fetch_one("SELECT is_synced, pending_stock_only FROM products");
      ASSERT_TRUE(row);
      const bool waiting = start.is_synced == 0;
      Mark expected = waiting ? w.after_waiting : w.after_synced;
      if (expected == untouched)
        expected = !waiting ? synced : start.pending_stock_only ? stock_only : whole;
      const std::pair<qint64, qint64> marks[] = {{1, 0}, {0, 0}, {0, 1}};
      if (expected == synced) {
        EXPECT_EQ(row->integer(0), 1);
      } else {
        EXPECT_EQ((std::pair{row->integer(0), row->integer(1)}), marks[expected]);
      }
    }
  }
}

}  // namespace
}  // namespace pos::catalog
