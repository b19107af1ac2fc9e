// Two computers of one store against the stand-in service, one of them restoring an older
// backup of itself and the other reset to an empty store: the ids each hands out after that never
// take the keys of records the service already holds, so every record reaches it exactly once
// and both computers end with the same debts.
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <map>
#include <memory>

#include "cloud/cloud_sync_manager.h"
#include "cloud/sync_cycle.h"
#include "core/data_clearing.h"
#include "core/database_backup.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "core/schema.h"
#include "customers/logic/customer_records.h"
#include "expenses/logic/wage_store.h"
#include "sales/logic/sale_store.h"
#include "suppliers/logic/supplier_ledger.h"
#include "support/db_rows.h"
#include "support/fake_cloud_service.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

class RecordsAfterResetAndRestore : public ::testing::Test {
 protected:
  // One run of the program on a computer: the start-up, then its sync cycles on this thread.
  struct Run {
    explicit Run(const test::TempProgramDir& folder, const QString& url) : dir(folder) {
      start();
      manager = std::make_unique<CloudSyncManager>();
      manager->set_server_url(url);
      manager->set_store_id(QString("s1"));
      manager->set_api_key(QString("key-1"));
      manager->set_pause_function([](std::chrono::milliseconds) {});
    }
    void start() const {
      set_app_base_dir_for_tests(dir.path());
      drop_cached_connections();
      remove_restore_leftovers();
      ASSERT_TRUE(check_program_database().ok);
      init_db();
    }
    void cycle() const {
      set_app_base_dir_for_tests(dir.path());
      manager->push_state()->tuning.timeout = 0.5;
      manager->is_syncing = true;
      cloud::run_sync(manager->request_context(), {manager->push_state(), suppliers::note_paid});
      manager->is_syncing = false;
      manager->wait_for_log();
    }
    const test::TempProgramDir& dir;
    std::unique_ptr<CloudSyncManager> manager;
  };

  static db::Connection on(const test::TempProgramDir& computer) {
    set_app_base_dir_for_tests(computer.path());
    return connect_db();
  }
  static sales::ConnectionFactory factory(const test::TempProgramDir& computer) {
    return [path = computer.path()] {
      set_app_base_dir_for_tests(path);
      return connect_db();
    };
  }
  static qint64 customer(const test::TempProgramDir& computer, const QString& name) {
    auto conn = on(computer);
    if (const auto row = conn.fetch_one("SELECT id FROM customers WHERE name = ?", {name}))
      return row->integer(0);
    customers::CustomerForm form;
    form.name = name;
    const auto added = customers::add_customer(conn, form, "Ali");
    EXPECT_TRUE(added.ok());
    return added.id;
  }
  static void pay(const test::TempProgramDir& computer, const QString& name, const char* amount) {
    const qint64 id = customer(computer, name);
    auto conn = on(computer);
    ASSERT_TRUE(customers::record_customer_payment(conn, id, amount, "", "Ali").ok()) << amount;
  }
  static void sell_on_credit(const test::TempProgramDir& computer, const QString& name,
                             double price) {
    customer(computer, name);
    sales::SaleRequest sale;
    sale.lines = {sales::cart_line("Tea", 1, price, "T1")};
    sale.customer = name;
    sale.payment_label = "(دين) أجل";
    sale.credit_payment = true;
    sale.paid_text = "0";
    ASSERT_TRUE(sales::save_sale(factory(computer), sale).sale) << price;
  }
  static qint64 wage_employee(const test::TempProgramDir& computer, const QString& name) {
    const auto added =
        expenses::add_wage_employee(factory(computer), {name, "", "", "1000", "", "Ali"});
    EXPECT_EQ(added.refusal, std::nullopt);
    return added.id;
  }
  static void wage_due(const test::TempProgramDir& computer, const QString& name,
                       const char* amount) {
    const qint64 id =
        on(computer).scalar("SELECT id FROM wage_employees WHERE name = ?", {name}).toLongLong();
    ASSERT_GT(id, 0);
    ASSERT_EQ(
        expenses::record_wage_transaction(
            factory(computer), {id, expenses::WageTransactionType::Due, amount, "", name, "Ali"})
            .refusal,
        std::nullopt)
        << amount;
  }
  void stock_tea_on_both(const QString& category = {}) const {
    for (const auto* computer : {&a, &b}) {
      auto conn = on(*computer);
      conn.execute(
          "INSERT INTO products (barcode, name, unit, stock, cost, price, is_synced) "
          "VALUES ('T1', 'Tea', 'قطعة|1', 1000, 1, 10, 1)");
      if (!category.isEmpty()) conn.execute("INSERT INTO categories (name) VALUES (?)", {category});
      conn.commit();
    }
  }
  // The rows of a query, each as its values; a multiset, so a record held twice shows.
  static QStringList rows(const test::TempProgramDir& computer, const QString& sql) {
    auto conn = on(computer);
    return test::row_texts(conn, sql);
  }

