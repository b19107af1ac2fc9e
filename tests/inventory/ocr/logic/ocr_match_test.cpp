/*
 * Checks how items read from an invoice become purchase lines linked to products. Products are
 * stored in a temporary database, loaded as candidates and compared with each item's name by a
 * fuzzy score. A score of 70 or more links the line and takes over the stored name and barcode;
 * below that the line stays, under the name as read. Units, totals and piece costs are then
 * settled from the item and, for a linked line, from the product's bulk unit.
 */
#include "inventory/ocr/logic/ocr_match.h"

#include <gtest/gtest.h>

#include "core/fuzzy.h"
#include "support/temp_program_dir.h"

namespace pos::inventory::ocr {
namespace {

const QString kUnit = QStringLiteral("Unit");

// Two names sharing a 36-character stem and nothing else: 200 x 36 / 103 = 69.9.
const QString kStem = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
// The tails have 15 and 16 characters, so the names have 51 and 52, or 103 together. The uneven
// length matters: with 51 on both sides the score would be 7200 / 102 = 70.6, above the limit.
const QString kJustBelowA = kStem + QStringLiteral("ABCDEFGHIJKLMNO");
const QString kJustBelowB = kStem + QStringLiteral("PQRSTUVWXYZ!#$%&");
// Seven letters of ten in common: 70 exactly, with no letter shared with the names above.
const QString kSeventyA = QStringLiteral("ابتثجحخزسش");
// Twenty characters in both names together, seven shared: 200 x 7 / 20 = 70.
const QString kSeventyB = QStringLiteral("ابتثجحخصضط");

class OcrMatchTest : public ::testing::Test {
 protected:
  // Commits at once, because match() reads through a connection of its own. The raw-material flag
  // is a QVariant so that a test can also store NULL.
  void add(const QString& barcode, const QString& name,
           const QVariant& unit = QStringLiteral("قطعة|1"), const QVariant& raw = 0) {
    auto c = connect_db();
    c.execute(
        QStringLiteral(
            "INSERT INTO products (barcode, name, unit, is_raw_material) VALUES (?, ?, ?, ?)"),
        {barcode, name, unit, raw});
    c.commit();
  }
  // Loads the candidates again on each call, so products added since the last call take part.
  OcrMatchResult match(const QList<OcrItem>& items) {
    auto c = connect_db();
    return match_ocr_items(items, load_ocr_candidates(c), kUnit);
  }
  // The defaults agree with each other, 2 x 150 = 300, so a test passes numbers only where they
  // matter.
  static OcrItem item(const QString& name, double qty = 2, double price = 150, double total = 300,
                      const QString& unit = QStringLiteral("Unit")) {
    return OcrItem{name, qty, unit, price, total};
  }

