// One record a pull cannot read (an id or a key that is a list or an object, a record that is
// no object) is skipped and counted, in every pull: the records around it are taken, and the
// rows it might name stay as they are.
#include <gtest/gtest.h>

#include "cloud/pulls/pulls.h"
#include "core/bidi_fence.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "pulls_fixture.h"

namespace pos {
namespace {

using test::PullTest;
using test::SalesPullTest;

struct GuardCase {
  const char* what;
  void (*pull)(const cloud::RequestContext&);
  const char* path;
  const char* name;  // the pull's name in the line on skipped records
  const char* body;
  int bad;
  const char* taken;  // counts the rows the good records leave
  int rows;
};

TEST_F(PullTest, ABadRecordAmongGoodOnesIsSkippedAndCountedInEveryPull) {
  const GuardCase cases[] = {
      {"activity", cloud::pulls::pull_activity_log_from_cloud, "/activity_log", "activity_log",
       R"({"activity": [
           {"service_key": "pc:activity_log:1", "action_type": "a", "timestamp": "t1"},
           {"service_key": {"id": 2}, "action_type": "b", "timestamp": "t2"},
           {"service_key": ["pc", 3], "action_type": "b", "timestamp": "t3"},
           {"action_type": "c", "timestamp": "t4"}]})",
       2, "SELECT COUNT(*) FROM activity_log WHERE action_type IN ('a', 'b', 'c')", 2},
      {"supplier ledger", cloud::pulls::pull_supplier_transactions_from_cloud,
       "/suppliers/history/all", "supplier_transactions",
       R"({"success": true, "transactions": [
           {"id": {"id": 1}, "type": "purchase", "supplier_name": "S", "amount": 1, "date": "d1"},
           {"id": "t2", "type": "purchase", "supplier_name": "S", "amount": 2, "date": "d2"}]})",
       1, "SELECT COUNT(*) FROM supplier_transactions WHERE remote_id = 't2'", 1},
      {"sales", cloud::pulls::pull_sales_and_payments_from_cloud, "/customers/history/all",
       "sales_transactions",
       R"({"success": true, "sales": [
           {"id": {"id": 1}, "customer_name": "a", "total_amount": 1, "date": "d1"},
           7,
           {"id": "r2", "customer_name": "a", "total_amount": 2, "paid_amount": 2,
            "remaining_debt": 0, "date": "d2"}]})",
       2, "SELECT COUNT(*) FROM sales_transactions WHERE remote_id = 'r2'", 1},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.what);
    answer(c.path, c.body);
    forget_lines();
    // Every cycle alike: the good records once, the bad one counted each time.
    for (int run = 0; run < 2; ++run) c.pull(ctx());
    EXPECT_EQ(value(c.taken).toInt(), c.rows);
    EXPECT_EQ(log_lines().filter(_("log_pull_records_skipped", {fenced(c.name), c.bad})).size(), 2);
  }
}

// A sale whose id cannot be read may be any sale here: no sale goes as deleted elsewhere in that
// pull. A sale whose id reads but whose record does not is listed: its sale here stays.
TEST_F(SalesPullTest, AnUnreadableSaleRemovesNoSaleHere) {
  const qint64 gone = sale("a", 10, 10, "d1", "r1");
  const qint64 listed = sale("a", 20, 20, "d3", "r3");
  answer("/customers/history/all", R"({"success": true, "sales": [
      {"id": ["r1"], "customer_name": "a", "total_amount": 10, "date": "d1"},
      {"id": "r3", "customer_name": {"name": "a"}, "total_amount": 20, "date": "d3"}]})");
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  const auto here = [](qint64 id) {
    return value("SELECT COUNT(*) FROM sales_transactions WHERE id = ?", {id}).toInt() == 1;
  };
  EXPECT_TRUE(here(gone));
  EXPECT_TRUE(here(listed));
  EXPECT_TRUE(
      log_lines().contains(_("log_pull_records_skipped", {fenced("sales_transactions"), 2})));

  answer("/customers/history/all", R"({"success": true, "sales": [
      {"id": "r3", "customer_name": {"name": "a"}, "total_amount": 20, "date": "d3"}]})");
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  EXPECT_FALSE(here(gone));
  EXPECT_TRUE(here(listed));
}

// An employee the list names by its id, though without a name, is still there: it stays active.
TEST_F(PullTest, AWageEmployeeListedWithoutANameStaysActive) {
  exec(
      "INSERT INTO wage_employees (name, balance, remote_id, is_synced, is_active) VALUES "
      "('Omar', 5, '7', 1, 1), ('Walid', 5, '8', 1, 1)");
  answer("/wage-employees", R"({"success": true, "employees": [
      {"id": "7", "name": "", "balance": 9}, {"id": "9", "name": "Nadia"}]})");
  cloud::pulls::pull_wage_employees_from_cloud(ctx());
  auto conn = connect_db();
  EXPECT_EQ(test::row_texts(conn, "SELECT name, balance, is_active FROM wage_employees"),
            (QStringList{"Nadia|0|1", "Omar|5|1", "Walid|5|0"}));
}

}  // namespace
}  // namespace pos
