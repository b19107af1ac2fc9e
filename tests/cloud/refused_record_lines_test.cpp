// A record a pull refuses for a figure no record here may hold is told by one sync-log line that
// names it and the figure, in the interface language and in the shop's words, once while the
// service keeps giving that figure: again once the figure changes, or after the record was taken
// and then refused again.
#include <gtest/gtest.h>

#include "cloud/pulls/pulls.h"
#include "core/bidi_fence.h"
#include "pulls_fixture.h"
#include "support/language_guard.h"
#include "sync_fixture.h"

namespace pos::test {
namespace {

class RefusedRecordLines : public SyncFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  QStringList cycle_lines() {
    m->wait_for_log();
    {
      std::lock_guard guard(mutex);
      lines.clear();
    }
    cycle();
    m->wait_for_log();
    return logged();
  }
};

// A customer, a supplier and a wage employee, each held here and given an absurd figure by the
// service, over three cycles; a new sale of another customer the service knows waits in each, so
// that each cycle reads the customers list before its upload too.
TEST_P(RefusedRecordLines, NameEachRecordAndItsFigureOnceOverThreeCycles) {
  const LanguageGuard language(GetParam());
  exec(
      "INSERT INTO customers (name, debt, remote_id, is_synced) VALUES ('Nadia', 10, 'n1', 1), "
      "('Samir', 0, 's1', 1)");
  exec("INSERT INTO suppliers (name, debt, is_synced) VALUES ('Karim', 10, 1)");
  exec(
      "INSERT INTO wage_employees (name, balance, remote_id, is_active, is_synced) VALUES "
      "('Lina', 10, 'e1', 1, 1)");
  cloud.on("POST", "/stores/sync", {200, R"({"success": true})"});
  cloud.on("GET", "/stores/s1/customers", {200, R"({"success": true, "customers": [
      {"id": "n1", "name": "Nadia", "debt": 1e308}, {"id": "s1", "name": "Samir", "debt": 0}]})"});
  cloud.on("GET", "/stores/s1/suppliers",
           {200, R"({"suppliers": [{"name": "Karim", "debt": "1000000000000.01"}]})"});
  cloud.on("GET", "/stores/s1/wage-employees", {200, R"({"success": true, "employees": [
      {"id": "e1", "name": "Lina", "balance": -1e999}]})"});

  const QString told[] = {
      _("log_refused_customer", {fenced("Nadia"), fenced("1e+308")}),
      _("log_refused_supplier", {fenced("Karim"), fenced("1000000000000.01")}),
      _("log_refused_wage_employee", {fenced("Lina"), fenced("-∞")}),
  };
  QStringList all;
  QStringList first;
  for (int i = 0; i < 3; ++i) {
    exec(
        "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, is_synced) "
        "VALUES ('Samir', 10, 10, 0)");
    const QStringList lines = cycle_lines();
    if (i == 0) first = lines;
    all << lines;
  }
  for (const QString& line : told) {
    SCOPED_TRACE(line.toStdString());
    EXPECT_FALSE(line.startsWith("log_"));
    EXPECT_EQ(first.count(line), 1) << qPrintable(all.join('\n'));
    EXPECT_EQ(all.count(line), 1) << qPrintable(all.join('\n'));
  }
  // No line counts them without a name, under a table's name.
  for (const char* table : {"customers", "suppliers", "wage_employees"})
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(all.count(_("log_pull_records_skipped", {fenced(table), n})), 0)
          << table << n << "\n"
          << qPrintable(all.join('\n'));
  for (const char* name : {"Nadia", "Karim", "Lina"})
    EXPECT_EQ(value("SELECT COUNT(*) FROM (SELECT debt FROM customers WHERE name = ?1 UNION ALL "
                    "SELECT debt FROM suppliers WHERE name = ?1 UNION ALL SELECT balance FROM "
                    "wage_employees WHERE name = ?1) WHERE debt = 10",
                    {QString::fromUtf8(name)})
                  .toInt(),
              1)
        << name;
}

