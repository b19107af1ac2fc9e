// The debts and balances the service gives, as the customers, suppliers and wage employees pulls
// store them: to the cent, so that what prints is what is held, and only within the bound the
// program's own amount entries keep. A figure beyond it (1e308, or 1e999, which no double holds)
// refuses its record alone, with one line naming it and the figure: the rest of the answer is
// taken.
#include <gtest/gtest.h>

#include "cloud/pulls/pulls.h"
#include "core/bidi_fence.h"
#include "core/qstring_printer.h"
#include "customers/logic/customer_records.h"
#include "pulls_fixture.h"
#include "support/db_rows.h"

namespace pos::test {
namespace {

// One pull over two rows it knows and an answer of three items: the figure under test for the
// first row and for a new record, and a sound one for the second row.
struct FigurePull {
  const char* name;     // the pull's name in its lines
  const char* refused;  // the line that names a record refused
  const char* path;
  const char* rows;    // the first held at 10, the second at 0
  const char* answer;  // "%1" for the figure
  void (*pull)(const cloud::RequestContext&);
  const char* held;  // "name|figure" of every row after
  const char* first;
  const char* added;
  const char* second;
};

const FigurePull kPulls[] = {
    {"customers", "log_refused_customer", "/customers",
     "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES (11, 'Nadia', 10, 'n1', "
     "1), (12, 'Samir', 0, 's1', 1)",
     R"({"success": true, "customers": [{"id": "n1", "name": "Nadia", "debt": %1},
         {"id": "w1", "name": "Walid", "debt": %1}, {"id": "s1", "name": "Samir", "debt": 12}]})",
     cloud::pulls::sync_customer_debts_from_cloud, "SELECT name, debt FROM customers WHERE id > 10",
     "Nadia", "Walid", "Samir"},
    {"suppliers", "log_refused_supplier", "/suppliers",
     "INSERT INTO suppliers (name, debt, is_synced) VALUES ('Karim', 10, 1), ('Ali', 0, 1)",
     R"({"suppliers": [{"name": "Karim", "debt": %1}, {"name": "Omar", "debt": %1},
         {"name": "Ali", "debt": 12}]})",
     cloud::pulls::pull_suppliers_from_server, "SELECT name, debt FROM suppliers", "Karim", "Omar",
     "Ali"},
    {"wage_employees", "log_refused_wage_employee", "/wage-employees",
     "INSERT INTO wage_employees (name, balance, remote_id, is_active, is_synced) VALUES ('Lina', "
     "10, 'e1', 1, 1), ('Sara', 0, 'e3', 1, 1)",
     R"({"success": true, "employees": [{"id": "e1", "name": "Lina", "balance": %1},
         {"id": "e2", "name": "Hadi", "balance": %1}, {"id": "e3", "name": "Sara", "balance": 12}]})",
     cloud::pulls::pull_wage_employees_from_cloud, "SELECT name, balance FROM wage_employees",
     "Lina", "Hadi", "Sara"},
};

class ServiceFigures : public PullTest, public ::testing::WithParamInterface<FigurePull> {};

TEST_P(ServiceFigures, AreTakenToTheCentAndOnlyWithinTheAmountBound) {
  const FigurePull& p = GetParam();
  struct Case {
    const char* figure;
    const char* taken;  // as stored; none when the record is refused
    const char* shown;  // the figure as the line that refuses it names it
  };
  const Case cases[] = {
      {"40.004", "40", nullptr},
      {"40.006", "40.01", nullptr},
      {"-0.004", "0", nullptr},
      {R"("40.004")", "40", nullptr},
      {"999999999999.99", "999999999999.99", nullptr},
      {"1000000000000.01", nullptr, "1000000000000.01"},
      {"1e308", nullptr, "1e+308"},
      {"-1e308", nullptr, "-1e+308"},
      {R"("1e308")", nullptr, "1e308"},
      {"1e999", nullptr, "∞"},
      {"-1e999", nullptr, "-∞"},
  };
  const QString first = QString::fromUtf8(p.first), second = QString::fromUtf8(p.second);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figure);
    exec("DELETE FROM customers WHERE id > 10");
    exec("DELETE FROM suppliers");
    exec("DELETE FROM wage_employees");
    exec(QString::fromUtf8(p.rows));
    answer(p.path, QString::fromUtf8(p.answer).arg(QString::fromUtf8(c.figure)).toUtf8());
    forget_lines();
    p.pull(ctx());
    const QStringList lines = log_lines();
    for (int n = 1; n <= 2; ++n)
      EXPECT_EQ(lines.count(_("log_pull_records_skipped", {fenced(p.name), n})), 0)
          << qPrintable(lines.join('\n'));
    QStringList want{second + "|12"};
    if (c.taken) {
      want << first + "|" + c.taken << QString::fromUtf8(p.added) + "|" + c.taken;
    } else {
      // Refused alone, each with a line of its own that names it and the figure: the row held
      // keeps its figure, the new one is not added, and the rest of the answer is taken.
      want << first + "|10";
      for (const char* refused : {p.first, p.added})
        EXPECT_EQ(lines.count(_(p.refused, {fenced(refused), fenced(c.shown)})), 1)
            << refused << "\n"
            << qPrintable(lines.join('\n'));
    }
    want.sort();
    auto conn = connect_db();
    EXPECT_EQ(row_texts(conn, QString::fromUtf8(p.held)), want);
  }
}

INSTANTIATE_TEST_SUITE_P(Pulls, ServiceFigures, ::testing::ValuesIn(kPulls),
                         [](const auto& info) { return std::string(info.param.name); });

// Nadia's debt comes from the service as 40.004: she is held to owe 40.00, so a payment of the
// 40.00 it shows clears her, and her deletion asks nothing.
TEST_F(PullTest, APaymentOfTheDebtAsItPrintsClearsItAndTheDeletionAsksNothing) {
  for (const bool known : {true, false}) {
    SCOPED_TRACE(known ? "held here" : "new here");
    exec("DELETE FROM customer_payments");
    exec("DELETE FROM deleted_records");
    exec("DELETE FROM customers WHERE name = 'Nadia'");
    if (known)
      exec("INSERT INTO customers (name, debt, remote_id, is_synced) VALUES ('Nadia', 0, 'n1', 1)");
    list_customers(R"({"id": "n1", "name": "Nadia", "debt": 40.004})");
    cloud::pulls::sync_customer_debts_from_cloud(ctx());
    auto conn = connect_db();
    const qint64 nadia = value("SELECT id FROM customers WHERE name = 'Nadia'").toLongLong();
    ASSERT_GT(nadia, 0);
    EXPECT_EQ(value("SELECT debt FROM customers WHERE id = ?", {nadia}).toDouble(), 40.0);
    const customers::CustomerOutcome paid =
        customers::record_customer_payment(conn, nadia, "40.00", "", "Ali");
    ASSERT_TRUE(paid.ok());
    EXPECT_EQ(paid.debt, 0.0);
    const customers::CustomerOutcome deleted = customers::delete_customer(conn, nadia, "Ali");
    EXPECT_TRUE(deleted.ok()) << int(*deleted.refusal);
  }
}

}  // namespace
}  // namespace pos::test
