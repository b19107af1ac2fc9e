// The one stock move: pieces in `stock`, the carton count following for products sold by the
// carton, and a move that hits no product reported as such.
#include "catalog/logic/stock_move.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pos::catalog
