// A record skipped after it began writing is undone whole by its savepoint. When no memory is
// left for that undo, the pull's chunk goes with it and the pull says why: nothing of the skipped
// record is committed, and the next pull takes the sound records.
#include <gtest/gtest.h>

#include "cloud/pulls/pulls.h"
#include "core/db.h"
#include "core/translator.h"
#include "pulls_fixture.h"
#include "support/sqlite_faults.h"

namespace pos {
namespace {

using test::PullTest;

// The second product's new category is made before its time stamp turns out to be no text.
TEST_F(PullTest, ARecordUndoneWithoutMemoryLeavesNothingAndThePullSaysWhy) {
  ASSERT_TRUE(test::sqlite_faults_available());
  answer("/products", R"([
      {"barcode": "p1", "name": "Tea", "category": "Drinks", "last_updated": "2030-01-01"},
      {"barcode": "p2", "name": "Odd", "category": "Ghosts", "last_updated": 5}])");
  const auto tea_taken = [] {
    return value(
               "SELECT COUNT(*) FROM products p JOIN categories c ON c.id = p.category_id "
               "WHERE p.barcode = 'p1' AND c.name = 'Drinks'")
               .toInt() == 1;
  };
  int failed = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(testing::Message() << "allocation " << n);
    exec("DELETE FROM products");
    exec("DELETE FROM categories");
    // A connection opened anew each time prepares its statements under the fault too.
    drop_cached_connections();
    forget_lines();
    test::arm_sqlite_fault(test::SqliteFault::allocation, n);
    cloud::pulls::pull_products_from_cloud(ctx());
    const bool reached = test::disarm_sqlite_fault();
    EXPECT_EQ(value("SELECT COUNT(*) FROM categories WHERE name = 'Ghosts'").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM products WHERE barcode = 'p2'").toInt(), 0);
    if (!tea_taken()) {
      EXPECT_EQ(log_lines().filter(_("log_pull_error", {QString()})).size(), 1);
      ++failed;
    }
    if (HasFailure() || !reached) break;
  }
  EXPECT_GT(failed, 0);
  cloud::pulls::pull_products_from_cloud(ctx());
  EXPECT_TRUE(tea_taken());
  EXPECT_EQ(value("SELECT group_concat(barcode) FROM products").toString(), "p1");
}

}  // namespace
}  // namespace pos
