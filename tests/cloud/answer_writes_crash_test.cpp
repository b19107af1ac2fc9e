// Every push and upload marks what it sent in the same write as what the service's answer gave
// (an id, the mark that keeps a record the service holds from being posted twice): whatever
// stops that write (kill -9, an I/O error, a full disk, no memory), a record is marked sent with
// what its answer gave, or it stays pending, goes again and gets the same answer, so the service
// ends holding each record once.
#include <gtest/gtest.h>

#include <functional>

#include "answer_faults.h"
#include "cloud/cloud_sync_manager.h"
#include "cloud/pushes.h"
#include "core/db.h"
#include "support/db_rows.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

using test::SqliteFault;

// The request whose answer is written, and the record it carries.
struct Made {
  qint64 id = 0;
  QString method = "POST";
  QString path;
};

class Shop : public test::FaultableFiles, public ::testing::Test, public test::DbRows {
 protected:
  Shop() { test::register_with(manager, service.base_url()); }

 public:
  void send(const QString& sender) {
    set_app_base_dir_for_tests(dir.path());
    test::send(sender, manager);
  }

  test::TempProgramDir dir;
  test::FakeCloudService service{"s1", "key-1"};
  CloudSyncManager manager;
};

struct AnsweredRecord {
  const char* name;
  QString sender;  // as test::send names it
  std::function<Made(Shop&)> make;
  // Of the record (its id bound): whether it is marked sent, and whether what its answer gave
  // is kept with it.
  QString state;
  QStringList held;      // what the service counts one of for each record
  bool removes = false;  // the service ends holding none of them
};

QString push(cloud::PushKind kind) { return QString("push:%1").arg(static_cast<int>(kind)); }

// A record the service holds under a creating POST is marked sent only with the mark that keeps
// a later change of it here from posting it again.
QString marked_with_its_push_mark(const char* table) {
  return QString(
             "SELECT t.is_synced = 1, EXISTS (SELECT 1 FROM cloud_push_marks m WHERE "
             "m.table_name = '%1' AND m.row_id = t.id) FROM %1 t WHERE t.id = ?")
      .arg(table);
}
QString marked_with_its_id(const char* table) {
  return QString("SELECT is_synced = 1, COALESCE(remote_id, '') <> '' FROM %1 WHERE id = ?")
      .arg(table);
}

const char* kReceipt =
    "INSERT INTO purchase_receipts (supplier_name, paid_amount, items_json, date, is_synced) "
    "VALUES ('Karim', 0, '[{\"barcode\": \"T1\", \"name\": \"Tea\", \"qty\": 1, \"cost\": 5}]', "
    "'2030-01-02', 0)";