// The words of each language, which a key missing from one of the tables would leave as the key
// or in another language's words.
TEST(RefusedRecordWords, EachLanguageNamesTheRecordInItsOwnWords) {
  struct Words {
    const char* lang;
    const char* customer;
    const char* supplier;
    const char* employee;
  };
  const Words words[] = {
      {"en", "Customer", "Supplier", "Employee"},
      {"fr", "Le client", "Le fournisseur", "L'employé"},
      {"ar", "العميل", "المورد", "الموظف"},
  };
  for (const Words& w : words) {
    SCOPED_TRACE(w.lang);
    const LanguageGuard language(w.lang);
    const std::pair<const char*, const char*> lines[] = {{"log_refused_customer", w.customer},
                                                         {"log_refused_supplier", w.supplier},
                                                         {"log_refused_wage_employee", w.employee}};
    for (const auto& [key, word] : lines) {
      const QString line = said(_(key, {fenced("Nadia"), fenced("1e+308")}));
      EXPECT_TRUE(line.contains(QString::fromUtf8(word))) << qPrintable(line);
      EXPECT_TRUE(line.contains("Nadia")) << qPrintable(line);
      EXPECT_TRUE(line.contains("1e+308")) << qPrintable(line);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, RefusedRecordLines, ::testing::Values("ar", "en", "fr"));

// One pull over a row held here, the service's figure for it changing from one run to the next.
struct RefusingPull {
  const char* name;
  const char* line;  // the key of the line that names a refused record
  const char* row;
  const char* path;
  const char* answer;  // "%1" for the figure
  void (*pull)(const cloud::RequestContext&);
};

void PrintTo(const RefusingPull& p, std::ostream* os) { *os << p.name; }

const RefusingPull kRefusing[] = {
    {"customers", "log_refused_customer",
     "INSERT INTO customers (name, debt, remote_id, is_synced) VALUES ('Nadia', 10, 'n1', 1)",
     "/customers", R"({"success": true, "customers": [{"id": "n1", "name": "Nadia", "debt": %1}]})",
     cloud::pulls::sync_customer_debts_from_cloud},
    {"suppliers", "log_refused_supplier",
     "INSERT INTO suppliers (name, debt, is_synced) VALUES ('Nadia', 10, 1)", "/suppliers",
     R"({"suppliers": [{"name": "Nadia", "debt": %1}]})", cloud::pulls::pull_suppliers_from_server},
    {"wage_employees", "log_refused_wage_employee",
     "INSERT INTO wage_employees (name, balance, remote_id, is_active, is_synced) VALUES "
     "('Nadia', 10, 'e1', 1, 1)",
     "/wage-employees",
     R"({"success": true, "employees": [{"id": "e1", "name": "Nadia", "balance": %1}]})",
     cloud::pulls::pull_wage_employees_from_cloud},
};

class RefusedRecordOnce : public PullTest, public ::testing::WithParamInterface<RefusingPull> {};

TEST_P(RefusedRecordOnce, IsToldAgainOnlyForAnotherFigureOrAfterItWasTaken) {
  const RefusingPull& p = GetParam();
  exec(QString::fromUtf8(p.row));
  struct Step {
    const char* figure;
    const char* told;  // the figure the line names; none: no line
  };
  const Step steps[] = {
      {"1e308", "1e+308"}, {"1e308", nullptr},  {"1e308", nullptr},
      {"1e999", "∞"},      {"1e999", nullptr},  {"1e308", "1e+308"},
      {"12", nullptr},     {"1e308", "1e+308"}, {"1e308", nullptr},
  };
  int at = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(QString("step %1, %2").arg(++at).arg(s.figure).toStdString());
    answer(p.path, QString::fromUtf8(p.answer).arg(QString::fromUtf8(s.figure)).toUtf8());
    forget_lines();
    p.pull(ctx());
    const QStringList lines = log_lines();
    // Only a line that refuses her names her.
    const QStringList named = lines.filter("Nadia");
    if (s.told) {
      EXPECT_EQ(named, QStringList{_(p.line, {fenced("Nadia"), fenced(s.told)})})
          << qPrintable(lines.join('\n'));
    } else {
      EXPECT_EQ(named, QStringList()) << qPrintable(lines.join('\n'));
    }
    EXPECT_TRUE(lines.filter(_("log_pull_records_skipped", {fenced(p.name), 1})).isEmpty())
        << qPrintable(lines.join('\n'));
  }
}

INSTANTIATE_TEST_SUITE_P(Pulls, RefusedRecordOnce, ::testing::ValuesIn(kRefusing),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pos::test
