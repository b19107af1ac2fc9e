// Production orders: the recipe menu, what a quantity consumes, the shortage list and the run
// with its exact record, its refusals in order, and nothing left behind by a failure.
#include "manufacturing/logic/production.h"

#include <gtest/gtest.h>

#include "core/format.h"
#include "production_fixture.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"

namespace pos::manufacturing {
namespace {

using test::product;
using test::recipe;
using test::stock_of;

// Also handed to create_production_order itself, which uses it to get its connection.
db::Connection conn() { return connect_db(); }

std::vector<RecipeChoice> choices(const QString& lang = "ar") {
  auto c = conn();
  return load_recipe_choices(c, lang);
}

// Loads the recipe afresh, with stock and cost as they are now. An id that is not among the
// choices, such as that of an inactive recipe, gives an empty entry.
RecipeEntry entry_of(qint64 id) {
  for (auto& ch : choices())
    if (ch.recipe.id == id) return ch.recipe;
  return {};
}

// Loads and orders in one go, so the recipe can't be out of date. Tests about changes after
// loading call create_production_order directly.
ProductionResult run(qint64 id, const QString& qty) {
  return create_production_order(conn, {entry_of(id), qty, 7, "Amina"});
}

TEST(ProductionRun, ConsumesProducesSetsTheCostAndRecordsTheSnapshot) {
  pos::test::TempProgramDir dir;
  product("M1", "دقيق", 100.0, 2.0);
  product("M2", "Sugar", 100.0, 3.0);
  product("F1", "Cake", 4.0, 99.0, false);
  const qint64 id = recipe("F1", "Cake recipe", {{"M1", 1}, {"M2", 2}});
  // Five cakes use 5 of M1 at 2 and 10 of M2 at 3, which is 10 + 30 = 40 in all and 8 for each.
  // The finished stock goes from 4 to 9, and the old cost of 99 is replaced by 8, not averaged
  // with it.
  const ProductionResult r = run(id, "5");
  ASSERT_FALSE(r.refusal);
  EXPECT_EQ(r.total_cost, 40.0);
  EXPECT_EQ(r.unit_cost, 8.0);
  EXPECT_EQ(stock_of("M1"), 95);
  EXPECT_EQ(stock_of("M2"), 90);
  EXPECT_EQ(stock_of("F1"), 9);
  EXPECT_EQ(conn().scalar("SELECT cost FROM products WHERE barcode='F1'").toDouble(), 8.0);
  const auto row = conn().fetch_one(
      "SELECT recipe_id, finished_barcode, finished_name, produced_qty, unit_cost, total_cost, "
      "items_json, employee_id, is_synced FROM production_orders");
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)[0].toLongLong(), id);
  EXPECT_EQ((*row)[2].toString(), "Cake");
  // Compared as text, so the key order, the spaces and the decimal in "1.0" are all part of the
  // stored format.
  EXPECT_EQ((*row)[6].toString(),
            "[{\"barcode\": \"M1\", \"name\": \"دقيق\", \"qty_per_unit\": 1.0, \"qty_consumed\": "
            "5.0, \"cost_at_time\": 2.0}, {\"barcode\": \"M2\", \"name\": \"Sugar\", "
            "\"qty_per_unit\": 2.0, \"qty_consumed\": 10.0, \"cost_at_time\": 3.0}]");
  EXPECT_EQ((*row)[7].toLongLong(), 7);
  EXPECT_EQ((*row)[8].toInt(), 0);
  // Its identity at the cloud service, given as it is made.
  EXPECT_EQ(conn().scalar("SELECT service_key FROM production_orders").toString(),
            conn().scalar("SELECT value FROM settings WHERE key = 'device_id'").toString() +
                ":production_orders:" + QString::number(r.order_id));
  // Both materials and the finished product changed, so all three have to be marked for the next
  // sync.
  EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM products WHERE is_synced=0").toInt(), 3);
  const auto log = conn().fetch_one(
      "SELECT user_name, action_type, entity_type, entity_name, details FROM activity_log");
  ASSERT_TRUE(log);
  EXPECT_EQ((*log)[1].toString(), "تصنيع");
  EXPECT_EQ((*log)[2].toString(), "منتج");
  EXPECT_EQ((*log)[4].toString(), "تصنيع 5 من Cake (تكلفة الوحدة: دج 8.00)");
}

