// What the customers pull and the upload's answer refuse or make one is told in the sync log, in
// the interface language, once per cycle: a refusal in every cycle that meets it, two rows made
// one in the cycle that makes them one.
#include <gtest/gtest.h>

#include "core/bidi_fence.h"
#include "core/customer_names.h"
#include "support/language_guard.h"
#include "sync_fixture.h"

namespace pos::test {
namespace {

// Runs whole sync cycles against canned service answers and counts the log lines each one leaves.
// Each test seeds rows, sets the answers for the upload and the customer list, builds the expected
// lines, then calls cycle_lines() twice. The answers are the same for both cycles, so a line found
// only in the first depends on state that cycle left behind. The log is emptied before each cycle,
// so the two results never mix.
class CustomerSyncLines : public SyncFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  QStringList cycle_lines() {
    {
      // The inner block gives the mutex back before cycle() runs; held any longer, it would block
      // whatever else needs it to reach the lines.
      std::lock_guard guard(mutex);
      lines.clear();
    }
    cycle();
    // Comes before logged(), or lines still on their way to the log could be missing from the
    // count.
    m->wait_for_log();
    return logged();
  }
};

TEST_P(CustomerSyncLines, EachEventIsToldOncePerCycle) {
  // Set before the first _() call, so that the expected lines are in the language under test.
  const LanguageGuard language(GetParam());
  const QString cash = QString::fromUtf8(kCashCustomer);
  const QString online = QString::fromUtf8(kOnlineStoreCustomer);
  // Marked unsent, the cash customer has a reason to go up with the upload, whose answer below
  // then names its row.
  exec("UPDATE customers SET is_synced = 0 WHERE name = ?", {cash});
  exec("UPDATE customers SET remote_id = 'c0' WHERE name = ?", {online});
  // Samir and Zed meet through the upload's answer, Hadi and Hadi B through the list. Hadi B is
  // marked sent but has no id, which makes it a half to join; Zed is not yet sent.
  exec(
      "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
      "(11, 'Samir', 400, 'c1', 1), (12, 'Zed', 0, NULL, 0), (13, 'Karim', 0, 'c2', 1), "
      "(14, 'Omar', 0, NULL, 0), (15, 'Nadia', 0, 'c3', 1), (16, 'Lina', 0, 'c4', 1), "
      "(17, 'Walid', 0, 'c5', 1), (18, 'Hadi', 100, 'c6', 1), (19, 'Hadi B', 30, NULL, 1)");
  // A sale of a customer the service knows waits: the cycle reads the list before its upload
  // too.
  exec(
      "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, is_synced) "
      "VALUES ('Karim', 10, 10, 0)");
  const qint64 cash_id = value("SELECT id FROM customers WHERE name = ?", {cash}).toLongLong();
  // Row 12 is given c1, which Samir's row holds, so the two become one; the cash customer is given
  // Karim's c2 and Omar an id with odd characters, and both are refused.
  cloud.on("POST", "/stores/sync",
           {200, QString(R"({"success": true, "customers": [{"id": 12, "remote_id": "c1"},
                            {"id": %1, "remote_id": "c2"}, {"id": 14, "remote_id": "../x"}]})")
                     .arg(cash_id)
                     .toUtf8()});
  cloud.on("GET", "/stores/s1/customers", {200, R"({"success": true, "customers": [
      {"id": "c1", "name": "Zed", "debt": 400}, {"id": "c2", "name": "Karim", "debt": 0},
      {"id": "c3", "name": "Lina", "debt": 0}, {"id": "c4", "name": "Lina", "debt": 0},
      {"id": "c5", "name": "Walid", "debt": 0}, {"id": "c5", "name": "Walid B", "debt": 0},
      {"id": "c0", "name": "Shop R", "debt": 0}, {"id": "a b", "name": "Newbie", "debt": 0},
      {"id": "c6", "name": "Hadi B", "debt": 130}]})"});

  // These come from the list, which reads the same in the second cycle, so each is due again.
  const QString refused[] = {
      _("log_customer_rename_blocked", {fenced("Nadia"), fenced("Lina")}),
      _("log_customer_id_twice", {fenced("Walid"), fenced("Walid B")}),
      _("log_customer_built_in_refused", {_("dorvane_online_store"), fenced("Shop R")}),
      _("log_customer_odd_id", {fenced("Newbie")}),
  };
  const QString once[] = {
      _("log_customers_merged", {fenced("Zed"), fenced("Samir"), fenced("Zed")}),
      _("log_customer_built_in_refused", {_("cash_customer"), fenced("Karim")}),
      _("log_customer_odd_id", {fenced("Omar")}),
      _("log_customers_split_healed", {fenced("Hadi"), fenced("Hadi B")}),
  };
  const QStringList first = cycle_lines();
  const QStringList second = cycle_lines();
  for (const QString& line : refused) {
    SCOPED_TRACE(line.toStdString());
    EXPECT_FALSE(line.startsWith("log_"));
    // Exactly one, although the list is read twice in the cycle: a line repeated by the second
    // read fails here.
    EXPECT_EQ(first.count(line), 1) << qPrintable(first.join('\n'));
    EXPECT_EQ(second.count(line), 1) << qPrintable(second.join('\n'));
  }
  for (const QString& line : once) {
    SCOPED_TRACE(line.toStdString());
    EXPECT_FALSE(line.startsWith("log_"));
    EXPECT_EQ(first.count(line), 1) << qPrintable(first.join('\n'));
    EXPECT_EQ(second.count(line), 0) << qPrintable(second.join('\n'));
  }
  auto conn = connect_db();
  // Each pair ends on the row that had the service id: 11 is now Zed at 400, and 18 is Hadi B at
  // 100 + 30 = 130.
  EXPECT_EQ(row_texts(conn, "SELECT name, debt FROM customers WHERE id IN (11, 18)"),
            (QStringList{"Hadi B|130", "Zed|400"}));
}