const std::vector<AnsweredRecord>& answered_records() {
  static const std::vector<AnsweredRecord> kinds = {
      {"CustomerPayment",
       push(cloud::PushKind::CustomerPayments),
       [](Shop& shop) {
         // The service takes a payment only under a customer it holds.
         qint64 samir = Shop::value("SELECT id FROM customers WHERE name = 'Samir'").toLongLong();
         if (samir == 0) {
           samir = Shop::insert("INSERT INTO customers (name, is_synced) VALUES ('Samir', 0)");
           shop.send("upload");
         }
         return Made{Shop::insert("INSERT INTO customer_payments (customer_id, amount, date, "
                                  "is_synced) VALUES (?, 5, '2030-01-02', 0)",
                                  {samir}),
                     "POST", "/stores/s1/customer-payments"};
       },
       marked_with_its_push_mark("customer_payments"),
       {"customer_payments"}},
      {"SupplierPayment",
       push(cloud::PushKind::SupplierPayments),
       [](Shop&) {
         return Made{Shop::insert("INSERT INTO supplier_transactions (supplier_name, type, amount, "
                                  "date, is_synced) VALUES ('Karim', 'سداد دين', 10, "
                                  "'2030-01-02', 0)"),
                     "POST", "/stores/s1/supplier-payments"};
       },
       marked_with_its_push_mark("supplier_transactions"),
       {"supplier_transactions"}},
      {"Expense",
       push(cloud::PushKind::Expenses),
       [](Shop&) {
         return Made{Shop::insert("INSERT INTO expenses (title, amount, date, is_synced) VALUES "
                                  "('Rent', 30, '2030-01-02', 0)"),
                     "POST", "/stores/s1/expenses"};
       },
       marked_with_its_push_mark("expenses"),
       {"expenses"}},
      {"PurchaseReceipt",
       push(cloud::PushKind::PurchaseReceipts),
       [](Shop&) {
         return Made{Shop::insert(kReceipt), "POST", "/stores/s1/purchase-receipt"};
       },
       marked_with_its_id("purchase_receipts"),
       {"receipts"}},
      {"WageEmployee",
       push(cloud::PushKind::WageEmployees),
       [](Shop&) {
         return Made{Shop::insert("INSERT INTO wage_employees (name, monthly_salary, is_synced) "
                                  "VALUES ('Omar', 1000, 0)"),
                     "POST", "/stores/s1/wage-employees"};
       },
       marked_with_its_id("wage_employees"),
       {"wage_employees"}},
      {"WageEntry",
       push(cloud::PushKind::WageTransactions),
       [](Shop& shop) {
         // An entry goes under its employee's id at the service.
         if (Shop::value("SELECT COUNT(*) FROM wage_employees").toInt() == 0) {
           Shop::exec("INSERT INTO wage_employees (name, is_synced) VALUES ('Omar', 0)");
           shop.send(push(cloud::PushKind::WageEmployees));
         }
         const qint64 omar = Shop::value("SELECT id FROM wage_employees").toLongLong();
         const QString remote = Shop::value("SELECT remote_id FROM wage_employees").toString();
         return Made{Shop::insert("INSERT INTO wage_transactions (employee_id, type, amount, date, "
                                  "is_synced) VALUES (?, 'due', 10, '2030-01-02', 0)",
                                  {omar}),
                     "POST", "/stores/s1/wage-employees/" + remote + "/transactions"};
       },
       marked_with_its_push_mark("wage_transactions"),
       {"wage_transactions"}},
      {"ActivityRow",
       "activity",
       [](Shop&) {
         return Made{Shop::insert("INSERT INTO activity_log (user_name, action_type, entity_type, "
                                  "entity_name, details, is_synced) VALUES ('Ali', 'sale', "
                                  "'sale', 'Tea', '1 x 100', 0)"),
                     "POST", "/stores/s1/activity_log/batch"};
       },
       // The answer gives nothing to keep: the mark alone.
       "SELECT is_synced = 1, is_synced = 1 FROM activity_log WHERE id = ?",
       {"activity"}},
      {"ReceiptDeletion",
       "deletions",
       [](Shop& shop) {
         const qint64 receipt = Shop::insert(kReceipt);
         shop.send(push(cloud::PushKind::PurchaseReceipts));
         const QString remote =
             Shop::value("SELECT remote_id FROM purchase_receipts WHERE id = ?", {receipt})
                 .toString();
         Shop::exec("DELETE FROM purchase_receipts WHERE id = ?", {receipt});
         return Made{Shop::insert("INSERT INTO deleted_records (table_name, remote_id) VALUES "
                                  "('purchase_receipts', ?)",
                                  {remote}),
                     "DELETE", "/stores/s1/purchase-receipt/" + remote};
       },
       // A relayed deletion is marked by its tombstone going.
       "SELECT COUNT(*) = 0, COUNT(*) = 0 FROM deleted_records WHERE id = ?",
       {"receipts"},
       true},
      {"UploadedCustomerAndOrder",
       "upload",
       [](Shop&) {
         Shop::exec(
             "INSERT INTO production_orders (finished_barcode, finished_name, "
             "produced_qty, is_synced) VALUES ('F1', 'Bread', 2, 0)");
         const int n = Shop::value("SELECT COUNT(*) FROM customers").toInt();
         return Made{Shop::insert("INSERT INTO customers (name, is_synced) VALUES (?, 0)",
                                  {QString("Customer %1").arg(n)}),
                     "POST", "/stores/sync"};
       },
       marked_with_its_id("customers"),
       {"production_orders"}},
  };
  return kinds;
}

