/*
 * Runs the pulls against a test service and checks what they leave in the database, the log lines
 * and the console. A typical test puts rows in place, gives one path an answer, runs one pull and
 * reads the rows back; tests of the whole cycle call run_all_pulls. Much turns on is_synced: a row
 * at 0 waits to be sent, and a pull must not write the service's values over what was made here.
 * Some tests run a pull twice, or push first, because the pull has to recognise rows that an
 * earlier step left.
 */
#include "cloud/pulls/pulls.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "catalog/logic/product_rows.h"
#include "catalog/logic/stock_move.h"
#include "cloud/pushes.h"
#include "core/bidi_fence.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "pulls_fixture.h"
#include "support/db_rows.h"

namespace pos {
namespace {

using cloud::pulls::run_all_pulls;
using test::CloudReply;
using test::PullTest;
using test::SalesPullTest;

// Listed in cycle order, because the requests of run_all_pulls are compared with this list as a
// whole. The index also pairs a path with its text in kPrefixes, so the two lists must change
// together.
const QStringList kPaths = {"/products",
                            "/activity_log",
                            "/suppliers",
                            "/suppliers/history/all",
                            "/customers/history/all",
                            "/customers",
                            "/expenses",
                            "/production-orders",
                            "/wage-employees",
                            "/wage-employees/history/all"};
// The console text that opens the failure message of the pull at the same index in kPaths. The
// first is empty because the products pull tells its failure in the log, and the test of failing
// pulls takes a separate branch for index 0.
const QStringList kPrefixes = {"",
                               "Error pulling activity logs: ",
                               "Error pulling suppliers: ",
                               "Error pulling supplier transactions: ",
                               "Error pulling sales/payments: ",
                               "Error syncing customer debts: ",
                               "Error pulling expenses: ",
                               "Error pulling production orders: ",
                               "Error pulling wage employees: ",
                               "Error pulling wage transactions: "};

// --- The frame -------------------------------------------------------------------------------

TEST_F(PullTest, RunsTheTenPullsInTheCycleOrderWithTheStoreHeaders) {
  // This test sets no answers of its own, as it looks at the requests alone. The list gets one
  // entry for each request, so a path asked twice would break the comparison just as a missing or
  // misplaced one would.
  run_all_pulls(ctx());
  QStringList paths;
  for (const auto& r : cloud.requests()) {
    paths << r.path.mid(QString("/stores/s1").size());
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.header("X-Store-ID"), "s1");
    EXPECT_EQ(r.header("X-API-Key"), "key-1");
    EXPECT_EQ(r.header("X-Device-ID"), get_setting("device_id"));
  }
  // Without this check an empty header would equal an empty setting in the loop above, and a
  // device without an id would pass.
  EXPECT_FALSE(get_setting("device_id").isEmpty());
  EXPECT_EQ(paths, kPaths);
}

// Each pull waits its own time for its answer: the products' longest, the suppliers' short list
// least. The table read here is the one the pulls ask from: its paths are those they send.
TEST_F(PullTest, EachPullWaitsItsOwnTimeOut) {
  // Seconds by path. The specs hold their paths without the store's part, while the recorded
  // requests include it, so it is cut from the requests before the two are compared.
  const std::map<QString, double> seconds = {{"/products", 180},
                                             {"/activity_log", 120},
                                             {"/suppliers", 20},
                                             {"/suppliers/history/all", 120},
                                             {"/customers/history/all", 120},
                                             {"/customers", 60},
                                             {"/expenses", 120},
                                             {"/production-orders", 120},
                                             {"/wage-employees", 60},
                                             {"/wage-employees/history/all", 60}};
  QStringList paths;
  for (const cloud::pulls::PullSpec& spec : cloud::pulls::cycle_pull_specs()) {
    paths << spec.path;
    // An ASSERT, because at() below throws for a path the map lacks; this way the test stops with
    // the path in its message.
    ASSERT_TRUE(seconds.count(spec.path)) << spec.path.toStdString();
    EXPECT_EQ(spec.timeout, seconds.at(spec.path)) << spec.path.toStdString();
  }
  // The specs are compared with the requests really sent, in order. A spec that no pull asks from,
  // or a request that has no spec, shows up as a difference between the two lists.
  run_all_pulls(ctx());
  QStringList sent;
  for (const auto& r : cloud.requests()) sent << r.path.mid(QString("/stores/s1").size());
  EXPECT_EQ(paths, sent);
}

TEST_F(PullTest, NoStoreIdOrKeySendsNothing) {
  // The key is emptied before ctx() is called, so the context handed to the pulls is made from a
  // manager that has no key any more.
  m->set_api_key(QString(""));
  run_all_pulls(ctx());
  EXPECT_TRUE(cloud.requests().empty());
}

// The ways an answer goes wrong in the test below: an error status that stays the same however
// often it is asked for, JSON that breaks off before its end, and a valid answer that comes after
// the time-out.
enum class Fault { Persisting500, Malformed, Timeout };

// Three faults on ten paths make thirty rounds, and in each round one path fails while the whole
// cycle runs. A round checks that no supplier was written, that the pulls after the failing one
// still sent their requests, and that the failure was told exactly once.
TEST_F(PullTest, AFailingPullWritesNothingSaysWhyOnceAndTheNextStillRuns) {
  // The late answer takes 1.5 seconds, so a time-out of 0.3 is surely over before it comes, and
  // the ten rounds with a late answer stay short compared with the real time-outs of 20 to 180
  // seconds.
  cloud::pulls::set_pull_timeout_for_tests(0.3);
  for (Fault fault : {Fault::Persisting500, Fault::Malformed, Fault::Timeout}) {
    for (int i = 0; i < kPaths.size(); ++i) {
      SCOPED_TRACE(kPaths[i].toStdString() + " fault " + std::to_string(int(fault)));
      cloud.reset_replies();
      cloud.clear_requests();
      // The text breaks off inside the list but already names a supplier. On /suppliers, a reader
      // that kept whatever it had understood so far would leave a row, which the count below would
      // find. The late answer is whole and names a supplier for the same reason.
      CloudReply bad{200, "{\"success\": true, \"suppliers\": [{\"name\": \"x\""};
      if (fault == Fault::Persisting500) bad = {500, "{}"};
      if (fault == Fault::Timeout)
        bad = {200, R"({"success": true, "suppliers": [{"name": "late"}]})", "application/json",
               std::chrono::milliseconds(1500)};
      cloud.on("GET", "/stores/s1" + kPaths[i], bad);
      // Drops what earlier rounds printed, so that the count of the prefix below covers this
      // round's cycle alone.
      console();
      run_all_pulls(ctx());
      const QString printed = console();
      EXPECT_EQ(value("SELECT COUNT(*) FROM suppliers").toInt(), 0);
      // Every pull after the failing one asked too.
      for (int j = i + 1; j < kPaths.size(); ++j)
        EXPECT_GE(cloud.count("GET", "/stores/s1" + kPaths[j]), 1) << kPaths[j].toStdString();
      // The products pull reports through the log, and its lines may arrive after the pull has
      // returned, hence the wait before they are read. The message is built with an empty reason
      // and used as a filter, since the reason differs from fault to fault.
      if (i == 0) {
        m->wait_for_log();
        const QString error_head = _("log_pull_error", {QString()});
        EXPECT_EQ(logged().filter(error_head).size(), 1);
        // Log lines pile up across rounds. Left in place, this error would be found again when the
        // next fault reaches the products path, and the count there would be 2 instead of 1.
        forget_lines();
      } else {
        EXPECT_EQ(printed.count(kPrefixes[i]), 1) << printed.toStdString();
      }
    }
  }
  // The override is set through a free function and not on the fixture, so the end of the test
  // does not undo it. Left at 0.3 seconds it would also reach the pulls of later tests in the same
  // process.
  cloud::pulls::set_pull_timeout_for_tests(std::nullopt);
}

// The phone alone is as long as the cap, so the JSON around it takes the body over. The JSON is
// complete and names a supplier, which leaves the size as the one reason for writing nothing and
// printing an error.
TEST_F(PullTest, AnAnswerOverTheCapWritesNothing) {
  QByteArray body = R"({"suppliers": [{"name": "big", "phone": ")";
  body += QByteArray(int(cloud::pulls::kAnswerCap), 'x');
  body += R"("}]})";
  answer("/suppliers", body);
  console();
  cloud::pulls::pull_suppliers_from_server(ctx());
  EXPECT_EQ(value("SELECT COUNT(*) FROM suppliers").toInt(), 0);
  EXPECT_EQ(console().count("Error pulling suppliers: "), 1);
}

// Of the four orders the second alone can be stored: the first has no id, the third no
// finished_barcode, and the fourth has a list in its place. That gives 3 skipped and 1 pulled, and
// shows that a refused order stops neither the pull nor the orders after it.
TEST_F(PullTest, ARecordThatCannotBeStoredIsSkippedAndCounted) {
  answer("/production-orders", R"({"success": true, "production_orders": [
      {"finished_barcode": "F1", "produced_qty": 2},
      {"id": 5, "finished_barcode": "F1", "produced_qty": 2},
      {"id": 6, "produced_qty": 1},
      {"id": 7, "finished_barcode": ["not", "a", "text"]}]})");
  cloud::pulls::pull_production_orders_from_cloud(ctx());
  EXPECT_EQ(value("SELECT group_concat(remote_id) FROM production_orders").toString(), "5");
  EXPECT_TRUE(
      log_lines().contains(_("log_pull_records_skipped", {fenced("production_orders"), 3})));
  // logged() is enough here, because log_lines() in the check before has already waited for the
  // lines still on their way.
  EXPECT_TRUE(logged().contains(_("log_production_orders_pulled", {1})));
}

// A chunk that may hold a thousand records for an hour ends at the record after a sale starts
// waiting for the lock: the sale gets in, and the pull's records so far stay written.
TEST_F(PullTest, ASaleWaitingForTheLockEndsThePullsChunk) {
  // The writer works on this connection, so its open chunk holds the write lock that the till's
  // connection has to wait for. The test decides when the chunk can end by choosing when to add
  // the next record.
  auto conn = connect_db();
  // Both limits are far out of reach, 1000 records and one hour, while the test adds three
  // records. If the chunk ends early, the waiting till is the reason.
  cloud::pulls::PullWriter writer(conn, 1000, std::chrono::hours(1));
  auto add = [&](int i) {
    writer.record([&] {
      conn.execute("INSERT INTO expenses (title, amount) VALUES (?, 1)",
                   {QString("pulled %1").arg(i)});
    });
  };
  add(1);
  // Read after the first record has taken the lock and before the till starts, so a later value
  // further down can come only from the till meeting that lock.
  const auto before = db::last_lock_wait();
  std::atomic<bool> sold{false};
  std::thread till([&] {
    // The failure has to be caught inside the thread, because an exception that leaves a thread's
    // function ends the whole program. sold then stays false and the checks after the join report
    // it.
    try {
      auto own = connect_db();
      own.execute("INSERT INTO expenses (title, amount) VALUES ('sale', 1)");
      own.commit();
      sold = true;
    } catch (const db::DbError&) {
      // Locked out for the whole busy time-out: the chunk never ended.
    }
  });
  // Bounded, so a till that never waits fails the test instead of hanging it.
  EXPECT_TRUE(test::wait_until([&] { return db::last_lock_wait() > before || sold; }, 20000));
  // The till is waiting and cannot have committed: a chunk ends at a record, and no record has
  // been added since the first one.
  EXPECT_FALSE(sold);
  // This record still goes into the open chunk, which ends right after it and lets the till in. It
  // has to come before the join: the other way round, the test would wait for a till that waits
  // for the test.
  add(2);
  till.join();
  EXPECT_TRUE(sold);
  add(3);
  // The third record came after the sale and so lies in a new chunk, too short to end by itself;
  // without this commit it would be missing from the list below. The order by id, with the sale
  // between records 2 and 3, proves where the first chunk ended.
  writer.commit();
  EXPECT_EQ(value("SELECT group_concat(title, ',') FROM (SELECT title FROM expenses ORDER BY id)")
                .toString(),
            "pulled 1,pulled 2,sale,pulled 3");
}