// Nadia's sale waits for the upload, so the cycle reads the list before it too: the refused
// rename is told once in each cycle, the customer to rename once at all, in the interface
// language.
TEST_P(CustomerSyncLines, TheRefusalIsToldOnceACycleAndTheNameToChangeOnce) {
  const LanguageGuard language(GetParam());
  exec(
      "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
      "(11, 'Nadia', 0, 'n1', 1), (12, 'Cash Customer', 70, 'c2', 1)");
  exec(
      "INSERT INTO sales_transactions (customer_name, total_amount, remaining_debt, "
      "is_synced) VALUES ('Nadia', 360, 360, 0)");
  // Names no customers, so the lines counted here come from the list alone.
  cloud.on("POST", "/stores/sync", {200, R"({"success": true})"});
  cloud.on("GET", "/stores/s1/customers", {200, R"({"success": true, "customers": [
      {"id": "n1", "name": "Cash Customer", "debt": 360},
      {"id": "c2", "name": "Cash Customer", "debt": 70}]})"});
  const QString refused = _("log_customer_rename_shown_refused", {fenced("Nadia"), fenced("Cash Customer")});
  const QString rename = _("log_customer_to_rename", {fenced("Cash Customer")});
  // A line that still starts with "log_" would be a bare key, not text in the language under test.
  EXPECT_FALSE(refused.startsWith("log_"));
  EXPECT_FALSE(rename.startsWith("log_"));
  const QStringList first = cycle_lines();
  const QStringList second = cycle_lines();
  EXPECT_EQ(first.count(refused), 1) << qPrintable(first.join('\n'));
  EXPECT_EQ(second.count(refused), 1) << qPrintable(second.join('\n'));
  EXPECT_EQ(first.count(rename), 1) << qPrintable(first.join('\n'));
  EXPECT_EQ(second.count(rename), 0) << qPrintable(second.join('\n'));
  EXPECT_EQ(value("SELECT name FROM customers WHERE id = 11").toString(), "Nadia");
  // The sale refers to its customer by name, so a rename let through could show here as well as in
  // her row.
  EXPECT_EQ(value("SELECT customer_name FROM sales_transactions").toString(), "Nadia");
}

// Runs both tests once per language, six runs in all.
INSTANTIATE_TEST_SUITE_P(Languages, CustomerSyncLines, ::testing::Values("ar", "en", "fr"));

}  // namespace
}  // namespace pos::test