TEST(ProductionRun, CostsAndNeedsAsStored) {
  // A third of a unit times 3 is 1 at cost 100, so each piece costs 33.33. A missing cost and a
  // cost of zero are both recorded as a bare 0. In doubles, 3 times 0.1 comes out slightly above
  // 0.3, yet a stock of 0.3 has to suffice and the record has to say 0.3.
  const struct {
    const char* what;
    std::vector<std::pair<double, QVariant>> lines;  // qty per unit, cost
    const char* qty;
    double stock;
    double unit_cost;
    const char* json_tail;
  } cases[] = {
      {"a third", {{1.0 / 3.0, 100.0}}, "3", 1000, 33.333333333333336, "\"cost_at_time\": 100.0}]"},
      {"no cost", {{1, QVariant()}}, "2", 10, 0, "\"cost_at_time\": 0}]"},
      {"zero cost", {{1, 0.0}}, "2", 10, 0, "\"cost_at_time\": 0}]"},
      {"tenths fit exactly",
       {{0.1, 1.0}},
       "3",
       0.3,
       0.1,
       "\"qty_consumed\": 0.3, \"cost_at_time\": 1.0}]"},
  };
  for (const auto& c : cases) {
    // A new folder for each case means a new database, so the barcodes F and M0 can be used again.
    pos::test::TempProgramDir dir;
    product("F", "Out", 0.0, 0.0, false);
    std::vector<std::pair<QString, double>> lines;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const QString b = QStringLiteral("M%1").arg(i);
      product(b, b, c.stock, c.lines[i].second);
      lines.push_back({b, c.lines[i].first});
    }
    const qint64 id = recipe("F", "R", lines);
    const ProductionResult r = run(id, c.qty);
    ASSERT_FALSE(r.refusal) << c.what;
    EXPECT_DOUBLE_EQ(r.unit_cost, c.unit_cost) << c.what;
    EXPECT_TRUE(r.items_json.endsWith(QString::fromUtf8(c.json_tail)))
        << c.what << ": " << r.items_json.toStdString();
  }
  pos::test::TempProgramDir dir;
  product("F", "Out", 0.0, 0.0, false);
  // A recipe without lines still runs: it consumes nothing, produces 4 and sets the cost to 0.
  const qint64 empty = recipe("F", "Nothing", {});
  const ProductionResult r = run(empty, "4");
  ASSERT_FALSE(r.refusal);
  EXPECT_EQ(r.items_json, "[]");
  EXPECT_EQ(stock_of("F"), 4);
  EXPECT_EQ(conn().scalar("SELECT cost FROM products WHERE barcode='F'").toDouble(), 0);
}

TEST(ProductionRun, RefusalsComeInOrderAndChangeNothing) {
  pos::test::TempProgramDir dir;
  product("A", "Flour", 10.0, 1.0);
  product("B", "Sugar", 1.0, 1.0);
  product("C", "Salt", 0.0, 1.0);
  product("F", "Bread", 0.0, 5.0, false);
  const qint64 id = recipe("F", "Bread", {{"A", 1}, {"B", 1}, {"C", 1}});
  // Loaded once and kept on purpose. The later orders use this old copy while the products change
  // underneath, so the refusals have to come from the database and not from the copy.
  const RecipeEntry loaded = entry_of(id);

  // "2,5" shows that a decimal comma is not accepted, and "inf" that a value which parses as a
  // number must also be finite.
  for (const char* qty : {"", "0", "-5", "2,5", "abc", "inf"}) {
    const auto r = create_production_order(conn, {loaded, qty, {}, ""});
    EXPECT_EQ(r.refusal, ProductionRefusal::InvalidQuantity) << qty;
  }
  auto r = create_production_order(conn, {loaded, "5", {}, ""});
  EXPECT_EQ(r.refusal, ProductionRefusal::Shortage);
  // Flour needs 5 of 10 and is left out. The short ones are named in recipe order: Sugar has 1 and
  // Salt 0.
  EXPECT_EQ(r.names.join("، "), "Sugar، Salt");

  {
    auto c = conn();
    // Now three things are wrong at once: Sugar is gone, Salt is still short and the finished
    // product is gone. The missing material has to be reported first.
    c.execute("DELETE FROM products WHERE barcode IN ('B', 'F')");
    c.commit();
  }
  r = create_production_order(conn, {loaded, "5", {}, ""});
  EXPECT_EQ(r.refusal, ProductionRefusal::MaterialNotFound);
  EXPECT_EQ(r.names, (QStringList{"Sugar"}));
  // Restores Sugar and then fills up Salt, which leaves the missing finished product as the only
  // reason to refuse.
  product("B", "Sugar", 100.0, 1.0);
  {
    auto c = conn();
    c.execute("UPDATE products SET stock=100 WHERE barcode='C'");
    c.commit();
  }
  r = create_production_order(conn, {loaded, "5", {}, ""});
  EXPECT_EQ(r.refusal, ProductionRefusal::FinishedNotFound);
  // The last refusal comes after the material checks have passed, so this also shows that no stock
  // was taken before it.
  EXPECT_EQ(stock_of("A"), 10);
  EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM production_orders").toInt(), 0);
  EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM activity_log").toInt(), 0);
}