// Orders recorded on the phone carry their consumed materials as a list; older answers as text.
TEST_F(PullTest, ProductionOrdersKeepTheirMaterialsAsJsonTextWhateverForm) {
  // Order 1 sends a text, which is kept as it is; 2, 3 and 4 send a list, an object and an empty
  // list, which are written out as JSON text. Order 5 leaves the member out and 6 sends null, and
  // both store NULL. Order 7 has a list as finished_name, where a plain value belongs, so six rows
  // are stored and one record is skipped.
  answer("/production-orders", R"({"success": true, "production_orders": [
      {"id": 1, "finished_barcode": "F1", "produced_qty": 2,
       "items_json": "[{\"barcode\": \"R1\"}]"},
      {"id": 2, "finished_barcode": "F1", "produced_qty": 2,
       "items_json": [{"barcode": "R1", "name": "دقيق", "qty_per_unit": 0.5,
                       "qty_consumed": 1.0, "cost_at_time": 0}]},
      {"id": 3, "finished_barcode": "F1", "produced_qty": 1, "items_json": {"note": "كيس"}},
      {"id": 4, "finished_barcode": "F1", "produced_qty": 1, "items_json": []},
      {"id": 5, "finished_barcode": "F1", "produced_qty": 1},
      {"id": 6, "finished_barcode": "F1", "produced_qty": 1, "items_json": null},
      {"id": 7, "finished_barcode": "F1", "finished_name": ["a"], "produced_qty": 1,
       "items_json": []}]})");
  cloud::pulls::pull_production_orders_from_cloud(ctx());
  auto conn = connect_db();
  // typeof tells a stored text from NULL. It matters for order 4, whose empty list has to be kept
  // as the text "[]" and not be treated like the missing value of order 5.
  const auto rows = conn.execute(
      "SELECT remote_id, items_json, typeof(items_json) FROM production_orders ORDER BY id");
  ASSERT_EQ(rows.size(), 6u);
  // The written form keeps a space after each colon and comma, the decimal in 1.0 apart from the
  // whole number 0, the order of the members, and the Arabic letters unescaped. Only the first
  // four orders hold a text; the last two are checked by their type.
  const QStringList want = {
      R"([{"barcode": "R1"}])",
      R"([{"barcode": "R1", "name": "دقيق", "qty_per_unit": 0.5, "qty_consumed": 1.0, )"
      R"("cost_at_time": 0}])",
      R"({"note": "كيس"})", "[]"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i].text(0), QString::number(i + 1));
    EXPECT_EQ(rows[i].text(1), want[i]);
    EXPECT_EQ(rows[i].text(2), "text");
  }
  EXPECT_EQ(rows[4].text(2), "null");
  EXPECT_EQ(rows[5].text(2), "null");
  // A list where a plain value belongs still keeps its order out.
  EXPECT_TRUE(
      log_lines().contains(_("log_pull_records_skipped", {fenced("production_orders"), 1})));
  EXPECT_TRUE(logged().contains(_("log_production_orders_pulled", {6})));
}

// The first body has no success member and the second says false. Both list an expense, so a pull
// that passed over the member would leave a row. The suppliers pull differs: it takes an answer
// without that member, as the supplier tests show.
TEST_F(PullTest, WithoutSuccessNothingIsWritten) {
  for (const QByteArray& body :
       {QByteArray(R"({"expenses": [{"title": "t", "amount": 1}]})"),
        QByteArray(R"({"success": false, "expenses": [{"title": "t"}]})")}) {
    answer("/expenses", body);
    cloud::pulls::pull_expenses_from_cloud(ctx());
  }
  EXPECT_EQ(value("SELECT COUNT(*) FROM expenses").toInt(), 0);
}

// --- Suppliers -------------------------------------------------------------------------------

TEST_F(PullTest, SuppliersAreAddedByTrimmedNameAndKnownOnesTakeTheServicesDebt) {
  // The row has is_synced 0, so it waits to be sent and neither the phone 9 nor the debt 0 may
  // reach it. Names are trimmed but compared with their case: "  New  " and "New" are one
  // supplier, while "Known" and "known" are two. A blank or missing name adds nothing, which
  // leaves three rows.
  exec("INSERT INTO suppliers (name, phone, debt, is_synced) VALUES ('Known', '1', 40, 0)");
  answer("/suppliers", R"({"suppliers": [
      {"name": "  New  ", "phone": null},
      {"name": "New", "phone": "2", "debt": 9},
      {"name": "Known", "phone": "9", "debt": 0},
      {"name": "known"},
      {"name": "   "},
      {"phone": "3"}]})");
  cloud::pulls::pull_suppliers_from_server(ctx());
  auto conn = connect_db();
  const auto rows = conn.execute("SELECT name, phone, debt, is_synced FROM suppliers ORDER BY id");
  ASSERT_EQ(rows.size(), 3u);
  // Edited here and not yet sent: its figure stays until it is.
  EXPECT_EQ(rows[0].values(), (QVariantList{"Known", "1", 40.0, 0}));
  // Known from the first record by the second, which brings its debt and its phone.
  EXPECT_EQ(rows[1].values(), (QVariantList{"New", "2", 9.0, 1}));
  EXPECT_EQ(rows[2].text(0), "known");
  const QStringList out = log_lines();
  // Two were added, "New" and "known". One debt was reconciled, that of "New", which its second
  // record brought to 9; the row that waits to be sent took no debt and is not counted.
  EXPECT_TRUE(out.contains(_("log_suppliers_pulled", {2})));
  EXPECT_TRUE(out.contains(_("log_supplier_debts_reconciled", {1})));
}

// One round of the test below. The supplier starts synced with a debt of 100, so a debt_after of
// 100 next to another server_debt means the service's figure was held back.
struct SupplierDebtCase {
  const char* waiting;  // what of the supplier waits to be sent, as SQL; empty for nothing
  double server_debt;
  double debt_after;
};

// A known supplier takes the service's debt, as a customer does, unless something of it waits
// to be sent from here: then the figure made here stays until it is.
TEST_F(PullTest, AKnownSupplierTakesTheServicesDebtUnlessSomethingOfItWaits) {
  // The listed 100.0005 has to leave 100, as the difference is far below a cent, and a listed 0 is
  // a real figure that clears the debt. The other rounds have something waiting: a purchase, a
  // payment whose is_synced is NULL and counts as unsent just like 0, a receipt, and an edit of
  // the supplier itself.
  const SupplierDebtCase cases[] = {
      {"", 422, 422},
      {"", 100.0005, 100},
      {"", 0, 0},
      {"INSERT INTO supplier_transactions (supplier_name, type, amount, date, is_synced) VALUES "
       "('Ali', 'purchase', 50, 'd', 0)",
       422, 100},
      {"INSERT INTO supplier_transactions (supplier_name, type, amount, date, is_synced) VALUES "
       "('Ali', 'سداد دين', 50, 'd', NULL)",
       422, 100},
      {"INSERT INTO purchase_receipts (supplier_name, total_amount, paid_amount, remaining_debt, "
       "date, is_synced) VALUES ('Ali', 50, 0, 50, 'd', 0)",
       422, 100},
      {"UPDATE suppliers SET is_synced = 0", 422, 100},
  };
  for (const SupplierDebtCase& c : cases) {
    SCOPED_TRACE(std::string(c.waiting) + " / " + std::to_string(c.server_debt));
    // The three tables are emptied each round, since a purchase or receipt still waiting from an
    // earlier case would hold back the debt in a later one too.
    exec("DELETE FROM suppliers");
    exec("DELETE FROM supplier_transactions");
    exec("DELETE FROM purchase_receipts");
    exec("INSERT INTO suppliers (name, debt, is_synced) VALUES ('Ali', 100, 1)");
    // Runs after the supplier's row is in place, because one of the statements updates that row.
    // The cases in which nothing waits have an empty text and run nothing.
    if (*c.waiting) exec(c.waiting);
    // Seventeen significant digits are enough to carry any double through text unchanged, so the
    // pull gets the case's figure and not a value rounded to six digits, which would turn 100.0005
    // into 100.
    answer("/suppliers", QString(R"({"suppliers": [{"name": "Ali", "debt": %1}]})")
                             .arg(QString::number(c.server_debt, 'g', 17))
                             .toUtf8());
    cloud::pulls::pull_suppliers_from_server(ctx());
    EXPECT_DOUBLE_EQ(value("SELECT debt FROM suppliers WHERE name = 'Ali'").toDouble(),
                     c.debt_after);
    EXPECT_EQ(value("SELECT COUNT(*) FROM suppliers").toInt(), 1);
  }
}

// One round of the test below. The row reads 0661|pays cash|100 before the pull, so a part of
// after that still shows one of these values was left out of the answer or held back.
struct SupplierDetailsCase {
  const char* waiting;  // what of the supplier waits to be sent, as SQL; empty for nothing
  const char* item;     // the supplier's members in the answer besides its name
  const char* after;    // phone|notes|debt here after the pull
};

// A known supplier with no edit of its own waiting takes the details the service lists as well
// as its debt; a detail the service leaves out or sends as null stays. One edited here keeps
// everything until its upload; a purchase or payment waiting holds back the debt alone.
TEST_F(PullTest, AKnownSupplierTakesTheServicesDetailsUnlessAnEditOfItWaits) {
  // An empty text is a value, unlike null: the third case keeps the phone 0661 but clears the
  // notes. The last two cases get the same answer and differ in what waits, an edit of the
  // supplier in one and a purchase in the other, so they show the whole row held and then the debt
  // alone.
  const SupplierDetailsCase cases[] = {
      {"", R"("phone": "0770", "notes": "Tuesdays", "debt": 60)", "0770|Tuesdays|60"},
      {"", R"("debt": 60)", "0661|pays cash|60"},
      {"", R"("phone": null, "notes": "", "debt": 60)", "0661||60"},
      {"UPDATE suppliers SET is_synced = 0", R"("phone": "0770", "notes": "Tuesdays", "debt": 60)",
       "0661|pays cash|100"},
      {"INSERT INTO supplier_transactions (supplier_name, type, amount, date, is_synced) VALUES "
       "('Ali', 'purchase', 50, 'd', 0)",
       R"("phone": "0770", "notes": "Tuesdays", "debt": 60)", "0770|Tuesdays|100"},
  };
  for (const SupplierDetailsCase& c : cases) {
    SCOPED_TRACE(std::string(c.waiting) + " / " + c.item);
    exec("DELETE FROM suppliers");
    exec("DELETE FROM supplier_transactions");
    exec(
        "INSERT INTO suppliers (name, phone, notes, debt, is_synced) VALUES "
        "('Ali', '0661', 'pays cash', 100, 1)");
    if (*c.waiting) exec(c.waiting);
    answer("/suppliers", QString(R"({"suppliers": [{"name": "Ali", %1}]})").arg(c.item).toUtf8());
    cloud::pulls::pull_suppliers_from_server(ctx());
    auto conn = connect_db();
    EXPECT_EQ(test::row_texts(conn, "SELECT phone, notes, debt FROM suppliers"),
              QStringList{c.after});
  }
}

// The opening debt a supplier was added with has no purchase or payment at the service: a known
// supplier and a new one each count it on top of the debt the service lists.
TEST_F(PullTest, ASuppliersOpeningDebtIsAddedToTheServicesDebt) {
  // The debt is worked out afresh and not added to the old one: 30 + 500 = 530 for the supplier
  // already here, where adding to his 500 would give 1030. For the new ones -10 + 200 = 190, so a
  // figure below zero counts too, and a missing debt counts as 0, giving 0 + 70 = 70.
  exec("INSERT INTO suppliers (name, debt, opening_debt, is_synced) VALUES ('Ali', 500, 500, 1)");
  answer("/suppliers", R"({"suppliers": [{"name": "Ali", "debt": 30, "opening_debt": 500},
      {"name": "Omar", "debt": -10, "opening_debt": 200}, {"name": "Karim", "opening_debt": 70}]})");
  cloud::pulls::pull_suppliers_from_server(ctx());
  auto conn = connect_db();
  EXPECT_EQ(test::row_texts(conn, "SELECT name, debt, opening_debt FROM suppliers"),
            (QStringList{"Ali|530|500", "Karim|70|70", "Omar|190|200"}));
}

TEST_F(PullTest, ANewSupplierComesWithItsNotes) {
  // The second supplier has neither phone nor notes. The missing phone is stored as an empty text
  // and the missing notes as NULL, and the row texts below keep the two apart.
  answer("/suppliers", R"({"suppliers": [{"name": "Ali", "phone": "0661", "notes": "Tuesdays"},
      {"name": "Omar"}]})");
  cloud::pulls::pull_suppliers_from_server(ctx());
  auto conn = connect_db();
  EXPECT_EQ(
      test::row_texts(conn, "SELECT name, phone, notes, is_synced FROM suppliers ORDER BY id"),
      (QStringList{"Ali|0661|Tuesdays|1", "Omar||NULL|1"}));
}

// --- Sales and payments ----------------------------------------------------------------------