  test::TempProgramDir a;
  test::TempProgramDir b;
  test::FakeCloudService service{"s1", "key-1"};
};

TEST_F(RecordsAfterResetAndRestore, EveryRecordReachesTheServiceOnceAndBothShowTheSameDebts) {
  stock_tea_on_both();
  auto on_a = std::make_unique<Run>(a, service.base_url());
  auto on_b = std::make_unique<Run>(b, service.base_url());

  // A: a credit sale and a payment reach the service; a second payment is still waiting when
  // the backup is made.
  sell_on_credit(a, "Samir", 100);
  pay(a, "Samir", "10");
  on_a->cycle();
  pay(a, "Samir", "11");
  set_app_base_dir_for_tests(a.path());
  ASSERT_TRUE(backup_database(a.file("backup.db")).ok);
  // After the backup: a payment and a sale, sent with the one still waiting.
  pay(a, "Samir", "12");
  sell_on_credit(a, "Samir", 50);
  on_a->cycle();
  ASSERT_EQ(service.count("customer_payments"), 3);

  // B: its own customer, a credit sale and a payment, sent; then a factory reset.
  sell_on_credit(b, "Nadia", 40);
  pay(b, "Nadia", "15");
  on_b->cycle();
  ASSERT_EQ(service.count("customer_payments"), 4);
  ASSERT_EQ(service.count("sales"), 3);
  on_b.reset();
  set_app_base_dir_for_tests(b.path());
  ASSERT_TRUE(clear_operational_data());

  // A goes back to its backup (the program ends with it; one process here holds both computers,
  // so B starts again only after it).
  set_app_base_dir_for_tests(a.path());
  const auto restored = restore_database(a.file("backup.db"));
  ASSERT_TRUE(restored.ok) << restored.error.toStdString();
  on_a.reset();
  on_a = std::make_unique<Run>(a, service.base_url());
  on_b = std::make_unique<Run>(b, service.base_url());

  // B's first records after the reset take ids 1 again.
  sell_on_credit(b, "Nadia", 25);
  pay(b, "Nadia", "14");
  EXPECT_EQ(on(b).scalar("SELECT MAX(id) FROM customer_payments").toInt(), 1);
  EXPECT_EQ(on(b).scalar("SELECT MAX(id) FROM sales_transactions").toInt(), 1);
  // A records more, and the payment that waited at the backup goes again under its key.
  pay(a, "Samir", "13");
  sell_on_credit(a, "Samir", 30);

  // The payments pull runs before the customers pull, so a computer that lacks a customer gets
  // the customer's payments one cycle later.
  for (int round = 0; round < 2; ++round) {
    on_a->cycle();
    on_b->cycle();
  }

  // Six payments and five sales, each once at the service and once on each computer.
  EXPECT_EQ(service.count("customer_payments"), 6);
  EXPECT_EQ(service.count("sales"), 5);
  const QString payments =
      "SELECT c.name, p.amount FROM customer_payments p JOIN customers c ON c.id = p.customer_id";
  const QStringList all_payments = {"Nadia|14", "Nadia|15", "Samir|10",
                                    "Samir|11", "Samir|12", "Samir|13"};
  EXPECT_EQ(rows(a, payments), all_payments);
  EXPECT_EQ(rows(b, payments), all_payments);
  const QString sales = "SELECT customer_name, total_amount FROM sales_transactions";
  const QStringList all_sales = {"Nadia|25", "Nadia|40", "Samir|100", "Samir|30", "Samir|50"};
  EXPECT_EQ(rows(a, sales), all_sales);
  EXPECT_EQ(rows(b, sales), all_sales);
  // 180 sold to Samir, 46 paid; 65 to Nadia, 29 paid.
  const QString debts = "SELECT name, debt FROM customers WHERE name IN ('Samir', 'Nadia')";
  EXPECT_EQ(rows(a, debts), (QStringList{"Nadia|36", "Samir|134"}));
  EXPECT_EQ(rows(b, debts), rows(a, debts));
  // The payment that waited at the backup was sent twice under one key, the service keeping one.
  std::map<QString, int> sent_under;
  for (const auto& request : service.stand_in().requests_to("POST", "/stores/s1/customer-payments"))
    ++sent_under[request.header("Idempotency-Key").value_or(QString())];
  EXPECT_EQ(sent_under.size(), 6u);
  EXPECT_EQ(std::count_if(sent_under.begin(), sent_under.end(),
                          [](const auto& key) { return key.second == 2; }),
            1);
  for (const auto* computer : {&a, &b})
    EXPECT_EQ(on(*computer)
                  .scalar("SELECT COUNT(*) FROM customer_payments WHERE is_synced = 0 "
                          "OR is_synced IS NULL")
                  .toInt(),
              0);
}