TEST(ProductionRun, AMaterialOnTwoLinesIsCheckedOnItsWholeNeed) {
  pos::test::TempProgramDir dir;
  product("M", "Wax", 10.0, 1.0);
  product("F", "Candle", 0.0, 0.0, false);
  // Each line alone fits into the stock of 10, but together they need 12. A check line by line
  // would let the stock go below zero.
  const qint64 id = recipe("F", "Candle", {{"M", 6}, {"M", 6}});
  EXPECT_EQ(run(id, "1").refusal, ProductionRefusal::Shortage);
  EXPECT_EQ(stock_of("M"), 10);
  {
    auto c = conn();
    // Exactly the whole need: a stock equal to it is enough and ends at 0.
    c.execute("UPDATE products SET stock=12 WHERE barcode='M'");
    c.commit();
  }
  const ProductionResult r = run(id, "1");
  ASSERT_FALSE(r.refusal);
  EXPECT_EQ(stock_of("M"), 0);
  EXPECT_EQ(r.items_json.count("\"barcode\": \"M\""), 2);  // one snapshot entry per line
}

TEST(ProductionRun, CartonProductsKeepTheirCartonCount) {
  pos::test::TempProgramDir dir;
  product("M", "Bottle", 48.0, 1.0, true, "كرتون|12");
  product("F", "Pack", 24.0, 0.0, false, "كرتون|6");
  const qint64 id = recipe("F", "Pack", {{"M", 2}});
  // Six packs take 12 bottles: 48 - 12 = 36, which is 3 cartons of 12. The packs go from 24 to 30,
  // which is 5 cartons of 6.
  ASSERT_FALSE(run(id, "6").refusal);
  EXPECT_EQ(stock_of("M"), 36);
  EXPECT_EQ(conn().scalar("SELECT carton_stock FROM products WHERE barcode='M'").toDouble(), 3);
  EXPECT_EQ(stock_of("F"), 30);
  EXPECT_EQ(conn().scalar("SELECT carton_stock FROM products WHERE barcode='F'").toDouble(), 5);
}

TEST(ProductionRun, AFailureMidRunLeavesEveryTableUnchanged) {
  pos::test::TempProgramDir dir;
  product("M", "Wax", 10.0, 1.0);
  product("F", "Candle", 0.0, 0.0, false);
  const qint64 id = recipe("F", "Candle", {{"M", 1}});
  {
    auto c = conn();
    // Makes the insert of the order record fail. The stock figures checked below must be
    // unchanged, whichever writes came before that insert.
    c.execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON production_orders "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    c.commit();
  }
  // A database failure leaves as an exception, unlike the refusals, which are returned in the
  // result.
  EXPECT_THROW(run(id, "2"), db::DbError);
  EXPECT_EQ(stock_of("M"), 10);
  EXPECT_EQ(stock_of("F"), 0);
  EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM activity_log").toInt(), 0);
}

TEST(RecipeChoices, EveryEntryHasItsOwnTextAndMissingMaterialsStayMarked) {
  pos::test::TempProgramDir dir;
  product("M", "زبدة", 5.0, 1.0, true, "قطعة", "Butter");
  product("F1", "كعك", 0.0, 0.0, false, "قطعة", "Cookies");
  product("F2", "خبز", 0.0, 0.0, false);
  // No product has the barcode GONE. The line must stay in the recipe, marked as missing, and not
  // vanish from it.
  const qint64 a = recipe("F1", "", {{"M", 1}, {"GONE", 2}});
  const qint64 b = recipe("F2", "Same", {{"M", 1}});
  const qint64 c = recipe("F1", "Same", {{"M", 1}});
  recipe("F2", "Off", {{"M", 1}}, false);
  const auto list = choices("en");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].text, "Cookies");  // unnamed: under its product, sorted before names
  EXPECT_EQ(list[0].recipe.id, a);
  EXPECT_EQ(list[1].text, "Same");
  EXPECT_EQ(list[1].recipe.id, b);
  // Two recipes share the name "Same". The second gets its finished barcode added, so that no two
  // entries in the menu read alike.
  EXPECT_EQ(list[2].text, "Same (F1)");
  EXPECT_EQ(list[2].recipe.id, c);
  ASSERT_EQ(list[0].recipe.items.size(), 2u);
  EXPECT_FALSE(list[0].recipe.items[0].missing);
  EXPECT_TRUE(list[0].recipe.items[1].missing);
  EXPECT_EQ(material_display_name(list[0].recipe.items[0], "en"), "Butter");
  // There is no French name, so the stored main name is used.
  EXPECT_EQ(material_display_name(list[0].recipe.items[0], "fr"), "زبدة");
  EXPECT_EQ(run(a, "1").refusal, ProductionRefusal::MaterialNotFound);
  EXPECT_EQ(choices("ar")[0].text, "كعك");
}