TEST_F(SalesPullTest, SalesAreLinkedInsertedOrLeftByTheirIds) {
  // Of the four sales here, the second is already linked, to srv-9, and the others have no remote
  // id. An id made of "st_" and a number names a sale here by its row number, so the rows must
  // exist before the answer can be written.
  const qint64 seven = sale("a", 10, 10, "2026-01-01 10:00:00");
  const qint64 other = sale("b", 20, 20, "2026-01-02 10:00:00", "srv-9");
  const qint64 phone_twin = sale("c", 150, 150, "2026-01-03 10:00:00");
  const qint64 abc_twin = sale("d", 5, 5, "2026-01-04 10:00:00");
  // The first record links its sale by row number; the second finds its sale linked to srv-9 and
  // leaves it so. st_99999 names no row and is inserted. ph-1 agrees with the third sale in
  // customer, total and date and links it. st_abc has no number after the prefix and is inserted,
  // although the fourth sale has the same values. ph-2 comes twice and is inserted once.
  const QByteArray body = QString(R"({"success": true, "sales": [
      {"id": "st_%1", "customer_name": "a", "total_amount": 10, "date": "2026-01-01 10:00:00"},
      {"id": "st_%2", "customer_name": "b", "total_amount": 20},
      {"id": "st_99999", "customer_name": "gone", "total_amount": 1, "date": "x"},
      {"id": "ph-1", "customer_name": "c", "total_amount": 150.0, "date": "2026-01-03 10:00:00"},
      {"id": "st_abc", "customer_name": "d", "total_amount": 5, "date": "2026-01-04 10:00:00"},
      {"id": "ph-2", "customer_name": "e", "total_amount": 3, "date": "t",
       "items_detail": [{"name": "Tea", "qty": 2, "unit_price": 150}]},
      {"id": "ph-2", "customer_name": "e", "total_amount": 3, "date": "t"},
      {"id": "srv-9"}]})")
                              .arg(seven)
                              .arg(other)
                              .toUtf8();
  answer("/customers/history/all", body);
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  auto remote_of = [](qint64 id) {
    return value("SELECT remote_id FROM sales_transactions WHERE id = ?", {id});
  };
  EXPECT_EQ(remote_of(seven).toString(), QString("st_%1").arg(seven));
  EXPECT_EQ(remote_of(other).toString(), "srv-9");
  EXPECT_EQ(remote_of(phone_twin).toString(), "ph-1");
  EXPECT_TRUE(remote_of(abc_twin).isNull());
  auto conn = connect_db();
  // New rows get higher ids than the last sale made above, so this query picks out the ones the
  // pull inserted, in the order of the answer.
  const auto added = conn.execute(
      "SELECT remote_id, items_detail, device_type, shift_id, is_synced FROM sales_transactions "
      "WHERE id > ? ORDER BY id",
      {abc_twin});
  ASSERT_EQ(added.size(), 3u);
  EXPECT_EQ(added[0].text(0), "st_99999");
  EXPECT_EQ(added[1].text(0), "st_abc");
  EXPECT_EQ(added[2].text(0), "ph-2");
  // The answer gives no total for the line, so it is quantity times price, 2 x 150 = 300.0. The
  // last field is the barcode, empty here because the line names none.
  EXPECT_EQ(added[2].text(1), "Tea#2#150#300.0#");
  // A sale that came in by a pull is given no device type and no shift here, and it is stored as
  // synced, so that it does not wait to be sent back to the service.
  for (const auto& r : added) {
    EXPECT_TRUE(r.is_null(2));
    EXPECT_TRUE(r.is_null(3));
    EXPECT_EQ(r.integer(4), 1);
  }
  // The 3 counts the inserted sales, st_99999, st_abc and ph-2, and leaves out the two that were
  // linked to rows already here. The 0 stands for the payments, as the answer has no such list.
  EXPECT_TRUE(log_lines().contains(_("log_sales_payments_pulled", {3, 0})));
}

// A linked sale with no edit waiting here takes the figures and lines the service holds, as
// another computer or the phone corrected them; its record of the debt after it moves with its
// remaining debt, and no stock moves. One with an edit waiting here keeps it for its upload, and
// one that holds the service's values already is not written (its lines keep their own form).
TEST_F(SalesPullTest, ALinkedSaleTakesTheServicesFiguresUnlessAnEditWaitsHere) {
  // The corrected sale goes from 2 pieces to 1. Were the piece given back here, the stock would
  // end at 51, so the last check of the test expects 50 again.
  exec("INSERT INTO products (barcode, name, stock) VALUES ('T1', 'Tea', 50)");
  // Three linked sales: r1 is synced and differs from the answer, r2 has an edit waiting, and r3
  // is synced and equal to the answer in its figures but not in the way its lines are written.
  const qint64 corrected = sale("Karim", 400, 0, "d1", "r1", 1, "Tea#2.0#200.0#400.0#T1");
  const qint64 edited = sale("Karim", 300, 0, "d2", "r2", 0, "Tea#3.0#100.0#300.0#T1");
  const qint64 same = sale("Karim", 100, 0, "d3", "r3", 1, "Tea#1.0#100.0#100.0#T1");
  // All three get the same recorded debt of 900, so that the one the pull moves stands out, and
  // their whole total as remaining debt, since sale() does not fill that column.
  exec(
      "UPDATE sales_transactions SET remaining_debt = total_amount, customer_debt_after = 900, "
      "payment_method = 'credit'");
  answer("/customers/history/all", R"({"success": true, "sales": [
      {"id": "r1", "customer_name": "Karim", "total_amount": 200, "paid_amount": 50,
       "remaining_debt": 150, "payment_method": "cash", "due_date": "2027-01-01", "date": "d1",
       "items_detail": [{"name": "Tea", "quantity": 1, "price": 200, "total": 200,
                         "barcode": "T1"}]},
      {"id": "r2", "customer_name": "Karim", "total_amount": 100, "paid_amount": 0,
       "remaining_debt": 100, "date": "d2", "items_detail": [{"name": "Tea", "quantity": 1,
                                                              "price": 100, "barcode": "T1"}]},
      {"id": "r3", "customer_name": "Karim", "total_amount": 100.0, "paid_amount": 0,
       "remaining_debt": 100, "payment_method": "credit", "date": "d3",
       "items_detail": [{"name": "Tea", "quantity": 1, "price": 100, "total": 100,
                         "barcode": "T1"}]}]})");
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  const auto row = [](qint64 id) {
    return value(
               "SELECT total_amount || '|' || paid_amount || '|' || remaining_debt || '|' || "
               "payment_method || '|' || IFNULL(due_date, '-') || '|' || items_detail || '|' || "
               "customer_debt_after || '|' || is_synced FROM sales_transactions WHERE id = ?",
               {id})
        .toString();
  };
  // The remaining debt falls from 400 to 150, that is by 250, and the debt recorded after the sale
  // falls by as much: 900 - 250 = 650. The lines are built anew from the answer, hence 1 and 200
  // where 2.0 and 200.0 stood.
  EXPECT_EQ(row(corrected), "200.0|50.0|150.0|cash|2027-01-01|Tea#1#200#200#T1|650.0|1");
  EXPECT_EQ(row(edited), "300.0|0.0|300.0|credit|-|Tea#3.0#100.0#300.0#T1|900.0|0");
  // The "1.0" in the lines is the proof that the row was not written: built from the answer, they
  // would read Tea#1#100#100#T1.
  EXPECT_EQ(row(same), "100.0|0.0|100.0|credit|-|Tea#1.0#100.0#100.0#T1|900.0|1");
  EXPECT_EQ(value("SELECT stock FROM products WHERE barcode = 'T1'").toInt(), 50);
}

// An own sale that a rename taken from the service marked (2) goes up again only where the
// service holds it under another name; one it holds under the new name is synced, and one it no
// longer holds is removed with its effects, never sent.
TEST_F(SalesPullTest, AnOwnSaleARenameSendsAgainGoesOnlyWhereTheServiceHoldsIt) {
  exec("INSERT INTO customers (name, debt) VALUES ('Karim R', 500)");
  // The remote ids st_1 to st_3 are fixed texts, while the answer below takes the row numbers that
  // sale() returned. The two agree as long as these are the first sales in the table, so no other
  // sale may be inserted before them.
  const qint64 behind = sale("Karim R", 100, 0, "d1", "st_1", 2);
  const qint64 moved = sale("Karim R", 150, 0, "d2", "st_2", 2);
  const qint64 deleted = sale("Karim R", 250, 0, "d3", "st_3", 2);
  // Never linked here, and not listed: the service holds no such sale to move.
  const qint64 unlinked = sale("Karim R", 40, 0, "d4", {}, 2);
  answer("/customers/history/all", QString(R"({"success": true, "sales": [
      {"id": "st_%1", "customer_name": "Karim", "total_amount": 100, "date": "d1"},
      {"id": "st_%2", "customer_name": "Karim R", "total_amount": 150, "date": "d2"}]})")
                                       .arg(behind)
                                       .arg(moved)
                                       .toUtf8());
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  auto conn = connect_db();
  // The sale still listed under the earlier name goes to 0 and waits to be sent; the one listed
  // under the new name goes to 1. The unlinked one also goes to 1 and stays: it has no remote id,
  // so its absence from the list does not count as a deletion.
  EXPECT_EQ(test::row_texts(conn,
                            "SELECT id, customer_name, is_synced FROM sales_transactions "
                            "ORDER BY id"),
            (QStringList{QString("%1|Karim R|0").arg(behind), QString("%1|Karim R|1").arg(moved),
                         QString("%1|Karim R|1").arg(unlinked)}));
  EXPECT_EQ(value("SELECT COUNT(*) FROM sales_transactions WHERE id = ?", {deleted}).toInt(), 0);
  // The removed sale was unpaid in full, so its 250 leave the debt: 500 - 250 = 250. The sales
  // that stay do not change the figure.
  EXPECT_EQ(value("SELECT debt FROM customers WHERE name = 'Karim R'").toDouble(), 250.0);
}

// A linked sale that the service lists under a name no customer here holds waits for the
// customers pull while all its customer's records went there (a rename not yet taken here). When
// the service still lists a sale or a payment under its name here, it left that customer there,
// as a customer deleted elsewhere keeps her earlier sales under her last name: it follows.
TEST_F(SalesPullTest, ASaleFollowsOntoANameNoCustomerHoldsOnlyWhenItLeftItsCustomer) {
  // Four customers for the two sides of the rule. Two of them still have a record under their name
  // in the answer, one by a sale and one by a payment; for the other two the answer has nothing
  // under the name used here.
  exec(
      "INSERT INTO customers (name, is_synced) VALUES ('Karim', 1), ('Nadia', 1), ('Walid', 1), "
      "('Yacine', 1)");
  const qint64 renamed = sale("Karim", 100, 0, "d1", "r1");
  const qint64 left = sale("Nadia", 300, 0, "d2", "r2");
  const qint64 stays = sale("Nadia", 200, 0, "d3", "r3");
  const qint64 own = sale("Nadia", 50, 0, "d4");
  const qint64 left_by_payment = sale("Walid", 80, 0, "d5", "r5");
  const qint64 alone = sale("Yacine", 70, 0, "d6", "r6");
  // r3 is still listed under the old name, so r2 and the st_ sale have left that customer and
  // follow. r5 follows because a payment still stands under its old name. For r1 the list has just
  // the new name, on the sale and on a payment, and for r6 too, which looks like a rename still to
  // be taken, so both wait.
  answer("/customers/history/all", QString(R"({"success": true, "sales": [
      {"id": "r1", "customer_name": "Karim R", "total_amount": 100, "date": "d1"},
      {"id": "r2", "customer_name": "Nadia R", "total_amount": 300, "date": "d2"},
      {"id": "r3", "customer_name": "Nadia", "total_amount": 200, "date": "d3"},
      {"id": "st_%1", "customer_name": "Nadia R", "total_amount": 50, "date": "d4"},
      {"id": "r5", "customer_name": "Walid R", "total_amount": 80, "date": "d5"},
      {"id": "r6", "customer_name": "Yacine R", "total_amount": 70, "date": "d6"}],
      "payments": [{"customer_name": "Walid", "amount": 10, "date": "d7"},
                   {"customer_name": "Karim R", "amount": 5, "date": "d8"}]})")
                                       .arg(own)
                                       .toUtf8());
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  const auto name = [](qint64 id) {
    return value("SELECT customer_name FROM sales_transactions WHERE id = ?", {id}).toString();
  };
  EXPECT_EQ(name(renamed), "Karim");
  EXPECT_EQ(name(left), "Nadia R");
  EXPECT_EQ(name(stays), "Nadia");
  // This sale had no remote id before the pull. It is found by the row number in its st_ id and
  // follows onto the new name in the same run.
  EXPECT_EQ(name(own), "Nadia R");
  EXPECT_EQ(name(left_by_payment), "Walid R");
  EXPECT_EQ(name(alone), "Yacine");
}

TEST_F(SalesPullTest, ASaleWhoseDeletionWaitsIsNotBroughtBack) {
  // One id of each form, a row number of this computer and an id made elsewhere. Neither sale
  // exists here, so without these entries in deleted_records the pull would insert both as new.
  exec("INSERT INTO deleted_records (table_name, remote_id) VALUES ('sales_transactions', 'st_4')");
  exec("INSERT INTO deleted_records (table_name, remote_id) VALUES ('sales_transactions', 'ph-8')");
  answer("/customers/history/all", R"({"success": true, "sales": [
      {"id": "st_4", "customer_name": "a", "total_amount": 1, "date": "d"},
      {"id": "ph-8", "customer_name": "a", "total_amount": 2, "date": "d"}]})");
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  EXPECT_EQ(value("SELECT COUNT(*) FROM sales_transactions").toInt(), 0);
}