  test::TempProgramDir dir;
};

TEST_F(OcrMatchTest, ScoresFromSeventyUpMatchAndBelowDoNot) {
  // The scores are pinned before matching. If the scorer changed, the names would no longer sit on
  // the two sides of the limit, and the results below would say nothing about it.
  ASSERT_DOUBLE_EQ(fuzzy::weighted_ratio(kSeventyA, kSeventyB), 70.0);
  const double below = fuzzy::weighted_ratio(kJustBelowA, kJustBelowB);
  ASSERT_GT(below, 69.89);
  ASSERT_LT(below, 70.0);
  add(QStringLiteral("555"), kSeventyB);
  add(QStringLiteral("666"), kJustBelowB);
  const auto r = match({item(kSeventyA), item(kJustBelowA)});
  ASSERT_EQ(r.lines.size(), 2);
  EXPECT_EQ(r.lines[0].barcode, QStringLiteral("555"));
  EXPECT_EQ(r.lines[0].name, kSeventyB);  // the stored name, not the read one
  EXPECT_EQ(r.lines[1].barcode, QString());
  EXPECT_EQ(r.lines[1].name, kJustBelowA);
  EXPECT_EQ(r.matched, 1);
  EXPECT_EQ(r.unmatched, 1);
}

TEST_F(OcrMatchTest, CandidatesLeaveOutRawMaterialsAndKeepTheLastBarcodeOfAName) {
  add(QStringLiteral("100"), QStringLiteral("Tea"));
  add(QStringLiteral("200"), QStringLiteral("Semolina"), QStringLiteral("قطعة|1"), 1);
  // A NULL flag counts as not raw, so Coffee stays a candidate.
  add(QStringLiteral("300"), QStringLiteral("Coffee"), QStringLiteral("قطعة|1"), QVariant());
  add(QStringLiteral("101"), QStringLiteral("Tea"));
  // A product without a name can't be matched and is left out of the candidates.
  add(QStringLiteral("400"), QString());
  auto c = connect_db();
  const OcrCandidates candidates = load_ocr_candidates(c);
  // Tea appears once although two products bear the name, and the barcode added last, 101, wins
  // over 100.
  EXPECT_EQ(candidates.names, (QStringList{QStringLiteral("Tea"), QStringLiteral("Coffee")}));
  EXPECT_EQ(candidates.by_name[QStringLiteral("Tea")].barcode, QStringLiteral("101"));

  // Semolina matches a stored name letter for letter, yet stays unlinked because that product is a
  // raw material.
  const auto r = match({item(QStringLiteral("Tea")), item(QStringLiteral("Semolina"))});
  EXPECT_EQ(r.lines[0].barcode, QStringLiteral("101"));
  EXPECT_EQ(r.lines[1].barcode, QString());
  EXPECT_EQ(r.lines[1].name, QStringLiteral("Semolina"));
}

TEST_F(OcrMatchTest, LineValuesFromTheItem) {
  add(QStringLiteral("111"), QStringLiteral("Sugar"), QStringLiteral("كرتون|12"));
  // The blanks around the name are trimmed before matching, and the total of 0 asks for a computed
  // one: 3 x 40 = 120.
  const auto r = match({item(QStringLiteral("  Sugar "), 3, 40, 0, QStringLiteral("kg")),
                        item(QStringLiteral("Flour"), 3, 40, 150, QStringLiteral(" ")),
                        item(QStringLiteral("  ")), item(QString())});
  ASSERT_EQ(r.lines.size(), 2);  // nameless items add nothing and count nowhere
  EXPECT_EQ(r.matched, 1);
  EXPECT_EQ(r.unmatched, 1);
  const PurchaseLine& sugar = r.lines[0];
  EXPECT_EQ(sugar.qty, 3.0);
  EXPECT_EQ(sugar.cost, 40.0);
  EXPECT_EQ(sugar.total, 120.0);  // a total of 0 is quantity x unit price
  EXPECT_EQ(sugar.unit_label, QStringLiteral("kg"));
  EXPECT_EQ(sugar.unit_factor, 1);  // kilograms, though the product is bought by the carton
  EXPECT_EQ(sugar.piece_cost, 40.0);
  EXPECT_FALSE(sugar.carries_prices());
  EXPECT_EQ(sugar.expiry_date, QString());
  const PurchaseLine& flour = r.lines[1];
  EXPECT_EQ(flour.total, 150.0);  // as read, not 3 x 40
  // A unit of blanks only counts as none, so the default label passed to match_ocr_items() takes
  // its place.
  EXPECT_EQ(flour.unit_label, kUnit);
  EXPECT_EQ(flour.barcode, QString());
}

TEST_F(OcrMatchTest, CartonsOfAProductSoldByTheCartonCountInItsBulkUnit) {
  add(QStringLiteral("444"), QStringLiteral("Milk Candia"), QStringLiteral("كرتون|12"));
  // The invoice writes this unit in lower case. It still finds the bulk unit, and the line takes
  // the product's spelling, "Carton (6)".
  add(QStringLiteral("445"), QStringLiteral("Juice"), QStringLiteral("Carton|6"));
  const auto r =
      match({item(QStringLiteral("Milk Candia"), 3, 1200, 3600, QStringLiteral("كرتون")),
             item(QStringLiteral("Juice"), 2, 300, 600, QStringLiteral("carton")),
             item(QStringLiteral("Unknown thing"), 3, 1200, 3600, QStringLiteral("كرتون"))});
  const PurchaseLine& milk = r.lines[0];
  EXPECT_EQ(milk.unit_label, QStringLiteral("كرتون (12)"));
  EXPECT_EQ(milk.unit_factor, 12);
  EXPECT_EQ(milk.cost, 1200.0);
  // The cost stays per carton, and the piece cost divides it by the factor: 1200 / 12 = 100. Stock
  // is counted in pieces, so three cartons add 3 x 12 = 36.
  EXPECT_EQ(milk.piece_cost, 100.0);
  EXPECT_EQ(milk.stock_increase(), 36.0);
  EXPECT_EQ(r.lines[1].unit_factor, 6);
  EXPECT_EQ(r.lines[1].unit_label, QStringLiteral("Carton (6)"));
  // Unlinked: no product, so no bulk unit either.
  EXPECT_EQ(r.lines[2].unit_factor, 1);
  EXPECT_EQ(r.lines[2].unit_label, QStringLiteral("كرتون"));
}

TEST_F(OcrMatchTest, NoCandidatesLeavesEveryItemUnlinked) {
  // The only product is a raw material, so the candidate list is empty though the table isn't. The
  // items must still come out as lines, since the user would otherwise lose what was read.
  add(QStringLiteral("200"), QStringLiteral("Sugar"), QStringLiteral("قطعة|1"), 1);
  const auto r = match({item(QStringLiteral("Sugar")), item(QStringLiteral("Tea"))});
  EXPECT_EQ(r.matched, 0);
  EXPECT_EQ(r.unmatched, 2);
  EXPECT_EQ(r.lines.size(), 2);
}

}  // namespace
}  // namespace pos::inventory::ocr
