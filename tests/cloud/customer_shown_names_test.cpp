// The customers pull and the names a built-in customer shows in some language ("Cash Customer",
// "Client Espèces", "عميل نقدي"): no rename from the service gives a customer one, and a customer
// another computer made under one before the forms refused it keeps her money, is told once in
// the sync log to be renamed, and may leave that name.
#include <gtest/gtest.h>

#include "cloud/pulls/pulls.h"
#include "core/customer_names.h"
#include "customers/logic/customer_records.h"
#include "pulls_fixture.h"
#include "support/language_guard.h"
#include "sync_fixture.h"

namespace pos::test {
namespace {

class CustomerShownNames : public PullTest {
 protected:
  // The customers other than the built-in ones, "name|service id|debt", in the order of their
  // texts.
  static QStringList held() {
    auto conn = connect_db();
    return row_texts(conn,
                     "SELECT name, COALESCE(remote_id, ''), debt FROM customers WHERE id > 10");
  }
  QStringList pull() {
    forget_lines();
    cloud::pulls::sync_customer_debts_from_cloud(ctx());
    return log_lines();
  }
  // The lines of the pull telling the shop to rename a customer.
  static QStringList to_rename(const QStringList& lines) {
    QStringList out;
    for (const char* name : {"عميل نقدي", "Cash Customer", "Client Espèces", "Claire"})
      if (lines.contains(_("log_customer_to_rename", {QString::fromUtf8(name)})))
        out << QString::fromUtf8(name);
    return out;
  }
};

// Nadia owes her sale of 360. The service renames her onto a name a built-in customer shows, in
// one language or another, as typed or as a lookalike: she keeps her name, her sale and her debt
// here, and each pull says so once.
TEST_F(CustomerShownNames, ARenameOntoANameABuiltInCustomerShowsIsRefused) {
  const char* const names[] = {
      "Cash Customer",      "cash  CUSTOMER",         "Client Espèces",
      "عميل نقدي",          "عميل\u200Fنقدي",         "العميـل النقدي",
      "Cash\u200BCustomer", "Dorvane (Online Store)", "Dorvane (Boutique en ligne)",
  };
  for (const char* raw : names) {
    const QString name = QString::fromUtf8(raw);
    SCOPED_TRACE(raw);
    exec("DELETE FROM customers WHERE id > 10");
    exec("DELETE FROM sales_transactions");
    exec(
        "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
        "(11, 'Nadia', 360, 'n1', 1)");
    exec(
        "INSERT INTO sales_transactions (customer_name, total_amount, remaining_debt, "
        "is_synced) VALUES ('Nadia', 360, 360, 1)");
    list_customers(QString(R"({"id": "n1", "name": "%1", "debt": 400})").arg(name));
    for (int cycle = 0; cycle < 2; ++cycle) {
      const QStringList lines = pull();
      EXPECT_EQ(held(), QStringList{"Nadia|n1|360"});
      EXPECT_EQ(lines.count(_("log_customer_rename_shown_refused", {"Nadia", name})), 1)
          << qPrintable(lines.join('\n'));
      EXPECT_EQ(value("SELECT group_concat(customer_name) FROM sales_transactions").toString(),
                "Nadia");
    }
  }
}

// A computer of the previous version made "عميل نقدي" and "Cash Customer" as ordinary credit
// customers, and the service lists a third, "Client Espèces", new here. Each keeps her money;
// the first pull tells the shop to rename each, once; the form and the service rename them away.
TEST_F(CustomerShownNames, OldCustomersUnderSuchNamesAreToldOnceAndMayLeaveThem) {
  exec(
      "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
      "(11, 'عميل نقدي', 50, 'c1', 1), (12, 'Cash Customer', 70, 'c2', 1)");
  exec(
      "INSERT INTO sales_transactions (customer_name, total_amount, remaining_debt, "
      "is_synced) VALUES ('عميل نقدي', 50, 50, 1), ('Cash Customer', 70, 70, 1)");
  list_customers(R"({"id": "c1", "name": "عميل نقدي", "debt": 55},
                    {"id": "c2", "name": "Cash Customer", "debt": 70},
                    {"id": "c3", "name": "Client Espèces", "debt": 30},
                    {"id": "c4", "name": "Karim", "debt": 0})");
  const QStringList first = pull();
  EXPECT_EQ(held(), (QStringList{"Cash Customer|c2|70", "Client Espèces|c3|30", "Karim|c4|0",
                                 "عميل نقدي|c1|55"}));
  EXPECT_EQ(to_rename(first), (QStringList{"عميل نقدي", "Cash Customer", "Client Espèces"}))
      << qPrintable(first.join('\n'));
  for (const QString& line : first) EXPECT_EQ(first.count(line), 1) << qPrintable(line);
  EXPECT_EQ(to_rename(pull()), QStringList());

  // The form renames her away from the name, and onto none a built-in customer shows.
  {
    auto conn = connect_db();
    customers::CustomerForm form;
    form.name = "Samira";
    EXPECT_TRUE(customers::update_customer(conn, 12, form, "Ali").ok());
    form.name = "CLIENT\u00A0ESPÈCES";
    EXPECT_EQ(customers::update_customer(conn, 11, form, "Ali").refusal,
              customers::CustomerRefusal::ReservedName);
  }
  // The service renames the third away from it.
  list_customers(R"({"id": "c1", "name": "عميل نقدي", "debt": 55},
                    {"id": "c2", "name": "Cash Customer", "debt": 70},
                    {"id": "c3", "name": "Claire", "debt": 30},
                    {"id": "c4", "name": "Karim", "debt": 0})");
  const QStringList after = pull();
  EXPECT_EQ(held(), (QStringList{"Claire|c3|30", "Karim|c4|0", "Samira|c2|70", "عميل نقدي|c1|55"}));
  EXPECT_EQ(to_rename(after), QStringList()) << qPrintable(after.join('\n'));
  EXPECT_EQ(value("SELECT group_concat(customer_name, ',') FROM (SELECT customer_name FROM "
                  "sales_transactions ORDER BY id)")
                .toString(),
            QString::fromUtf8("عميل نقدي,Samira"));
}

class CustomerShownNamesCycle : public SyncFixture,
                                public ::testing::WithParamInterface<const char*> {
 protected:
  QStringList cycle_lines() {
    {
      std::lock_guard guard(mutex);
      lines.clear();
    }
    cycle();
    m->wait_for_log();
    return logged();
  }
};

// Nadia's sale waits for the upload, so the cycle reads the list before it too: the refused
// rename is told once in each cycle, the customer to rename once at all, in the interface
// language.
TEST_P(CustomerShownNamesCycle, TheRefusalIsToldOnceACycleAndTheNameToChangeOnce) {
  const LanguageGuard language(GetParam());
  exec(
      "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
      "(11, 'Nadia', 0, 'n1', 1), (12, 'Cash Customer', 70, 'c2', 1)");
  exec(
      "INSERT INTO sales_transactions (customer_name, total_amount, remaining_debt, "
      "is_synced) VALUES ('Nadia', 360, 360, 0)");
  cloud.on("POST", "/stores/sync", {200, R"({"success": true})"});
  cloud.on("GET", "/stores/s1/customers", {200, R"({"success": true, "customers": [
      {"id": "n1", "name": "Cash Customer", "debt": 360},
      {"id": "c2", "name": "Cash Customer", "debt": 70}]})"});
  const QString refused = _("log_customer_rename_shown_refused", {"Nadia", "Cash Customer"});
  const QString rename = _("log_customer_to_rename", {"Cash Customer"});
  EXPECT_FALSE(refused.startsWith("log_"));
  EXPECT_FALSE(rename.startsWith("log_"));
  const QStringList first = cycle_lines();
  const QStringList second = cycle_lines();
  EXPECT_EQ(first.count(refused), 1) << qPrintable(first.join('\n'));
  EXPECT_EQ(second.count(refused), 1) << qPrintable(second.join('\n'));
  EXPECT_EQ(first.count(rename), 1) << qPrintable(first.join('\n'));
  EXPECT_EQ(second.count(rename), 0) << qPrintable(second.join('\n'));
  EXPECT_EQ(value("SELECT name FROM customers WHERE id = 11").toString(), "Nadia");
  EXPECT_EQ(value("SELECT customer_name FROM sales_transactions").toString(), "Nadia");
}

INSTANTIATE_TEST_SUITE_P(Languages, CustomerShownNamesCycle, ::testing::Values("ar", "en", "fr"));

}  // namespace
}  // namespace pos::test