TEST_F(SalesPullTest, SynchedSalesGoneFromTheServiceAreRemovedWithTheirEffects) {
  exec("INSERT INTO products (barcode, name, stock) VALUES ('111', 'A', 5), ('222', 'B', 5)");
  // Sold by the carton of 12 pieces: 24 pieces are 2 cartons. The text "then" as time stamp and
  // the synced mark are there to show later that the pull left both alone.
  exec(
      "INSERT INTO products (barcode, name, stock, can_sell_carton, unit, carton_stock, "
      "last_updated, is_synced) VALUES ('333', 'C', 24, 1, 'علبة|12', 2, 'then', 1)");
  exec("INSERT INTO customers (name, debt) VALUES ('debtor', 120), ('payer', 10)");
  // Three lines are sold here: 2 pieces of 111, one piece of B without a barcode, and 12 pieces of
  // 333. The line of B has four fields instead of five, so nothing ties it to product 222,
  // although the name is the same.
  const qint64 gone =
      sale("debtor", 300, 100, "d1", "r1", 1, "A#2#10#20#111|B#1#5#5|C#12#1#12#333");
  const qint64 overpaid = sale("payer", 100, 150, "d2", "r2");
  // This sale and the next are missing from the answer as well but must stay: the first has an
  // edit waiting, and the second has no remote id, so its absence says nothing about it.
  const qint64 unsent = sale("debtor", 50, 0, "d3", "r3", 0);
  const qint64 unlinked = sale("debtor", 60, 0, "d4");
  const qint64 listed = sale("debtor", 70, 0, "d5", "r5");
  // One listed sale is enough for the list to count, and sales missing from it may then be
  // removed. An empty list removes nothing, which the next test checks.
  answer("/customers/history/all", R"({"success": true, "sales": [{"id": "r5"}]})");
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  auto exists = [](qint64 id) {
    return value("SELECT COUNT(*) FROM sales_transactions WHERE id = ?", {id}).toInt() == 1;
  };
  EXPECT_FALSE(exists(gone));
  EXPECT_FALSE(exists(overpaid));
  EXPECT_TRUE(exists(unsent));
  EXPECT_TRUE(exists(unlinked));
  EXPECT_TRUE(exists(listed));
  // The 2 pieces come back, 5 + 2 = 7. Product 222 keeps its 5 in the check after this, because
  // the line of the same name had no barcode to find it by.
  EXPECT_EQ(value("SELECT stock FROM products WHERE barcode = '111'").toInt(), 7);
  EXPECT_EQ(value("SELECT stock FROM products WHERE barcode = '222'").toInt(), 5);
  // The cartons follow the pieces; the row stays as synced and as stamped as it was.
  EXPECT_EQ(connect_db()
                .fetch_one("SELECT stock, carton_stock, last_updated, is_synced FROM products "
                           "WHERE barcode = '333'")
                ->values(),
            (QVariantList{36, 3.0, "then", 1}));
  // The removed sale left 300 - 100 = 200 unpaid, which is more than the 120 this customer owes.
  // The debt stops at 0 and does not go to -80.
  EXPECT_EQ(value("SELECT debt FROM customers WHERE name = 'debtor'").toDouble(), 0.0);
  // This sale was paid with 150 for a total of 100. Taking it away also takes away the 50 paid
  // over, so the debt rises: 10 + 50 = 60.
  EXPECT_EQ(value("SELECT debt FROM customers WHERE name = 'payer'").toDouble(), 60.0);
  EXPECT_TRUE(log_lines().contains(_("log_sales_removed_synced", {2})));
}

TEST_F(SalesPullTest, AnEmptySalesListRemovesNothingAndPaymentsStillApply) {
  exec("INSERT INTO customers (name) VALUES ('c1')");
  // Synced and linked, so a list with other sales in it would have this one removed. It is the row
  // that shows whether an empty list is taken as "all deleted".
  sale("c1", 10, 0, "d", "r1");
  // The first two payments agree in customer, amount and date, 5 and 5.0 being one number, and
  // both are to be stored. The third names a customer not known here and waits; the fourth names
  // none and is skipped.
  answer("/customers/history/all", R"({"success": true, "sales": [], "payments": [
      {"customer_name": "c1", "amount": 5, "date": "p1", "note": "n"},
      {"customer_name": "c1", "amount": 5.0, "date": "p1"},
      {"customer_name": "nobody", "amount": 5, "date": "p1"},
      {"customer_name": "", "amount": 5, "date": "p1"}]})");
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  EXPECT_EQ(value("SELECT COUNT(*) FROM sales_transactions").toInt(), 1);
  // Two equal payments are two payments.
  EXPECT_EQ(value("SELECT COUNT(*) FROM customer_payments").toInt(), 2);
  EXPECT_EQ(value("SELECT MIN(is_synced) FROM customer_payments").toInt(), 1);
  const QStringList out = log_lines();
  EXPECT_TRUE(out.contains(_("log_sales_payments_pulled", {0, 2})));
  // The one whose customer is not here yet is told of, and the one without a customer.
  EXPECT_TRUE(out.contains(_("log_payments_wait_for_customer", {1})));
  // Sales and payments come in one answer and one pull, so a skipped payment is counted under the
  // name sales_transactions.
  EXPECT_TRUE(out.contains(_("log_pull_records_skipped", {fenced("sales_transactions"), 1})));
}

// A listed payment's amount is taken as a number: one the list leaves out is 0, and one that is
// no number is refused, never stored as a text among the amounts.
TEST_F(SalesPullTest, APaymentsAmountIsTakenAsANumber) {
  struct Case {
    const char* member;  // the payment's "amount" member, if any
    const char* stored;  // its row here; nullptr: refused
    const char* figure;  // a figure refused, told by its customer; none: counted as skipped
  };
  // A missing amount becomes 0 while a null one stays NULL, so the two are not the same. "5" sent
  // as text is stored as a number. "lots" is refused with a line that gives the customer and the
  // figure, whereas a list in its place just adds one to the count of skipped records.
  const Case cases[] = {
      {R"("amount": 5, )", "5|real", nullptr},
      {R"("amount": "5", )", "5|real", nullptr},
      {"", "0|real", nullptr},
      {R"("amount": null, )", "NULL|null", nullptr},
      {R"("amount": "lots", )", nullptr, "lots"},
      {R"("amount": [5], )", nullptr, nullptr},
  };
  exec("INSERT INTO customers (name) VALUES ('c1')");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    exec("DELETE FROM customer_payments");
    answer("/customers/history/all", QString(R"({"success": true, "sales": [], "payments": [
               {"customer_name": "c1", %1"date": "p1"}]})")
                                         .arg(c.member)
                                         .toUtf8());
    forget_lines();
    cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
    auto conn = connect_db();
    // typeof gives the form the value was stored in. An amount kept as text would print the same 5
    // but come back as "5|text", which the first column alone would not show.
    const QStringList stored =
        test::row_texts(conn, "SELECT amount, typeof(amount) FROM customer_payments");
    if (c.stored) {
      EXPECT_EQ(stored, QStringList{c.stored});
    } else {
      EXPECT_EQ(stored, QStringList());
      EXPECT_TRUE(log_lines().contains(
          c.figure ? _("log_refused_customer_payment", {fenced("c1"), fenced(c.figure)})
                   : _("log_pull_records_skipped", {fenced("sales_transactions"), 1})))
          << qPrintable(log_lines().join('\n'));
    }
  }
}

// Yara's row went up and was marked sent, the service's id for it never stored: the service holds
// her as Yara B, who is linked here. Her only record the list names is her payment of 10, sent
// from here, which it files under Yara B: the sales pull makes the two one row by it, in whatever
// form the list writes the amount that the payments themselves take, and the payment stays one.
TEST_F(SalesPullTest, AHalfWhoseOnlyListedRecordIsAPaymentHealsByIt) {
  // The same amount as a whole number, as a decimal and as a text. The payment was stored here as
  // 10, so finding it again must not depend on the way the number is written.
  for (const char* amount : {"10", "10.0", R"("10")"}) {
    SCOPED_TRACE(amount);
    // The heal of one round merges the two rows, so both are made anew with the fixed ids 11 and
    // 12. The condition leaves alone whatever customers the database had with lower ids.
    exec("DELETE FROM customers WHERE id > 10");
    exec("DELETE FROM customer_payments");
    exec(
        "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
        "(11, 'Yara B', 75, 'c1', 1), (12, 'Yara', 50, NULL, 1)");
    exec(
        "INSERT INTO customer_payments (customer_id, amount, note, date, is_synced) VALUES "
        "(12, 10, '', 'd1', 0)");
    // The payment has to be sent before the pull, so that the entry in the answer is one the
    // service took from here. The ASSERT stops the test if the push did not mark it, since the
    // rest would then prove nothing.
    ASSERT_EQ(cloud::run_push(cloud::PushKind::CustomerPayments, ctx()).marked, 1);
    answer("/customers/history/all", QString(R"({"success": true, "sales": [], "payments": [
               {"customer_name": "Yara B", "amount": %1, "note": "", "date": "d1"}]})")
                                         .arg(amount)
                                         .toUtf8());
    forget_lines();
    cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
    EXPECT_EQ(
        value("SELECT group_concat(id || ':' || name) FROM customers WHERE id > 10").toString(),
        "11:Yara B");
    // The payment has moved from customer 12 to 11. Had the listed payment also been stored as a
    // new one, the text would be "11,11".
    EXPECT_EQ(value("SELECT group_concat(customer_id) FROM customer_payments").toString(), "11");
    EXPECT_EQ(
        log_lines().count(_("log_customers_split_healed", {fenced("Yara"), fenced("Yara B")})), 1);
  }
}

// The JSON of a sale's items and the text expected for it; without a value in text, the items give
// nothing to store.
struct LinesCase {
  const char* items;
  std::optional<QString> text;
};

