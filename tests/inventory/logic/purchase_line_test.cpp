// The entry row turned into a line, the product's bulk unit, the piece cost shown beside the
// fields, the stored note and JSON, and the previous debt read back from its label.
#include "inventory/logic/purchase_line.h"

#include <gtest/gtest.h>

#include "support/widget_test_util.h"

namespace pos::inventory {
namespace {

PurchaseEntry entry() {
  PurchaseEntry e;
  e.supplier_text = QStringLiteral("Ali");
  e.barcode = QStringLiteral("T1");
  e.name = QStringLiteral("Tea ");
  e.qty_text = QStringLiteral("3");
  e.cost_text = QStringLiteral("240");
  e.unit_label = QStringLiteral("Unit");
  e.unit_default = QStringLiteral("Unit");
  e.unit_factor = 12;
  return e;
}

TEST(PurchaseEntryTest, BuildsTheLineInPiecesOrInTheBulkUnit) {
  PurchaseEntry carton = entry();
  carton.unit_label = QStringLiteral("كرتون (12)");
  carton.price_text = QStringLiteral("25");
  carton.expiry_text = QStringLiteral("  2026-3-1 ");
  const auto c = make_purchase_line(carton);
  ASSERT_TRUE(c.line);
  EXPECT_EQ(c.line->name, "Tea ");
  EXPECT_EQ(c.line->unit_factor, 12);
  EXPECT_EQ(c.line->piece_cost, 20.0);
  EXPECT_EQ(c.line->total, 720.0);
  EXPECT_EQ(c.line->stock_increase(), 36.0);
  EXPECT_EQ(c.line->price, 25.0);
  EXPECT_EQ(c.line->special, 0.0);
  EXPECT_TRUE(c.line->carries_prices());
  EXPECT_EQ(c.line->expiry_date, "2026-3-1");

  // The single piece keeps the cost as the piece cost, whatever factor the product offers.
  const auto piece = make_purchase_line(entry());
  ASSERT_TRUE(piece.line);
  EXPECT_EQ(piece.line->unit_factor, 1);
  EXPECT_EQ(piece.line->piece_cost, 240.0);
  EXPECT_FALSE(piece.line->carries_prices());

  // A bulk unit whose factor is 0 counts as one piece.
  PurchaseEntry zero = carton;
  zero.unit_factor = 0;
  const auto z = make_purchase_line(zero);
  ASSERT_TRUE(z.line);
  EXPECT_EQ(z.line->unit_factor, 1);
  EXPECT_EQ(z.line->piece_cost, 240.0);

  PurchaseEntry odd = entry();
  odd.qty_text = QStringLiteral("2.5");
  odd.cost_text = QStringLiteral("10");
  EXPECT_EQ(make_purchase_line(odd).line->total, 25.0);
  odd.qty_text = QStringLiteral("-2");
  EXPECT_EQ(make_purchase_line(odd).line->total, -20.0);
  odd.qty_text = QStringLiteral("٣");
  EXPECT_EQ(make_purchase_line(odd).line->qty, 3.0);
}

TEST(PurchaseEntryTest, RefusesInTheOrderTheFormReports) {
  struct Case {
    const char* what;
    std::function<void(PurchaseEntry&)> change;
    EntryRefusal refusal;
    const char* field;
  };
  const Case cases[] = {
      {"no supplier and no product",
       [](PurchaseEntry& e) {
         e.supplier_text = "  ";
         e.barcode.reset();
       },
       EntryRefusal::NoSupplier, ""},
      {"no product", [](PurchaseEntry& e) { e.barcode.reset(); }, EntryRefusal::NoProduct, ""},
      {"decimal comma", [](PurchaseEntry& e) { e.qty_text = "2,5"; }, EntryRefusal::BadNumber,
       "inv_qty_placeholder"},
      {"empty quantity", [](PurchaseEntry& e) { e.qty_text = ""; }, EntryRefusal::BadNumber,
       "inv_qty_placeholder"},
      {"cost letters", [](PurchaseEntry& e) { e.cost_text = "x"; }, EntryRefusal::BadNumber,
       "inv_cost_placeholder"},
      {"30th of February", [](PurchaseEntry& e) { e.expiry_text = "2026-02-30"; },
       EntryRefusal::BadExpiry, "inv_expiry_placeholder"},
      {"day first", [](PurchaseEntry& e) { e.expiry_text = "01-03-2026"; }, EntryRefusal::BadExpiry,
       "inv_expiry_placeholder"},
      {"slashes", [](PurchaseEntry& e) { e.expiry_text = "2026/03/01"; }, EntryRefusal::BadExpiry,
       "inv_expiry_placeholder"},
      // The prices are read only after the expiry has passed.
      {"bad price after bad expiry",
       [](PurchaseEntry& e) {
         e.expiry_text = "2026-02-30";
         e.semi_text = "x";
       },
       EntryRefusal::BadExpiry, "inv_expiry_placeholder"},
      {"bad semi price", [](PurchaseEntry& e) { e.semi_text = "x"; }, EntryRefusal::BadNumber,
       "inv_price_semi_placeholder"},
  };
  for (const Case& c : cases) {
    PurchaseEntry e = entry();
    c.change(e);
    const auto r = make_purchase_line(e);
    EXPECT_FALSE(r.line) << c.what;
    ASSERT_TRUE(r.refusal) << c.what;
    EXPECT_EQ(*r.refusal, c.refusal) << c.what;
    EXPECT_EQ(r.field, c.field) << c.what;
  }
}

TEST(BulkUnitTest, OffersTheBulkUnitOnlyForNameBarWholeCount) {
  struct Case {
    const char* unit;
    std::optional<qint64> factor;
    const char* label;
  };
  const Case cases[] = {
      {"كرتون|12", 12, "كرتون (12)"}, {"علبة| 6 ", 6, "علبة ( 6 )"},
      {"قطعة|1", 1, "قطعة (1)"},      {"", 1, "قطعة (1)"},
      {"قطعة", std::nullopt, ""},     {"box|12.5", std::nullopt, ""},
      {"box|x", std::nullopt, ""},    {"box|", std::nullopt, ""},
      {"a|b|3", std::nullopt, ""},    {"box|0", std::nullopt, ""},
      {"box|-2", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const auto unit = parse_bulk_unit(QString::fromUtf8(c.unit));
    ASSERT_EQ(unit.has_value(), c.factor.has_value()) << c.unit;
    if (!unit) continue;
    EXPECT_EQ(unit->factor, *c.factor) << c.unit;
    EXPECT_EQ(unit->label, QString::fromUtf8(c.label)) << c.unit;
  }
}

TEST(BulkUnitTest, PieceCostIsTheTypedCostOverThePieces) {
  EXPECT_EQ(unit_piece_cost("2400", 12), 200.0);
  EXPECT_EQ(unit_piece_cost("", 12), 0.0);
  EXPECT_EQ(unit_piece_cost("7", 1), 7.0);
  EXPECT_EQ(unit_piece_cost("1,200", 12), std::nullopt);
  EXPECT_EQ(unit_piece_cost("10", 0), std::nullopt);
}

TEST(BulkUnitTest, CostMovesBetweenThePieceAndTheBulkUnit) {
  struct Case {
    const char* typed;
    qint64 factor;
    bool to_bulk;
    std::optional<double> cost;
  };
  const Case cases[] = {{"19", 12, true, 228.0}, {"240", 12, false, 20.0}, {"", 12, true, 0.0},
                        {"٥", 6, true, 30.0},    {"abc", 12, true, {}},    {"10", 0, true, {}}};
  for (const Case& c : cases)
    EXPECT_EQ(unit_cost_in(QString::fromUtf8(c.typed), c.factor, c.to_bulk), c.cost) << c.typed;
}

TEST(StoredPurchaseTest, NoteAndJsonWriteEveryValueAsItReadsBack) {
  PurchaseLine l;
  l.barcode = "B\"1";
  l.name = "شاي #1 | أخضر";
  l.qty = 0.1;
  l.cost = 1e-05;
  l.total = l.qty * l.cost;
  l.unit_label = "Unit";
  l.piece_cost = 1e-05;
  l.price = 1e16;
  EXPECT_EQ(suppliers::purchase_note(std::nullopt, 0, -3.5, {l}),
            "0|0.0|-3.5|شاي #1 | أخضر#0.1#1e-05#1.0000000000000002e-06");
  EXPECT_EQ(suppliers::purchase_items_json({l}),
            "[{\"barcode\": \"B\\\"1\", \"name\": \"شاي #1 | أخضر\", \"qty\": 0.1, \"cost\": "
            "1e-05, \"total\": 1.0000000000000002e-06, \"unit_label\": \"Unit\", "
            "\"unit_factor\": 1, \"piece_cost\": 1e-05, \"price\": 1e+16, \"special\": 0.0, "
            "\"wholesale\": 0.0, \"semi\": 0.0, \"expiry_date\": \"\"}]");
  EXPECT_EQ(suppliers::purchase_items_json({}), "[]");
}

TEST(PreviousDebtLabelTest, ReadsTheFirstNumberWithItsSign) {
  struct Case {
    QString text;
    double debt;
  };
  const Case cases[] = {
      {"Previous debt: 1,250.50 DZD", 1250.5},
      {"Previous debt: -1,250.50 DZD", -1250.5},
      {QString::fromUtf8("\u200Fدج -\u200E1,250.50\u200E :دين سابق"), -1250.5},
      {QString::fromUtf8("\u200Fدج \u200E1,250.50\u200E :دين سابق"), 1250.5},
      {QString::fromUtf8("-\u200F\u200E7\u200E"), -7},
      {"- 7", 7},
      {"Previous debt: none", 0},
      {"Previous debt: , 5", 0},
      {"12.", 12},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_previous_debt(c.text), c.debt) << c.text.toStdString();
}

}  // namespace
}  // namespace pos::inventory