// A computer reset by mistake and brought back from the backup made before: what waited in the
// backup and reached the service before the reset goes again under the identity it was made with.
TEST_F(RecordsAfterResetAndRestore, ABackupRestoredAfterAResetSendsNoRecordTwice) {
  // A category goes with every upload, so a computer with nothing of its own to send still
  // pulls.
  stock_tea_on_both("Drinks");
  auto on_a = std::make_unique<Run>(a, service.base_url());
  auto on_b = std::make_unique<Run>(b, service.base_url());
  wage_employee(a, "Omar");
  on_a->cycle();

  // Waiting when the backup is made: a sale, a payment and a wage entry.
  sell_on_credit(a, "Samir", 100);
  pay(a, "Samir", "10");
  wage_due(a, "Omar", "400");
  set_app_base_dir_for_tests(a.path());
  ASSERT_TRUE(backup_database(a.file("backup.db")).ok);
  // More of each, sent with them.
  sell_on_credit(a, "Samir", 50);
  pay(a, "Samir", "12");
  wage_due(a, "Omar", "100");
  on_a->cycle();
  ASSERT_EQ(service.count("sales"), 2);
  ASSERT_EQ(service.count("customer_payments"), 2);
  ASSERT_EQ(service.count("wage_transactions"), 2);
  on_b->cycle();

  // The reset, then last night's backup.
  on_a.reset();
  set_app_base_dir_for_tests(a.path());
  ASSERT_TRUE(clear_operational_data());
  const auto restored = restore_database(a.file("backup.db"));
  ASSERT_TRUE(restored.ok) << restored.error.toStdString();
  // The restore holds the cycles of this process until the program ends with it.
  on_b.reset();
  on_a = std::make_unique<Run>(a, service.base_url());
  on_b = std::make_unique<Run>(b, service.base_url());
  // Two rounds, then each kind as often as the service should hold it.
  const auto sync_and_count = [&](int each) {
    for (int round = 0; round < 2; ++round) {
      on_a->cycle();
      on_b->cycle();
    }
    for (const char* kind : {"sales", "customer_payments", "wage_transactions"})
      EXPECT_EQ(service.count(kind), each) << kind;
  };
  sync_and_count(2);

  // Records made after it are new ones.
  sell_on_credit(a, "Samir", 30);
  pay(a, "Samir", "13");
  wage_due(a, "Omar", "50");
  sync_and_count(3);
  const QString sales = "SELECT customer_name, total_amount FROM sales_transactions";
  const QStringList all_sales = {"Samir|100", "Samir|30", "Samir|50"};
  EXPECT_EQ(rows(a, sales), all_sales);
  EXPECT_EQ(rows(b, sales), all_sales);
  const QString payments =
      "SELECT c.name, p.amount FROM customer_payments p JOIN customers c ON c.id = p.customer_id";
  const QStringList all_payments = {"Samir|10", "Samir|12", "Samir|13"};
  EXPECT_EQ(rows(a, payments), all_payments);
  EXPECT_EQ(rows(b, payments), all_payments);
  const QString wages = "SELECT type, amount FROM wage_transactions";
  const QStringList all_wages = {"due|100", "due|400", "due|50"};
  EXPECT_EQ(rows(a, wages), all_wages);
  EXPECT_EQ(rows(b, wages), all_wages);
  // 180 sold, 35 paid; 550 due to Omar.
  const QString debts = "SELECT name, debt FROM customers WHERE name = 'Samir'";
  EXPECT_EQ(rows(a, debts), QStringList{"Samir|145"});
  EXPECT_EQ(rows(b, debts), rows(a, debts));
  EXPECT_DOUBLE_EQ(service.customer_debt("Samir"), 145);
  const QString balances = "SELECT name, balance FROM wage_employees";
  EXPECT_EQ(rows(a, balances), QStringList{"Omar|550"});
  EXPECT_EQ(rows(b, balances), rows(a, balances));
  // The activity rows that waited in the backup went again under their identity: each row of the
  // log once at the service and on both computers.
  const QString log = "SELECT user_name, action_type, details, timestamp FROM activity_log";
  const QStringList log_a = rows(a, log);
  EXPECT_EQ(log_a.size(), service.count("activity"));
  EXPECT_EQ(QSet<QString>(log_a.begin(), log_a.end()).size(), log_a.size());
  EXPECT_EQ(rows(b, log), log_a);
}