// A stored line is name#quantity#price#total#barcode, and lines are joined by " | ". The cases
// cover how each field is filled when its member is missing, null, or of another type.
TEST(ItemsText, LinesBecomeTheStoredLineText) {
  // A given total is kept as sent; a missing one is quantity times price, as in 2 x 150 = 300.0. B
  // has neither quantity nor price and gets 1 and 0. Y has both quantity and qty, and the null
  // quantity is used: an empty field, counted as 0. The bare 7 between two lines is passed over.
  // The # and | in a name get a backslash, or they would read as the ends of fields and lines.
  const std::vector<LinesCase> cases{
      {R"([{"name": "Tea", "qty": 2, "unit_price": 150}])", "Tea#2#150#300.0#"},
      {R"([{"name": "Milk", "quantity": 1.5, "price": 100, "total": 150, "barcode": "111"}])",
       "Milk#1.5#100#150#111"},
      {R"([{"name": "A", "qty": 1, "unit_price": 2}, 7, {"name": "B", "total": 4}])",
       "A#1#2#2.0# | B#1#0#4#"},
      {R"([{"name": "X", "qty": "x", "unit_price": 3, "total": null}])", "X#x#3#0#"},
      {R"([{"name": "Y", "quantity": null, "qty": 5, "price": 2}])", "Y##2#0.0#"},
      {R"([{"name": "a#b|c", "qty": "2", "unit_price": "1.5"}])", "a\\#b\\|c#2#1.5#3.0#"},
      {R"([{"name": "N", "qty": 1, "price": 1, "barcode": null}])", "N#1#1#1.0#"},
      {R"([])", std::nullopt},
      {R"([1, "a"])", std::nullopt},
      {R"("text")", std::nullopt},
      {R"({"name": "obj"})", std::nullopt},
      {R"(null)", std::nullopt},
  };
  for (const auto& c : cases) {
    // The function takes a pointer to a parsed value. The text null therefore reaches it as a JSON
    // null, which is another case than the null pointer tried after the loop.
    const auto value = json::parse(QString::fromUtf8(c.items));
    ASSERT_TRUE(value) << c.items;
    EXPECT_EQ(cloud::pulls::_items_detail_to_pipe_text(&*value), c.text) << c.items;
  }
  // A null pointer gives no text, just as the JSON null and the empty list above do.
  EXPECT_EQ(cloud::pulls::_items_detail_to_pipe_text(nullptr), std::nullopt);
}

// --- Customer debts --------------------------------------------------------------------------

TEST_F(PullTest, CustomerDebtsFollowTheServiceSaveWhatWaitsHere) {
  auto conn = connect_db();
  // Of the rows the answer lists, "same" is a tenth of a cent off, "moved" differs clearly,
  // "edited" waits itself, "busy" gets an unsent sale below and "no_id" has no link yet. The three
  // "gone" rows are not listed: one is synced and linked, one waits to be sent, and one has no
  // remote id.
  conn.execute(
      "INSERT INTO customers (name, debt, remote_id, is_synced) VALUES "
      "('same', 0, 'c1', 1), ('moved', 100, 'c2', 1), ('edited', 25, 'c3', 0), "
      "('busy', 10, 'c4', 1), ('no_id', 5, NULL, 1), ('gone', 1, 'c6', 1), "
      "('gone_unsent', 1, 'c7', 0), ('gone_no_id', 1, NULL, 1)");
  conn.execute(
      "INSERT INTO sales_transactions (customer_name, total_amount, is_synced) VALUES "
      "('busy', 10, 0)");
  // c9 counts as deleted here. The answer still lists it, and without this entry it would come in
  // as a new customer.
  conn.execute("INSERT INTO deleted_records (table_name, remote_id) VALUES ('customers', 'c9')");
  conn.commit();
  // The id comes as a number or a text, and under "id" or "remote_id". The checks below expect the
  // numbers 42 and 77 as the texts "42" and "77", and c9 to be recognised under the other member.
  answer("/customers", R"({"success": true, "customers": [
      {"name": "same", "debt": 0.001},
      {"name": "moved", "debt": 100.502},
      {"name": "edited", "debt": 0},
      {"name": "busy", "debt": 0},
      {"name": "no_id", "debt": 5, "id": 42},
      {"name": "deleted_here", "remote_id": "c9", "debt": 3},
      {"name": "fresh", "id": 77, "credit_limit": 0},
      {"name": ""}]})");
  cloud::pulls::sync_customer_debts_from_cloud(ctx());
  auto debt = [](const char* name) {
    return value("SELECT debt FROM customers WHERE name = ?", {QString(name)});
  };
  EXPECT_EQ(debt("same").toDouble(), 0.0);
  // Taken to the cent, as it prints.
  EXPECT_EQ(debt("moved").toDouble(), 100.5);
  EXPECT_EQ(debt("edited").toDouble(), 25.0);
  // The customer has no edit of its own, but its sale of 10 is not at the service yet. The
  // service's 0 does not contain that sale, and taking it would lose the 10 from the debt.
  EXPECT_EQ(debt("busy").toDouble(), 10.0);
  EXPECT_EQ(value("SELECT remote_id FROM customers WHERE name = 'no_id'").toString(), "42");
  // A missing row reads as null, so this says that the customer was removed. That takes both a
  // remote id the answer lacks and a synced row: "gone_unsent" fails the second and "gone_no_id"
  // the first, so they stay.
  EXPECT_TRUE(debt("gone").isNull());
  EXPECT_FALSE(debt("gone_unsent").isNull());
  EXPECT_FALSE(debt("gone_no_id").isNull());
  // The test did not insert this customer and the answer does not list it, yet it must still be
  // there after a pull that removes customers.
  EXPECT_FALSE(debt("العميل النقدي").isNull());
  EXPECT_TRUE(debt("deleted_here").isNull());
  const auto fresh = connect_db().fetch_one(
      "SELECT remote_id, credit_limit, allow_credit, debt_status, price_type, is_synced FROM "
      "customers WHERE name = 'fresh'");
  ASSERT_TRUE(fresh);
  // The answer's credit limit of 0 is stored as 1000. Credit is not allowed, and the debt status
  // and price type are filled in, although the answer names none of them. The row is synced from
  // the start, so it is not sent back.
  EXPECT_EQ(fresh->values(), (QVariantList{"77", 1000.0, 0, "دين حي", "تجزئة", 1}));
  const QStringList out = log_lines();
  // Each count is 1. "moved" is the one debt taken, because "same" is off by less than a cent and
  // "no_id" not at all; "fresh" is the one new customer and "gone" the one removed.
  EXPECT_TRUE(out.contains(_("log_customer_debts_reconciled", {1})));
  EXPECT_TRUE(out.contains(_("log_customers_pulled_new", {1})));
  EXPECT_TRUE(out.contains(_("log_customers_removed_synced", {1})));
}

// A customer is the row its id names, whatever its name: renamed there, it is renamed here with
// the names on its sales, also while a sale of it waits to go up (which holds back its debt
// only); a name links only a row that no id of the answer takes, and only a row whose id the
// answer no longer names is removed.
TEST_F(PullTest, CustomersAreLinkedByTheirIdsFirstAndRenamesFollow) {
  auto conn = connect_db();
  // The ids are set by hand so that the checks can follow a row by its id while its name changes.
  // The last row has an edit waiting; the row before it gets an unsent sale below.
  conn.execute(
      "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
      "(11, 'Samir', 40, 'c1', 1), (12, 'Nadia', 5, 'c2', 1), (13, 'Old id', 7, 'c8', 1), "
      "(14, 'Taken', 0, 'c4', 1), (15, 'Busy', 10, 'c5', 1), (16, 'Edited', 3, 'c6', 0)");
  // Sales carry the customer's name and not the row's id, so a rename has to be written into them
  // too. The payment below is tied by customer_id and stays with its customer by itself.
  conn.execute(
      "INSERT INTO sales_transactions (customer_name, total_amount, remaining_debt, is_synced) "
      "VALUES ('Samir', 40, 40, 1), ('Busy', 10, 10, 0)");
  conn.execute("INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (11, 0, 1)");
  conn.commit();
  // The order is chosen to mislead: c3 takes the name of row 12 before c2, the id of that row,
  // comes with a new name. Linking by name record by record would give row 12 to c3. c7 and c4 do
  // the same to row 14. c8 is nowhere in the answer, so row 13 may be linked by its name and gets
  // c9.
  QStringList items{R"({"id": "c1", "name": "Samir Haddad", "debt": 40})",
                    R"({"id": "c3", "name": "Nadia", "debt": 5})",
                    R"({"id": "c2", "name": "Nadia B", "debt": 5})",
                    R"({"id": "c9", "name": "Old id", "debt": 7})",
                    R"({"id": "c7", "name": "Taken", "debt": 1})",
                    R"({"id": "c4", "name": "Taken too", "debt": 0})",
                    R"({"id": "c5", "name": "Busy B", "debt": 0})",
                    R"({"id": "c6", "name": "Edited B", "debt": 0})"};
  const auto list = [&] {
    answer("/customers",
           (R"({"success": true, "customers": [)" + items.join(", ") + "]}").toUtf8());
  };
  list();
  cloud::pulls::sync_customer_debts_from_cloud(ctx());
  const auto held = [&](const QString& sql) {
    auto c = connect_db();
    return test::row_texts(c, sql);
  };
  // Row 13 now has c9 in place of c8. Row 15 took its new name but kept a debt of 10 because of
  // its unsent sale, and row 16, itself edited, kept its name and its debt.
  EXPECT_EQ(held("SELECT id, name, remote_id, debt FROM customers WHERE id BETWEEN 11 AND 16"),
            (QStringList{"11|Samir Haddad|c1|40", "12|Nadia B|c2|5", "13|Old id|c9|7",
                         "14|Taken too|c4|0", "15|Busy B|c5|10", "16|Edited|c6|3"}));
  // Each id no row here held came in as a new customer, under a name a rename had freed.
  EXPECT_EQ(held("SELECT name, remote_id FROM customers WHERE id > 16"),
            (QStringList{"Nadia|c3", "Taken|c7"}));
  // A rename taken from the service changes the name on a sale but not its mark: the synced sale
  // is not sent again and the unsent one still waits.
  EXPECT_EQ(held("SELECT customer_name, is_synced FROM sales_transactions"),
            (QStringList{"Busy B|0", "Samir Haddad|1"}));
  EXPECT_EQ(value("SELECT is_synced FROM sales_transactions WHERE customer_name = 'Samir Haddad'")
                .toInt(),
            1);
  // Still customer 11, which shows that the row was renamed in place. Removing it and adding a new
  // one would have left this payment without its customer.
  EXPECT_EQ(value("SELECT customer_id FROM customer_payments").toInt(), 11);

  // Without c2 only Nadia B goes: the others are held by their ids.
  items.removeAt(2);
  list();
  forget_lines();
  cloud::pulls::sync_customer_debts_from_cloud(ctx());
  EXPECT_EQ(
      held("SELECT name FROM customers WHERE id > 10"),
      (QStringList{"Busy B", "Edited", "Nadia", "Old id", "Samir Haddad", "Taken", "Taken too"}));
  // The whole log of the second run is compared, not searched. The removal being its one line
  // shows that a repeated answer adds no customer and reconciles no debt again.
  EXPECT_EQ(log_lines(), QStringList{_("log_customers_removed_synced", {1})});
}

// The service's details of a customer stand here unless an edit of the customer itself waits to
// be sent: a sale or a payment of it waiting is no edit. A detail the answer leaves out stays.
TEST_F(PullTest, CustomerDetailsFollowTheServiceSaveWhatWaitsHere) {
  auto conn = connect_db();
  // Four rows with the same details, so that any difference after the pull comes from what waits.
  // "Edited" waits itself; "Selling" and "Paying" are synced and get an unsent sale and an unsent
  // payment below.
  conn.execute(
      "INSERT INTO customers (name, phone, notes, credit_limit, price_type, address, remote_id, "
      "is_synced) VALUES ('Free', '01', 'n', 1000, 'تجزئة', 'Oran', 'c1', 1), "
      "('Edited', '01', 'n', 1000, 'تجزئة', 'Oran', 'c2', 0), "
      "('Selling', '01', 'n', 1000, 'تجزئة', 'Oran', 'c3', 1), "
      "('Paying', '01', 'n', 1000, 'تجزئة', 'Oran', 'c4', 1)");
  conn.execute(
      "INSERT INTO sales_transactions (customer_name, total_amount, is_synced) VALUES "
      "('Selling', 10, 0)");
  // A payment refers to its customer by id, which the database gave out in the insert above, so it
  // is looked up by name. The sale above needs no such step, as it holds the name.
  conn.execute(
      "INSERT INTO customer_payments (customer_id, amount, is_synced) SELECT id, 5, 0 FROM "
      "customers WHERE name = 'Paying'");
  conn.commit();
  QString list;
  // The number of the id is the count of braces already in the text plus one: none before the
  // first customer gives c1, one before the second gives c2. The comma left after the last
  // customer is cut off below, since JSON allows none there.
  for (const char* name : {"Free", "Edited", "Selling", "Paying"})
    list += QString(R"({"id": "c%1", "name": "%2", "phone": "0777", "notes": "VIP", )"
                    R"("credit_limit": 2500, "default_price_type": "جملة", "allow_credit": false, )"
                    R"("email": null},)")
                .arg(list.count('{') + 1)
                .arg(name);
  list.chop(1);
  answer("/customers", (R"({"success": true, "customers": [)" + list + "]}").toUtf8());
  cloud::pulls::sync_customer_debts_from_cloud(ctx());
  const auto details = [](const char* name) {
    auto c = connect_db();
    return test::row_texts(c,
                           QString("SELECT phone, notes, credit_limit, price_type, allow_credit, "
                                   "address, is_synced FROM customers WHERE name = '%1'")
                               .arg(name));
  };
  // The address is not in the answer and stays "Oran". The answer's default_price_type is stored
  // as price_type and its false as 0. The mark is still 1, so taking details does not make the row
  // wait to be sent.
  for (const char* name : {"Free", "Selling", "Paying"})
    EXPECT_EQ(details(name), QStringList{"0777|VIP|2500|جملة|0|Oran|1"}) << name;
  EXPECT_EQ(details("Edited"), QStringList{"01|n|1000|تجزئة|1|Oran|0"});
}

// An opening debt entered where the customer was made has no sale or payment behind it at the
// service: the debt here is the service's count plus it, on a new row as on a known one.
TEST_F(PullTest, TheOpeningDebtIsAddedToTheDebtTheServiceCounts) {
  auto conn = connect_db();
  conn.execute(
      "INSERT INTO customers (name, debt, opening_debt, remote_id, is_synced) VALUES "
      "('Here', 650, 500, 'c1', 1), ('Known', 0, 0, 'c2', 1), ('Plain', 9, 0, 'c3', 1)");
  conn.commit();
  // For c1 the answer has no opening debt, so the 500 known here still count: 50 + 500 = 550, down
  // from 650. c2 learns its opening debt from the answer, 30 + 200 = 230. The new c4 gets 20 + 100
  // = 120, and c5, listed without a debt, 0 + 70 = 70.
  answer("/customers", R"({"success": true, "customers": [
      {"id": "c1", "name": "Here", "debt": 50},
      {"id": "c2", "name": "Known", "debt": 30, "opening_debt": 200},
      {"id": "c3", "name": "Plain", "debt": 9},
      {"id": "c4", "name": "New", "debt": 20, "opening_debt": 100},
      {"id": "c5", "name": "New without debt", "opening_debt": 70}]})");
  cloud::pulls::sync_customer_debts_from_cloud(ctx());
  auto c = connect_db();
  // Leaves out customers without a remote id, so that a row this test did not make cannot disturb
  // the comparison.
  EXPECT_EQ(test::row_texts(c,
                            "SELECT name, debt, opening_debt FROM customers WHERE remote_id "
                            "IS NOT NULL"),
            (QStringList{"Here|550|500", "Known|230|200", "New without debt|70|70", "New|120|100",
                         "Plain|9|0"}));
}