class AnswerWrites : public Shop, public ::testing::WithParamInterface<size_t> {
 protected:
  const AnsweredRecord& kind() const { return answered_records()[GetParam()]; }
  // Marked sent, and what its answer gave kept: "1|1"; pending: "0|0".
  static QString state_of(const AnsweredRecord& kind, const Made& made) {
    const auto row = connect_db().fetch_one(kind.state, {made.id});
    return row ? QString("%1|%2").arg(row->integer(0)).arg(row->integer(1)) : "gone";
  }
  // The record sent again without a stop: marked with its answer, and the service holds each
  // record once.
  void sent_again_whole(const Made& made, int records) {
    send(kind().sender);
    EXPECT_EQ(state_of(kind(), made), "1|1");
    for (const QString& held : kind().held)
      EXPECT_EQ(service.count(held), kind().removes ? 0 : records) << qPrintable(held);
  }
};

// A fault at each SQLite call from the answer on, each on one more record of the kind.
TEST_P(AnswerWrites, AFailedWriteAtEachPointLeavesTheAnswerWithItsMarksOrNeither) {
  set_app_base_dir_for_tests(dir.path());
  int records = 0;
  for (const SqliteFault fault :
       {SqliteFault::io, SqliteFault::disk_full, SqliteFault::allocation}) {
    int points = 0;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(testing::Message() << "fault " << int(fault) << " at call " << nth);
      const Made made = kind().make(*this);
      ++records;
      bool reached = false;
      {
        test::AnswerFault armed(service, made.method, made.path, fault, nth);
        send(kind().sender);
        reached = armed.reached();
      }
      const QString state = state_of(kind(), made);
      EXPECT_TRUE(state == "1|1" || state == "0|0") << qPrintable(state);
      sent_again_whole(made, records);
      if (HasFailure()) return;
      if (!reached || state == "1|1") break;
      ++points;
    }
    EXPECT_GT(points, 0) << int(fault);
  }
}

// The sender runs as a child process killed at each file read, write or sync from the answer on,
// until one ends before the kill.
TEST_P(AnswerWrites, AKillAtEachPointOfTheAnswerLeavesItWithItsMarksOrNeither) {
  set_app_base_dir_for_tests(dir.path());
  int killed = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(testing::Message() << "killed at call " << nth);
    const Made made = kind().make(*this);
    const bool stopped =
        test::kill_child_in_answer(service, made.method, made.path, dir.path(), kind().sender, nth);
    const QString state = state_of(kind(), made);
    EXPECT_TRUE(state == "1|1" || state == "0|0") << qPrintable(state);
    sent_again_whole(made, nth);
    if (HasFailure() || !stopped) break;
    ++killed;
  }
  EXPECT_GT(killed, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnswerWrites,
                         ::testing::Range(size_t(0), answered_records().size()),
                         [](const auto& info) { return answered_records()[info.param].name; });

// The kinds a page may answer in the service's place: the upload and the creating pushes.
std::vector<size_t> answered_by_the_service() {
  std::vector<size_t> out;
  for (size_t i = 0; i < answered_records().size(); ++i) {
    const QString& sender = answered_records()[i].sender;
    if (sender == "upload" || sender.startsWith("push:")) out.push_back(i);
  }
  return out;
}

using PageThenAnswer = AnswerWrites;

// A page answers the record first, which leaves it pending and writes nothing of it; the
// service's answer that comes next is written whole or not at all, whatever kills the sender.
TEST_P(PageThenAnswer, AKillAtEachPointOfTheAnswerAfterAPageLeavesItsMarksOrNeither) {
  set_app_base_dir_for_tests(dir.path());
  int killed = 0;
  for (int nth = 1;; nth += 3) {
    SCOPED_TRACE(testing::Message() << "killed at call " << nth);
    const Made made = kind().make(*this);
    service.answer_next_with_page(made.method, made.path,
                                  {200, "<html><body>Sign in first</body></html>", "text/html"});
    send(kind().sender);
    EXPECT_EQ(state_of(kind(), made), "0|0") << "marked on a page";
    const bool stopped =
        test::kill_child_in_answer(service, made.method, made.path, dir.path(), kind().sender, nth);
    const QString state = state_of(kind(), made);
    EXPECT_TRUE(state == "1|1" || state == "0|0") << qPrintable(state);
    sent_again_whole(made, killed + 1);
    if (HasFailure() || !stopped) break;
    ++killed;
  }
  EXPECT_GT(killed, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PageThenAnswer, ::testing::ValuesIn(answered_by_the_service()),
                         [](const auto& info) { return answered_records()[info.param].name; });

}  // namespace
}  // namespace pos