// A wage entry whose answer was lost just before a reset, which keeps the wage book, goes again
// under the key it was made with, so the service and the other computer hold it once.
TEST_F(RecordsAfterResetAndRestore, AWageEntryWhoseAnswerWasLostBeforeAResetArrivesOnce) {
  auto on_a = std::make_unique<Run>(a, service.base_url());
  auto on_b = std::make_unique<Run>(b, service.base_url());
  wage_employee(a, "Omar");
  on_a->cycle();
  const QString omar = on(a).scalar("SELECT remote_id FROM wage_employees").toString();
  ASSERT_FALSE(omar.isEmpty());
  wage_due(a, "Omar", "400");
  service.delay_next_answer("POST", "/wage-employees/" + omar + "/transactions",
                            std::chrono::milliseconds(900));
  on_a->cycle();
  ASSERT_EQ(on(a).scalar("SELECT is_synced FROM wage_transactions").toInt(), 0);
  ASSERT_EQ(service.count("wage_transactions"), 1);

  on_a.reset();
  set_app_base_dir_for_tests(a.path());
  ASSERT_TRUE(clear_operational_data());
  on_a = std::make_unique<Run>(a, service.base_url());
  for (int round = 0; round < 2; ++round) {
    on_a->cycle();
    on_b->cycle();
  }

  EXPECT_EQ(on(a).scalar("SELECT is_synced FROM wage_transactions").toInt(), 1);
  EXPECT_EQ(service.count("wage_transactions"), 1);
  const auto sent =
      service.stand_in().requests_to("POST", "/stores/s1/wage-employees/" + omar + "/transactions");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
  EXPECT_EQ(rows(b, "SELECT type, amount FROM wage_transactions"), QStringList{"due|400"});
  EXPECT_EQ(rows(b, "SELECT name, balance FROM wage_employees"), QStringList{"Omar|400"});
}

}  // namespace
}  // namespace pos