// Before an upload the service knows a customer's sales and payments by its name: a customer
// with a sale or payment waiting takes the name and details the service holds, unless an edit of
// the customer itself waits; nothing comes in, goes or moves its debt, and nothing is asked for
// while no sale or payment of a customer the service knows waits.
TEST_F(PullTest, BeforeAnUploadCustomersTakeTheServicesNamesAndNothingElse) {
  // Row 11 has an unsent sale and row 12 an unsent payment. Row 13 has an unsent sale too, but is
  // itself edited. Row 14 is synced and missing from the answer, and row 15 is not known to the
  // service.
  exec(
      "INSERT INTO customers (id, name, phone, debt, remote_id, is_synced) VALUES "
      "(11, 'Samir', '01', 40, 'c1', 1), (12, 'Nadia', '01', 5, 'c2', 1), "
      "(13, 'Edited', '01', 3, 'c3', 0), (14, 'Gone', '01', 1, 'c4', 1), "
      "(15, 'Local', '01', 0, NULL, 0)");
  exec(
      "INSERT INTO sales_transactions (customer_name, total_amount, is_synced) VALUES "
      "('Samir', 40, 0), ('Edited', 3, 0)");
  exec("INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (12, 5, 0)");
  // The answer tempts the call to do more than rename: its debts of 0 differ from those here, c9
  // is new and c4 is missing. None of this may show in the rows below.
  answer("/customers", R"({"success": true, "customers": [
      {"id": "c1", "name": "Samir R", "phone": "0777", "debt": 0},
      {"id": "c2", "name": "Nadia R", "debt": 0},
      {"id": "c3", "name": "Edited B", "phone": "0777", "debt": 0},
      {"id": "c9", "name": "New", "debt": 8}]})");
  const auto held = [] {
    auto conn = connect_db();
    // The inner query finds sales by the customer's present name. A sale still under the old name
    // after the rename would be missing from the row's last field.
    return test::row_texts(
        conn,
        "SELECT c.id, c.name, c.phone, c.debt, c.is_synced, "
        "(SELECT COALESCE(group_concat(customer_name), '') FROM sales_transactions s "
        "WHERE s.customer_name = c.name) FROM customers c WHERE c.id > 10");
  };
  cloud::pulls::CustomersAnswer kept;
  cloud::pulls::take_customer_renames(ctx(), kept);
  EXPECT_EQ(held(),
            (QStringList{"11|Samir R|0777|40|1|Samir R", "12|Nadia R|01|5|1|",
                         "13|Edited|01|3|0|Edited", "14|Gone|01|1|1|", "15|Local|01|0|0|"}));
  // The sale took the new name and still waits. Marked as synced by the rename, it would be left
  // out of the upload that this call prepares.
  EXPECT_EQ(
      value("SELECT is_synced FROM sales_transactions WHERE customer_name = 'Samir R'").toInt(), 0);
  EXPECT_EQ(cloud.count("GET", "/stores/s1/customers"), 1);
  // Two customers were renamed and no line was logged for it.
  EXPECT_EQ(log_lines(), QStringList());

  // Only what is not the service's waits: the walk-in's sale, and a customer it does not know.
  exec("UPDATE sales_transactions SET is_synced = 1");
  exec("UPDATE customer_payments SET is_synced = 1");
  exec(
      "INSERT INTO sales_transactions (customer_name, total_amount, is_synced) VALUES "
      "('نقدي عميل', 9, 0), ('Local', 2, 0)");
  exec("INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (15, 1, 0)");
  // The request of the first call is still on record, so without this the count below would be 1
  // whatever the second call does.
  cloud.clear_requests();
  // A separate object for the second call, so that the missing request cannot be put down to
  // something the first call left in "kept".
  cloud::pulls::CustomersAnswer none;
  cloud::pulls::take_customer_renames(ctx(), none);
  EXPECT_EQ(cloud.count("GET", "/stores/s1/customers"), 0);
}

// --- Supplier ledger -------------------------------------------------------------------------

TEST_F(PullTest, LedgerRowsAreMatchedAndPurchasesGoneElsewhereRemoved) {
  auto conn = connect_db();
  conn.execute("INSERT INTO suppliers (name, debt) VALUES ('S', 500)");
  // Two receipts of the same supplier and date. Just one of them belongs to the purchase that
  // goes, so the removal must follow the link and not these values.
  conn.execute(
      "INSERT INTO purchase_receipts (supplier_name, total_amount, paid_amount, "
      "remaining_debt, date) VALUES ('S', 300, 100, 200, 'd1'), ('S', 9, 0, 9, 'd1')");
  // The lower id is the first receipt, the one of 300 with 200 unpaid. It is tied to the first
  // ledger entry below through receipt_id.
  const qint64 receipt = conn.scalar("SELECT MIN(id) FROM purchase_receipts").toLongLong();
  // Four entries told apart by their dates: d1 is linked as 17 and has the receipt, d2 is synced
  // without a remote id, and d3 and d4, a payment and a purchase, have not been sent.
  conn.execute(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, date, note, "
      "is_synced, remote_id, receipt_id) VALUES "
      "('S', 'purchase', 300, 'd1', 'here', 1, '17', ?), "
      "('S', 'purchase', 250, 'd2', 'mine', 1, NULL, NULL), "
      "('S', 'سداد دين', 40, 'd3', 'unsent edit', 0, NULL, NULL), "
      "('S', 'purchase', 60, 'd4', 'unsent', 0, NULL, NULL)",
      {receipt});
  conn.commit();
  // 42 agrees with the d2 entry in its values, so that row takes its id and its note. p9 agrees
  // with the unsent d3. The last record has no id and no match and is added, its type "payment"
  // stored under the name used here. 17 is not listed, so the d1 purchase goes.
  answer("/suppliers/history/all", R"({"success": true, "transactions": [
      {"id": 42, "type": "purchase", "supplier_name": "S", "amount": 250.0, "date": "d2",
       "note": "server"},
      {"id": "p9", "type": "payment", "supplier_name": "S", "amount": 40, "date": "d3",
       "note": "server"},
      {"type": "payment", "supplier_name": "T", "amount": 5, "date": "d5"}]})");
  cloud::pulls::pull_supplier_transactions_from_cloud(ctx());
  auto row = [](const char* date) {
    return connect_db().fetch_one(
        "SELECT note, remote_id, is_synced, type FROM supplier_transactions WHERE date = ?",
        {QString(date)});
  };
  EXPECT_FALSE(row("d1"));
  EXPECT_EQ(row("d2")->values(), (QVariantList{"server", "42", 1, "purchase"}));
  // Not sent yet: it may be the service's entry whose answer was lost, so it takes no id of the
  // service and that entry waits for the next cycle.
  EXPECT_EQ(row("d3")->values(), (QVariantList{"unsent edit", QVariant(), 0, "سداد دين"}));
  EXPECT_EQ(value("SELECT COUNT(*) FROM supplier_transactions WHERE date = 'd3'").toInt(), 1);
  EXPECT_TRUE(row("d4"));
  EXPECT_EQ(row("d5")->text(3), "سداد دين");
  EXPECT_EQ(value("SELECT COUNT(*) FROM purchase_receipts").toInt(), 1);
  // The debt falls by the unpaid 200 of the removed receipt and not by its total of 300, as 100
  // had been paid: 500 - 200 = 300.
  EXPECT_EQ(value("SELECT debt FROM suppliers WHERE name = 'S'").toDouble(), 300.0);
  const QStringList out = log_lines();
  // One entry was pulled, the one of d5. The d2 entry was already here and merely got its id, and
  // p9 was not stored at all.
  EXPECT_TRUE(out.contains(_("log_supplier_transactions_pulled", {1})));
  EXPECT_TRUE(out.contains(_("log_supplier_transactions_removed", {1})));
}

TEST_F(PullTest, AnEmptyLedgerListRemovesNothing) {
  // A synced and linked purchase, the kind that the test above sees removed when a list with
  // entries leaves it out. An empty list must not have that effect.
  exec(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, date, is_synced, "
      "remote_id) VALUES ('S', 'purchase', 1, 'd', 1, '5')");
  answer("/suppliers/history/all", R"({"success": true, "transactions": []})");
  cloud::pulls::pull_supplier_transactions_from_cloud(ctx());
  EXPECT_EQ(value("SELECT COUNT(*) FROM supplier_transactions").toInt(), 1);
}

// --- Expenses --------------------------------------------------------------------------------

// An expense with another uuid is another expense; only two without one can be the same by
// their values, and two equal ones are two expenses.
TEST_F(PullTest, ExpensesAreKnownByUuidAndOnlyThoseWithoutOneByTheirValues) {
  // "rent" shares its uuid with a record of the answer, "power" waits without a uuid, "water" has
  // a uuid the answer does not know, and "tea" is synced without one, so it alone can be matched
  // by values.
  exec(
      "INSERT INTO expenses (title, amount, date, uuid, is_synced) VALUES "
      "('rent', 100, 'd1', 'u1', 1), ('power', 30, 'd2', NULL, 0), ('water', 5, 'd3', 'own', 1), "
      "('tea', 2, 'd6', NULL, 1)");
  exec("INSERT INTO deleted_records (table_name, remote_id) VALUES ('expenses', 'u-del')");
  // Five records are new: u2 and u3, whose uuids are unknown here whatever their values; "fuel";
  // the second "tea", as the first one is the row here; and "power" without a uuid, as the row
  // here is unsent. u1 leaves its row unchanged, u-del was deleted here, and the one with a null
  // title cannot be stored.
  answer("/expenses", R"({"success": true, "expenses": [
      {"uuid": "u1", "title": "rent changed", "amount": 999, "date": "x"},
      {"uuid": "u2", "title": "power", "amount": 30, "date": "d2"},
      {"uuid": "u3", "title": "water", "amount": 5, "date": "d3"},
      {"uuid": "u-del", "title": "gone", "amount": 1, "date": "d4"},
      {"name": "fuel", "notes": "n", "date": "d5"},
      {"title": "tea", "amount": 2, "date": "d6"},
      {"title": "tea", "amount": 2, "date": "d6"},
      {"title": "power", "amount": 30, "date": "d2"},
      {"uuid": "u6", "title": null, "amount": 1}]})");
  // The second run has to find the rows of the first, also those without a uuid: two listed teas
  // against two stored ones add no third. The count of 4 + 5 = 9 rows holds after both runs.
  for (int run = 0; run < 2; ++run) cloud::pulls::pull_expenses_from_cloud(ctx());
  auto conn = connect_db();
  const auto rows =
      conn.execute("SELECT title, amount, note, uuid, is_synced FROM expenses ORDER BY id");
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0].text(0), "rent");
  // Waiting to be sent, it gets a uuid of its own then: no record of the service is it.
  EXPECT_EQ(rows[1].values(), (QVariantList{"power", 30.0, QVariant(), QVariant(), 0}));
  EXPECT_EQ(rows[2].text(3), "own");
  EXPECT_EQ(rows[4].text(3), "u2");
  EXPECT_EQ(rows[5].text(3), "u3");
  // The record gave "name" and "notes", stored as title and note. It has no amount, which becomes
  // 0, and no uuid, which stays NULL.
  EXPECT_EQ(rows[6].values(), (QVariantList{"fuel", 0, "n", QVariant(), 1}));
  EXPECT_EQ(rows[7].values(), (QVariantList{"tea", 2, QVariant(), QVariant(), 1}));
  EXPECT_EQ(rows[8].values(), (QVariantList{"power", 30, QVariant(), QVariant(), 1}));
  const QStringList out = log_lines();
  // One line for both runs, since the second had nothing to add. The record with the null title is
  // refused each time, so the line on skipped records comes twice.
  EXPECT_EQ(out.filter(_("log_expenses_pulled", {5})).size(), 1);
  EXPECT_EQ(out.filter(_("log_pull_records_skipped", {fenced("expenses"), 1})).size(), 2);
}

// --- Wage employees and their transactions ---------------------------------------------------

