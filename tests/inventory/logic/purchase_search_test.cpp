// The supplier and product searches of the purchase form and the highlight their arrows move.
#include "inventory/logic/purchase_search.h"

#include <gtest/gtest.h>

#include "inventory_fixture.h"
#include "support/widget_test_util.h"

namespace pos::inventory {
namespace {

using test::ProductSpec;

class PurchaseSearchTest : public test::InventoryTest {};

QStringList supplier_names(const std::vector<SupplierMatch>& rows) {
  QStringList out;
  for (const auto& r : rows) out << r.name;
  return out;
}

QStringList barcodes(const std::vector<PurchaseProduct>& rows) {
  QStringList out;
  for (const auto& r : rows) out << r.barcode;
  return out;
}

TEST_F(PurchaseSearchTest, SuppliersMatchNameOrPhoneAsTyped) {
  add_supplier("Ali", 10.0, "0661");
  add_supplier("Karim", QVariant(QMetaType(QMetaType::Double)), "0555");
  add_supplier("Alia", 2.5, "0777");
  auto c = conn();
  EXPECT_EQ(supplier_names(search_suppliers(c, "li")), (QStringList{"Ali", "Alia"}));
  EXPECT_EQ(supplier_names(search_suppliers(c, "055")), (QStringList{"Karim"}));
  EXPECT_EQ(supplier_names(search_suppliers(c, "ali ")), QStringList{});
  EXPECT_EQ(search_suppliers(c, "Kar").front().debt, 0.0);
  for (int i = 0; i < 7; ++i) add_supplier(QStringLiteral("Omar %1").arg(i), 0.0);
  EXPECT_EQ(search_suppliers(c, "Omar").size(), 5u);
  const qint64 gone = add_supplier("Gone", 40.0);
  EXPECT_EQ(supplier_debt(c, gone), 40.0);
  c.execute("DELETE FROM suppliers WHERE id=?", {gone});
  EXPECT_EQ(supplier_debt(c, gone), 0.0);
}

TEST_F(PurchaseSearchTest, ProductsMatchAnyNameOrTheBarcodeRawMaterialsIncluded) {
  add_product({.barcode = "111", .name = "سكر", .stock = 12, .name_en = "Sugar"});
  add_product(
      {.barcode = "222", .name = "دقيق", .stock = 2.5, .name_fr = "Farine", .raw_material = 1});
  add_product({.barcode = "333", .name = "Sugar cane", .stock = 1500});
  auto c = conn();
  struct Case {
    const char* text;
    QStringList found;
  };
  const Case cases[] = {
      {"sug", {"111", "333"}},  // through the index, case folded for A to Z
      {"Su", {"111", "333"}},   // too short for the index
      {"farine", {"222"}},
      {"22", {"222"}},
      {"دقي", {"222"}},
      {"sugar ", {"333"}},        // the trailing blank is searched for
      {"S_gar", {"111", "333"}},  // "_" keeps its wildcard meaning
      {"xyz", {}},
  };
  for (const Case& cs : cases) {
    QStringList got = barcodes(search_purchase_products(c, QString::fromUtf8(cs.text)));
    got.sort();
    EXPECT_EQ(got, cs.found) << cs.text;
  }
  const auto flour = search_purchase_products(c, "222");
  ASSERT_EQ(flour.size(), 1u);
  EXPECT_EQ(flour[0].stock_text, "2.5");
  EXPECT_EQ(flour[0].display_name("fr"), "Farine");
  EXPECT_EQ(flour[0].display_name("en"), "دقيق");
  EXPECT_EQ(search_purchase_products(c, "333")[0].stock_text, "1500");
}

TEST_F(PurchaseSearchTest, ACommonTextStillGivesFiveRows) {
  {
    auto c = conn();
    for (int i = 0; i < 700; ++i) {
      c.execute("INSERT INTO products (barcode, name) VALUES (?, ?)",
                {QStringLiteral("B%1").arg(i), QStringLiteral("Water %1").arg(i)});
    }
    c.commit();
  }
  auto c = conn();
  EXPECT_EQ(search_purchase_products(c, "water").size(), 5u);
  EXPECT_EQ(barcodes(search_purchase_products(c, "Water 699")), QStringList{"B699"});
}

TEST(HighlightTest, ArrowsWrapAndReturnChoosesTheHighlightOrTheOnlyRow) {
  struct Step {
    int index, count;
    bool down;
    int next;
  };
  const Step steps[] = {
      {-1, 5, true, 0},  {-1, 5, false, 3}, {4, 5, true, 0},  {0, 5, false, 4},
      {-1, 4, false, 2}, {-1, 1, false, 0}, {-1, 1, true, 0}, {-1, 2, false, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(step_highlight(s.index, s.count, s.down), s.next)
        << s.index << " of " << s.count << (s.down ? " down" : " up");
  }
  EXPECT_EQ(return_choice(2, 3), 2);
  EXPECT_EQ(return_choice(-1, 1), 0);
  EXPECT_EQ(return_choice(-1, 3), std::nullopt);
  EXPECT_EQ(return_choice(-1, 0), std::nullopt);
}

}  // namespace
}  // namespace pos::inventory