TEST(ConsumptionPreview, SufficiencyPerMaterialAndTheEstimatedCost) {
  RecipeEntry r;
  // The three numbers are cost, stock and quantity per unit: flour costs 2, has 10 in stock and
  // needs 0.5 for each piece.
  r.items = {{"F", "Flour", "", "", 2.0, 10.0, 0.5, false},
             {"S", "Salt", "", "", 1.0, 1.0, 0.2, false}};
  // For 5 pieces, salt needs 1 of 1 and the cost is 5 + 1 = 6. For 20, flour needs exactly its 10
  // and passes, while salt fails. Zero and negative quantities mark each row as insufficient,
  // though the cost is still computed, -2.4 for -2.
  const struct {
    double qty;
    bool can_run;
    bool flour_ok;
    bool salt_ok;
    double cost;
  } cases[] = {
      {5, true, true, true, 5 * 0.5 * 2.0 + 5 * 0.2 * 1.0},
      {20, false, true, false, 20 * 0.5 * 2.0 + 20 * 0.2 * 1.0},  // salt 4 > 1
      {0, false, false, false, 0},
      {-2, false, false, false, -2 * 0.5 * 2.0 - 2 * 0.2 * 1.0},
  };
  for (const auto& c : cases) {
    const Preview p = consumption_preview(r, c.qty);
    EXPECT_EQ(p.can_run, c.can_run) << c.qty;
    EXPECT_EQ(p.rows[0].sufficient, c.flour_ok) << c.qty;
    EXPECT_EQ(p.rows[1].sufficient, c.salt_ok) << c.qty;
    EXPECT_DOUBLE_EQ(p.total_cost, c.cost) << c.qty;
  }
  // A need equal to the stock is enough.
  EXPECT_TRUE(consumption_preview(r, 20 * 0 + 5).rows[1].sufficient);
  // Salt would need only 0.2 of its 1, so the missing mark alone has to block the run.
  r.items[1].missing = true;
  EXPECT_FALSE(consumption_preview(r, 1).can_run);
}

TEST(Requirements, OneItemPerShortMaterialOrTheReason) {
  RecipeEntry r;
  // Wax stands on two lines of 6 with 10 in stock. One piece needs 12, so a single entry with a
  // shortfall of 2 is expected. Wick needs 1 of 100 and is not listed.
  r.items = {{"A", "Wax", "", "", 0, 10, 6, false},
             {"B", "Wick", "", "", 0, 100, 1, false},
             {"A", "Wax", "", "", 0, 10, 6, false}};
  // The blanks around the number show that the quantity is trimmed before it is read.
  Requirements req = compute_requirements(&r, " 1 ");
  ASSERT_FALSE(req.refusal);
  ASSERT_EQ(req.items.size(), 1u);
  EXPECT_EQ(req.items[0].name, "Wax");
  EXPECT_EQ(req.items[0].needed, 12);
  EXPECT_EQ(req.items[0].shortfall, 2);
  EXPECT_EQ(compute_requirements(nullptr, "1").refusal, RequirementsRefusal::NoRecipe);
  EXPECT_EQ(compute_requirements(&r, "2,5").refusal, RequirementsRefusal::InvalidQuantity);
  // Half a piece needs 3 + 3 = 6 of 10, so nothing is short. That is reported as a reason of its
  // own, not as an empty list.
  EXPECT_EQ(compute_requirements(&r, "0.5").refusal, RequirementsRefusal::NoShortage);
  // A recipe without materials is answered in the same way as no recipe at all.
  RecipeEntry empty;
  EXPECT_EQ(compute_requirements(&empty, "1").refusal, RequirementsRefusal::NoRecipe);
}

TEST(ProductionHistory, TheNewest200) {
  pos::test::TempProgramDir dir;
  {
    auto c = conn();
    // One row more than the limit of 200, so the cut is visible. The minutes repeat after 60 rows,
    // which gives runs 59, 119 and 179 the same latest stamp, 10:59. Among them the last one
    // inserted has to come first.
    for (int i = 0; i < 201; ++i)
      c.execute(
          "INSERT INTO production_orders (finished_barcode, finished_name, produced_qty, "
          "unit_cost, total_cost, date) VALUES ('F', ?, 1, 1, 1, ?)",
          {QStringLiteral("run %1").arg(i),
           QStringLiteral("2024-01-01 10:%1:00").arg(i % 60, 2, 10, QChar('0'))});
    c.commit();
  }
  auto c = conn();
  const auto rows = load_production_history(c);
  ASSERT_EQ(rows.size(), 200u);
  EXPECT_EQ(rows.front().date, "2024-01-01 10:59:00");
  EXPECT_EQ(rows.front().finished_name, "run 179");  // the newest of equal stamps first
}

}  // namespace
}  // namespace pos::manufacturing