TEST_F(PullTest, WageEmployeesFollowTheServiceSaveWhatWaitsHere) {
  auto conn = connect_db();
  // "linked" is free to follow the service and "unsent" is not. "stopped" is inactive, "owed" gets
  // an unsent transaction below, "byname" has no remote id and waits, and "dropped" is missing
  // from the answer.
  conn.execute(
      "INSERT INTO wage_employees (name, balance, remote_id, is_synced, is_active) VALUES "
      "('linked', 100, '7', 1, 1), ('unsent', 10, '8', 0, 1), "
      "('stopped', 10, '9', 1, 0), ('owed', 10, '10', 1, 1), ('byname', 3, NULL, 0, 1), "
      "('dropped', 1, '12', 1, 1)");
  const qint64 owed = conn.scalar("SELECT id FROM wage_employees WHERE name = 'owed'").toLongLong();
  // The employee is synced, but this due of 5 has not been sent. The service's balance cannot
  // include it, so the listed 0 must not replace the 10.
  conn.execute(
      "INSERT INTO wage_transactions (employee_id, type, amount, is_synced) VALUES "
      "(?, 'due', 5, 0)",
      {owed});
  conn.execute(
      "INSERT INTO deleted_records (table_name, remote_id) VALUES ('wage_employees', '13')");
  conn.commit();
  // The first id is a number under "remote_id" and still has to find the row with the text '7'.
  // The record with id 11 has no row by id and links the one of the same name. 13 was deleted here
  // and must not return, and the last record has no id and adds no employee.
  answer("/wage-employees", R"({"success": true, "employees": [
      {"remote_id": 7, "name": "linked", "balance": 250},
      {"id": "8", "name": "unsent", "balance": 0, "phone": "p"},
      {"id": "9", "name": "stopped", "balance": 0},
      {"id": "10", "name": "owed", "balance": 0},
      {"id": "11", "name": "byname", "balance": 99},
      {"id": "13", "name": "deleted here"},
      {"id": "14", "name": "new", "monthly_salary": 300},
      {"name": "no id"}]})");
  cloud::pulls::pull_wage_employees_from_cloud(ctx());
  auto row = [](const char* name) -> QVariantList {
    const auto r = connect_db().fetch_one(
        "SELECT balance, remote_id, is_active, is_synced FROM wage_employees WHERE name = ?",
        {QString(name)});
    return r ? r->values() : QVariantList{};
  };
  EXPECT_EQ(row("linked"), (QVariantList{250.0, "7", 1, 1}));
  EXPECT_EQ(row("unsent"), (QVariantList{10.0, "8", 1, 0}));
  // The row is synced and the service lists a balance of 0, yet the 10 stays, and being listed
  // does not make the employee active again.
  EXPECT_EQ(row("stopped"), (QVariantList{10.0, "9", 0, 1}));
  EXPECT_EQ(row("owed"), (QVariantList{10.0, "10", 1, 1}));
  EXPECT_EQ(row("byname"), (QVariantList{3.0, "11", 1, 0}));
  // An employee missing from the list is made inactive but not deleted: the row, its balance and
  // its remote id are kept.
  EXPECT_EQ(row("dropped"), (QVariantList{1.0, "12", 0, 1}));
  EXPECT_TRUE(row("deleted here").isEmpty());
  // The answer gives this employee no balance, which is stored as 0.0.
  EXPECT_EQ(row("new"), (QVariantList{0.0, "14", 1, 1}));
  const QStringList out = log_lines();
  EXPECT_TRUE(out.contains(_("log_wage_employees_pulled_new", {1})));
  // Just the balance of "linked" moved, from 100 to 250. For the other known employees the balance
  // was held back, so they are not counted.
  EXPECT_TRUE(out.contains(_("log_wage_employees_balance_synced", {1})));
  EXPECT_TRUE(out.contains(_("log_wage_employees_removed_synced", {1})));
}

TEST_F(PullTest, WageTransactionsAndActivityEntriesFindTheirOwnEarlierRows) {
  exec("INSERT INTO wage_employees (name) VALUES ('w')");
  // These records have no ids and are recognised by their values. One lacks the amount and another
  // the date, and in the second run a missing member has to match what the first run stored for
  // it. The employee of the last record is not known here, so nothing is stored for it.
  const QByteArray wages = R"({"success": true, "transactions": [
      {"employee_name": "w", "type": "due", "amount": 5, "date": "d1"},
      {"employee_name": "w", "type": "due", "date": "d2"},
      {"employee_name": "w", "type": "payment", "amount": 5},
      {"employee_name": "nobody", "type": "due", "amount": 1, "date": "d"}]})";
  const QByteArray activity = R"({"activity": [
      {"user_name": "u", "action_type": "a", "details": "x", "timestamp": "t1"},
      {"user_name": "u", "action_type": "a", "details": "x"},
      {"action_type": "b", "timestamp": "t2"}]})";
  answer("/wage-employees/history/all", wages);
  answer("/activity_log", activity);
  // Run twice on unchanged answers. If a record did not find its own earlier row, the counts below
  // would be above 3.
  for (int run = 0; run < 2; ++run) {
    cloud::pulls::pull_wage_transactions_from_cloud(ctx());
    cloud::pulls::pull_activity_log_from_cloud(ctx());
  }
  EXPECT_EQ(value("SELECT COUNT(*) FROM wage_transactions").toInt(), 3);
  EXPECT_EQ(value("SELECT COUNT(*) FROM activity_log WHERE is_synced = 1").toInt(), 3);
  const QStringList out = log_lines();
  // One line with 3 over both runs: the second pull added nothing and logged no such line. The
  // same holds for the activity entries below.
  EXPECT_EQ(out.filter(_("log_wage_transactions_pulled", {3})).size(), 1);
  EXPECT_EQ(out.filter(_("log_activity_pulled", {3})).size(), 1);
}

// --- Records sent from here --------------------------------------------------------------

TEST_F(PullTest, APaymentChangedHereAfterItsAcknowledgementKeepsItsValuesAndComesBackOnce) {
  exec("INSERT INTO suppliers (name) VALUES ('Ali')");
  exec(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date, is_synced) "
      "VALUES ('Ali', 'سداد دين', 30, 'n', 'd1', 0)");
  exec("INSERT INTO customers (id, name) VALUES (5, 'Samir')");
  exec(
      "INSERT INTO customer_payments (customer_id, amount, note, date, is_synced) VALUES "
      "(5, 40, '', 'd2', 0)");
  exec("INSERT INTO wage_employees (id, name, remote_id, is_synced) VALUES (7, 'Omar', 'w1', 1)");
  exec(
      "INSERT INTO wage_transactions (employee_id, type, amount, date, is_synced) VALUES "
      "(7, 'due', 100, 'd3', 0)");
  const cloud::PushKind kinds[] = {cloud::PushKind::SupplierPayments,
                                   cloud::PushKind::CustomerPayments,
                                   cloud::PushKind::WageTransactions};
  // The first push sends 30, 40 and 100, and the service acknowledges them. A count of 1 for each
  // kind is the ground for all that follows, so the test stops here if one was not marked.
  for (cloud::PushKind kind : kinds) ASSERT_EQ(cloud::run_push(kind, ctx()).marked, 1);
  // Edited after the service took them: each stays edited here, and is not sent again.
  exec("UPDATE supplier_transactions SET amount = 25, is_synced = 0");
  exec("UPDATE customer_payments SET amount = 35, is_synced = 0");
  exec("UPDATE wage_transactions SET amount = 90, is_synced = 0");
  // The rows wait again after the edit, but this push counts them as kept here and not as sent.
  // Sending them would give the service a second payment for each.
  for (cloud::PushKind kind : kinds) ASSERT_EQ(cloud::run_push(kind, ctx()).kept_local, 1);
  // The service lists the amounts it took, 30, 40 and 100, while the rows here now say 25, 35 and
  // 90. A match by the present amounts would fail, and each payment would be stored a second time
  // beside its edited row.
  answer("/suppliers/history/all", R"({"success": true, "transactions": [{"id": "t1",
      "type": "payment", "supplier_name": "Ali", "amount": 30, "note": "n", "date": "d1"}]})");
  answer("/customers/history/all", R"({"success": true, "payments": [
      {"customer_name": "Samir", "amount": 40, "note": "", "date": "d2"}]})");
  answer("/wage-employees/history/all", R"({"success": true, "transactions": [
      {"employee_name": "Omar", "type": "due", "amount": 100, "date": "d3"}]})");
  answer("/wage-employees", R"({"success": true, "employees": [{"id": "w1", "name": "Omar"}]})");
  run_all_pulls(ctx());
  // One row with the edited 25: the listed 30 was recognised as this payment and changed just its
  // remote id, now t1. The lists for the other two kinds give no ids, so count and amount are
  // checked for them.
  EXPECT_EQ(connect_db()
                .fetch_one("SELECT COUNT(*), MAX(amount), MAX(remote_id) FROM "
                           "supplier_transactions")
                ->values(),
            (QVariantList{1, 25.0, "t1"}));
  EXPECT_EQ(connect_db().fetch_one("SELECT COUNT(*), MAX(amount) FROM customer_payments")->values(),
            (QVariantList{1, 35.0}));
  EXPECT_EQ(connect_db().fetch_one("SELECT COUNT(*), MAX(amount) FROM wage_transactions")->values(),
            (QVariantList{1, 90.0}));
}

// --- Products --------------------------------------------------------------------------------

TEST_F(PullTest, ProductsAreAddedOrUpdatedByTheirTimeStampSaveWhatWaitsHere) {
  exec("INSERT INTO categories (name) VALUES ('Drinks')");
  // "old" and "same" share one time stamp, "null" has none, and "mine" has an edit waiting. The
  // answer pairs them with a later stamp, the same stamp, a stamp of 2020, and one far ahead.
  exec(
      "INSERT INTO products (barcode, name, price, last_updated, is_synced) VALUES "
      "('old', 'Old', 1, '2024-05-01 18:00:00', 1), ('same', 'Same', 1, '2024-05-01 18:00:00', 1), "
      "('null', 'Null', 1, NULL, 1), ('mine', 'Mine', 1, '2024-01-01 00:00:00', 0)");
  exec("INSERT INTO deleted_records (table_name, remote_id) VALUES ('products', 'deleted')");
  // The first record tests the reading of values: the text "12.5" becomes a number, "x" becomes 0,
  // " Drinks " is trimmed and finds the category already here, and sell_by_carton is stored as
  // can_sell_carton. The two records for "snacks" must share one new category.
  answer("/products", R"([
      {"barcode": "old", "name": "Old2", "cost": "12.5", "price": "x", "category": " Drinks ",
       "sell_by_carton": 1, "last_updated": "2024-05-02 10:00:00"},
      {"barcode": "same", "name": "Same2", "last_updated": "2024-05-01 18:00:00"},
      {"barcode": "null", "name": "Null2", "last_updated": "2020-01-01 00:00:00"},
      {"barcode": "mine", "name": "Theirs", "last_updated": "2030-01-01 00:00:00"},
      {"barcode": "deleted", "name": "Back", "last_updated": "2030-01-01 00:00:00"},
      {"barcode": "new", "name": "New", "cost": "3", "category": "snacks", "min_stock": null},
      {"barcode": "new2", "name": "New2", "category": "snacks"},
      {"barcode": "noname", "price": 3},
      {"barcode": 0, "name": "zero"}])");
  cloud::pulls::pull_products_from_cloud(ctx());
  auto row = [](const char* barcode) -> QVariantList {
    const auto r = connect_db().fetch_one(
        "SELECT name, cost, price, can_sell_carton, category_id, is_synced FROM products WHERE "
        "barcode = ?",
        {QString(barcode)});
    return r ? r->values() : QVariantList{};
  };
  const qint64 drinks = value("SELECT id FROM categories WHERE name = 'Drinks'").toLongLong();
  const qint64 snacks = value("SELECT id FROM categories WHERE name = 'snacks'").toLongLong();
  EXPECT_EQ(row("old"), (QVariantList{"Old2", 12.5, 0.0, 1, drinks, 1}));
  // The same second on both sides, other values, nothing waiting here: the service's stand.
  EXPECT_EQ(row("same").at(0), "Same2");
  // The row here had no time stamp to compare with, so the service's values are taken, even from a
  // record stamped 2020.
  EXPECT_EQ(row("null").at(0), "Null2");
  // The listed stamp of 2030 is far later, but an edit waiting here outweighs the stamps: name and
  // mark both stay.
  EXPECT_EQ(row("mine").at(0), "Mine");
  EXPECT_EQ(row("mine").at(5), 0);
  EXPECT_TRUE(row("deleted").isEmpty());
  EXPECT_EQ(row("new"), (QVariantList{"New", 3.0, 0.0, 0, snacks, 1}));
  EXPECT_EQ(row("new2").at(4).toLongLong(), snacks);
  EXPECT_TRUE(row("noname").isEmpty());
  // The first of the two products made the category and the second found it. A second row of that
  // name would split the products between two categories.
  EXPECT_EQ(value("SELECT COUNT(*) FROM categories WHERE name = 'snacks'").toInt(), 1);
  const QStringList out = log_lines();
  EXPECT_TRUE(out.contains(_("log_pull_starting")));
  // Two added, "new" and "new2", and three updated, "old", "same" and "null". "mine" and "deleted"
  // count in neither. The last two records of the answer add no product, and one skipped record is
  // reported.
  EXPECT_TRUE(out.contains(_("log_pull_success", {2, 3})));
  EXPECT_TRUE(out.contains(_("log_pull_records_skipped", {fenced("products"), 1})));
}

// A product sold here and not yet uploaded takes every other field the service gives, whatever
// the time stamps, and keeps its stock and its pending mark; one edited here keeps its values.
// The pull before the upload touches only the sold ones, and asks nothing when none waits.
TEST_F(PullTest, AProductWhoseOnlyChangeIsItsStockTakesTheServicesOtherFields) {
  QImage green(2, 2, QImage::Format_RGB32);
  green.fill(Qt::green);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(green.save(&buffer, "PNG"));
  // "sold" has 5 pieces to a carton, so its 50 pieces are 10 cartons, and it has a picture of its
  // own. "quiet" is left with nothing waiting, to show which products the pull before an upload
  // passes over.
  exec(
      "INSERT INTO products (barcode, name, price, stock, unit, can_sell_carton, carton_stock, "
      "last_updated, image_path, is_synced) VALUES "
      "('sold', 'Rice', 6, 50, 'كيس|5', 1, 10, '2026-01-01 00:00:00', 'assets/mine.jpg', 1), "
      "('edited', 'Tea', 3, 20, 'قطعة|1', 0, 0, '2026-01-01 00:00:00', '', 1), "
      "('quiet', 'Salt', 1, 9, 'قطعة|1', 0, 0, '2026-01-01 00:00:00', '', 1)");
  {
    // A block of its own, so that this connection is gone, with its work committed, before the
    // pull starts.
    auto conn = connect_db();
    // The changes go through the catalog functions and not through plain SQL, since these keep the
    // pending_stock_only mark. A stock move alone leaves it at 1, as for "sold"; "edited" has its
    // price changed first, and the stock move after it does not turn the row into one with only
    // its stock pending.
    ASSERT_TRUE(catalog::move_stock(conn, "sold", -2, "كيس|5", "2026-06-01 10:00:00"));
    ASSERT_TRUE(catalog::update_product(conn, "edited", {{"price", 4.0}}));
    ASSERT_TRUE(catalog::move_stock(conn, "edited", -1, "قطعة|1", "2026-06-01 10:00:00"));
    conn.commit();
  }
  cloud.clear_requests();
  // The stamp for "sold" is of February, older than the June stamp its stock move left, so a
  // comparison of stamps would refuse the record. The unit changes as well, from 5 to 4 pieces a
  // carton.
  answer("/products", QString(R"([
      {"barcode": "sold", "name": "Rice A", "price": 360, "stock": 50, "unit": "كيس|4",
       "can_sell_carton": 1, "last_updated": "2026-02-01 00:00:00", "image": "%1"},
      {"barcode": "edited", "name": "Tea B", "price": 9, "stock": 20, "unit": "قطعة|1",
       "last_updated": "2030-01-01 00:00:00", "image": "%1"},
      {"barcode": "quiet", "name": "Salt B", "price": 2, "stock": 9, "unit": "قطعة|1",
       "last_updated": "2030-01-01 00:00:00"}])")
                          .arg(QString::fromLatin1(png.toBase64()))
                          .toUtf8());
  const QString sql =
      "SELECT barcode, name, price, stock, unit, carton_stock, last_updated, is_synced, "
      "pending_stock_only FROM products ORDER BY barcode";
  const auto rows = [](const QString& sql) {
    auto conn = connect_db();
    return test::row_texts(conn, sql);
  };
  // "sold" keeps its stock, 50 - 2 = 48, and the cartons are counted anew with the service's 4
  // pieces: 48 / 4 = 12. Its marks 0 and 1 say that just the stock still waits. "edited" has its
  // own price of 4 and 20 - 1 = 19 pieces, and nothing from the service.
  const QStringList sold_and_edited{"edited|Tea|4|19|قطعة|1|0|2026-06-01 10:00:00|0|0",
                                    "sold|Rice A|360|48|كيس|4|12|2026-06-01 10:00:00|0|1"};
  cloud::pulls::pull_products_under_stock_moves(ctx());
  // "quiet" is untouched although the service's record is newer: the pull before an upload leaves
  // it to the full pull.
  EXPECT_EQ(rows(sql), (QStringList{sold_and_edited[0],
                                    "quiet|Salt|1|9|قطعة|1|0|2026-01-01 "
                                    "00:00:00|1|0",
                                    sold_and_edited[1]}));
  EXPECT_EQ(cloud.count("GET", "/stores/s1/products"), 1);
  // This pull logs nothing, not even the starting line that the full products pull writes.
  EXPECT_EQ(log_lines(), QStringList{});
  // The picture the service holds replaces this computer's, as every other field does.
  const QString picture =
      value("SELECT image_path FROM products WHERE barcode = 'sold'").toString();
  EXPECT_EQ(picture, "assets/prod_sold.jpg");
  EXPECT_TRUE(QDir(dir.path()).exists(picture));
  EXPECT_EQ(value("SELECT image_path FROM products WHERE barcode = 'edited'").toString(), "");

  // The full pull now brings "quiet" up to date. The other two come out just as before, so taking
  // the same record twice neither changes the stock of "sold" again nor gives up its mark.
  cloud::pulls::pull_products_from_cloud(ctx());
  EXPECT_EQ(rows(sql), (QStringList{sold_and_edited[0],
                                    "quiet|Salt B|2|9|قطعة|1|0|2030-01-01 "
                                    "00:00:00|1|0",
                                    sold_and_edited[1]}));

  // With no row waiting there is no stock move to guard, and the pull must not even ask. The
  // requests are cleared first, so the 0 speaks for this call alone.
  exec("UPDATE products SET is_synced = 1");
  cloud.clear_requests();
  cloud::pulls::pull_products_under_stock_moves(ctx());
  EXPECT_EQ(cloud.count("GET", "/stores/s1/products"), 0);
}

TEST_F(PullTest, ProductsAnswerShapes) {
  // The list stands under "products" here, while the other products tests mostly send it bare;
  // both forms are taken.
  answer("/products", R"({"products": [{"barcode": "b1", "name": "One"}]})");
  cloud::pulls::pull_products_from_cloud(ctx());
  EXPECT_EQ(value("SELECT COUNT(*) FROM products WHERE barcode = 'b1'").toInt(), 1);
  forget_lines();
  // An object without a "products" member ends the pull after its starting line, with neither a
  // success nor an error in the log.
  answer("/products", R"({"items": []})");
  cloud::pulls::pull_products_from_cloud(ctx());
  EXPECT_EQ(log_lines(), QStringList{_("log_pull_starting")});
  forget_lines();
  // A 404 has a line of its own that gives the status, unlike the persisting 500 of the test of
  // failing pulls, which ends in log_pull_error.
  answer("/products", "{}", 404);
  cloud::pulls::pull_products_from_cloud(ctx());
  EXPECT_EQ(log_lines(), (QStringList{_("log_pull_starting"), _("log_pull_failed", {404})}));
}

TEST_F(PullTest, ProductPicturesAreStoredUnderSafeNamesAndOnlyFillWhatIsMissing) {
  QImage red(3, 2, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(red.save(&buffer, "PNG"));
  const QString picture = QString::fromLatin1(png.toBase64());
  // "bare" has an empty picture path, "shown" has a picture of its own, and "waits" has no path
  // but an edit waiting. The first two are synced with a stamp of May 2024.
  exec(
      "INSERT INTO products (barcode, name, price, last_updated, image_path, is_synced) VALUES "
      "('bare', 'Bare', 1, '2024-05-01 18:00:00', '', 1), "
      "('shown', 'Shown', 1, '2024-05-01 18:00:00', 'assets/mine.jpg', 1), "
      "('waits', 'Waits', 1, '2024-01-01 00:00:00', NULL, 0)");
  // April is older than the May stamps here, so names and prices of these records may not be
  // taken. What still changes on such a product is then due to the picture alone.
  const QString same = R"("last_updated": "2024-04-01 18:00:00")";
  // The records also cover a picture behind a data prefix, a barcode that holds slashes and dots,
  // an image text that gives no picture, and an image that is a number and no text.
  answer("/products", QString(R"([
      {"barcode": "bare", "name": "Renamed", "price": 9, %2, "image": "%1"},
      {"barcode": "shown", "name": "Renamed", %2, "image": "%1"},
      {"barcode": "waits", "name": "Renamed", "last_updated": "2030-01-01 00:00:00",
       "image": "%1"},
      {"barcode": "new-1", "name": "New", "image": "data:image/png;base64,%1"},
      {"barcode": "a/../b", "name": "Slash", "image": "%1"},
      {"barcode": "broken", "name": "Broken", "image": "bm90IGEgcGljdHVyZQ=="},
      {"barcode": "number", "name": "Number", "image": 5}])")
                          .arg(picture, same)
                          .toUtf8());
  console();
  cloud::pulls::pull_products_from_cloud(ctx());
  const QString printed = console();
  auto row = [](const char* barcode) -> QVariantList {
    const auto r = connect_db().fetch_one(
        "SELECT name, price, image_path, is_synced FROM products WHERE barcode = ?",
        {QString(barcode)});
    return r ? r->values() : QVariantList{};
  };
  const QString sep = QDir::separator();
  // Name and price are the old ones, and just the empty picture path was filled. "shown" keeps its
  // own picture, and "waits" gets none even though its record is newer, because its edit is not
  // sent yet.
  EXPECT_EQ(row("bare"), (QVariantList{"Bare", 1.0, "assets" + sep + "prod_bare.jpg", 1}));
  EXPECT_EQ(row("shown"), (QVariantList{"Shown", 1.0, "assets/mine.jpg", 1}));
  EXPECT_EQ(row("waits"), (QVariantList{"Waits", 1.0, QVariant(), 0}));
  EXPECT_EQ(row("new-1").at(2), "assets" + sep + "prod_new-1.jpg");
  // This barcode cannot serve as a file name, so a digest of 16 hex digits takes its place and no
  // folder can be named by it. The dot after "assets" in the pattern stands for the path separator
  // of either kind.
  const QString slash = row("a/../b").at(2).toString();
  EXPECT_TRUE(QRegularExpression("^assets.prod_[0-9a-f]{16}\\.jpg$").match(slash).hasMatch())
      << slash.toStdString();
  for (const QString& stored : {row("bare").at(2).toString(), slash})
    EXPECT_EQ(QImage(dir.file(QDir::fromNativeSeparators(stored))).size(), QSize(3, 2));
  // A picture that fails leaves its product without one and says so once.
  EXPECT_EQ(row("broken"), (QVariantList{"Broken", 0.0, "", 1}));
  EXPECT_EQ(row("number").at(2), "");
  // The two failing pictures are told on the console, by barcode and once each. Their products are
  // stored all the same, with an empty path, and no file is left for the first of them.
  EXPECT_EQ(printed.count("Error saving cloud image for broken: "), 1);
  EXPECT_EQ(printed.count("Error saving cloud image for number: "), 1);
  EXPECT_FALSE(QDir(dir.path()).exists("assets/prod_broken.jpg"));
  // Four were added: "new-1", the one with slashes, "broken" and "number", the last two without
  // pictures. The 1 is "bare", which counts as updated for its picture alone.
  EXPECT_TRUE(log_lines().contains(_("log_pull_success", {4, 1})));
}

// --- Changes made here while the answer is on its way -----------------------------------------

TEST_F(PullTest, RowsChangedWhileTheAnswerTravelsStandUnsynced) {
  exec(
      "INSERT INTO products (barcode, name, stock, last_updated, is_synced) VALUES "
      "('p1', 'Tea', 10, '2024-01-01 00:00:00', 1)");
  exec("INSERT INTO customers (name, debt, remote_id, is_synced) VALUES ('Old name', 0, 'c1', 1)");
  // Called after the request has arrived and before the answer goes out. It writes through a
  // connection of its own and commits, which works only if the pull holds no write lock while it
  // waits for the service.
  auto change_here = [](const test::RecordedRequest&) {
    // A sale at the till and a customer renamed, each saved while the service holds its answer.
    auto conn = connect_db();
    conn.execute("UPDATE products SET stock = stock - 1, is_synced = 0 WHERE barcode = 'p1'");
    conn.execute("UPDATE customers SET name = 'New name', is_synced = 0 WHERE remote_id = 'c1'");
    conn.commit();
  };
  // The products path is the first of the cycle, so both changes are saved before any pull has an
  // answer to store. The answer then offers a later stamp and a stock of 50 for the product just
  // sold.
  cloud.on_request("GET", "/stores/s1/products", [&](const test::RecordedRequest& r) {
    change_here(r);
    return CloudReply{200, R"([{"barcode": "p1", "name": "Tea", "stock": 50,
                                "last_updated": "2030-01-01 00:00:00"}])"};
  });
  // This list lacks c1. A synced customer with an id the list lacks would be removed, so the row
  // survives just because the rename saved during the products request marked it as waiting. The
  // customers pull has to see that mark, though it was set after the cycle began.
  answer("/customers", R"({"success": true, "customers": [{"name": "Someone", "debt": 0}]})");
  run_all_pulls(ctx());
  // 10 - 1 = 9: the sale stands. A pull that relied on the rows as they were before its request
  // would have seen a synced product with an older stamp and stored 50.
  EXPECT_EQ(value("SELECT stock FROM products WHERE barcode = 'p1'").toInt(), 9);
  EXPECT_EQ(value("SELECT is_synced FROM products WHERE barcode = 'p1'").toInt(), 0);
  EXPECT_EQ(value("SELECT is_synced FROM customers WHERE name = 'New name'").toInt(), 0);
}

}  // namespace
}  // namespace pos
