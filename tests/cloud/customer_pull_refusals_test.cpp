// The customers pull and the items it refuses: an id named twice, an id the service never gives,
// a rename it cannot take, figures that are no numbers. A refused item leaves every row it names
// as it was, its list removes no one, and the half of a customer split here comes back whole. A
// customer made elsewhere under a name a built-in customer shows keeps her money and is told
// once to be renamed; no rename gives one such a name.
#include <gtest/gtest.h>

#include "cloud/pulls/pulls.h"
#include "cloud/sync_payload.h"
#include "core/bidi_fence.h"
#include "core/customer_names.h"
#include "customers/logic/customer_list.h"
#include "customers/logic/customer_records.h"
#include "pulls_fixture.h"
#include "support/db_rows.h"
#include "support/language_guard.h"
#include "support/reserved_lookalikes.h"

namespace pos::test {
namespace {

class CustomerPullRefusals : public PullTest {
 protected:
  // The customers other than the built-in ones, "name|service id|debt".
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
};

// The service's ids are short printable tokens; any other value is odd, whatever its type.
TEST(ServiceIds, AreShortPrintableTokens) {
  struct Case {
    const char* json;
    std::optional<QString> id;  // nullopt: none given
    bool odd;
  };
  const QString longest(64, 'x');
  const Case cases[] = {
      {R"("c1")", "c1", false},
      {"42", "42", false},
      {"42.0", "42", false},
      {R"("a-B_9")", "a-B_9", false},
      {"null", std::nullopt, false},
      {R"("")", std::nullopt, false},
      {R"(" ")", std::nullopt, true},
      {R"("../../etc")", std::nullopt, true},
      {R"("\u202e1")", std::nullopt, true},
      {R"("1e+308")", std::nullopt, true},
      {"1e308", std::nullopt, true},
      {"4.5", std::nullopt, true},
      {"true", std::nullopt, true},
      {R"("٣")", std::nullopt, true},
      {R"("é")", std::nullopt, true},
      {"[1]", std::nullopt, true},
      {R"({"id": 1})", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto v = json::parse(QString::fromUtf8(c.json));
    ASSERT_TRUE(v);
    if (c.odd) {
      EXPECT_THROW(cloud::pulls::service_id(&*v), cloud::pulls::OddId);
    } else {
      EXPECT_EQ(cloud::pulls::service_id(&*v), c.id);
    }
  }
  EXPECT_TRUE(cloud::pulls::is_service_id(longest));
  EXPECT_FALSE(cloud::pulls::is_service_id(longest + "x"));
  EXPECT_EQ(cloud::pulls::service_id(nullptr), std::nullopt);
}

// Samir owes 40 and the list holds no item for his id: a list with a refused item removes no one,
// and each row the refused item names, by its id or its name, stays as it was.
TEST_F(CustomerPullRefusals, ARefusedItemLeavesItsRowsAndRemovesNoOne) {
  const QString cash = QString::fromUtf8(kCashCustomer);
  struct Case {
    const char* why;
    QString items;
    QStringList want;  // besides Samir, who stays
    QString line;      // the sync-log line it leaves, if one of its own
  };
  const Case cases[] = {
      {"an id named twice",
       R"({"id": "n1", "name": "Nadia", "debt": 11},
          {"id": "n1", "name": "Samir", "debt": 12})",
       {"Lina||0", "Nadia|n1|10"},
       _("log_customer_id_twice", {fenced("Nadia"), fenced("Samir")})},
      {"an odd id under Samir's name",
       R"({"id": "n1", "name": "Nadia", "debt": 11},
          {"id": "../../etc", "name": "Samir", "debt": 99})",
       {"Lina||0", "Nadia|n1|11"},
       _("log_customer_odd_id", {fenced("Samir")})},
      {"a rename onto a name kept here",
       R"({"id": "n1", "name": "Lina", "debt": 11})",
       {"Lina||0", "Nadia|n1|10"},
       _("log_customer_rename_blocked", {fenced("Nadia"), fenced("Lina")})},
      {"debts that are no finite numbers",
       R"({"id": "n1", "name": "Nadia", "debt": "lots"},
          {"id": "n9", "name": "Newbie", "debt": "inf"})",
       {"Lina||0", "Nadia|n1|10"},
       _("log_refused_customer", {fenced("Nadia"), fenced("lots")})},
      {"an item without a name under Samir's id",
       R"({"id": "n1", "name": "Nadia", "debt": 11},
          {"id": "s1", "name": ""})",
       {"Lina||0", "Nadia|n1|11"},
       _("log_pull_records_skipped", {fenced("customers"), 1})},
      {"a rename of the cash customer",
       R"({"id": "n1", "name": "Nadia", "debt": 11},
          {"id": "c0", "name": "Cash R"})",
       {"Lina||0", "Nadia|n1|11"},
       _("log_customer_built_in_refused", {_("cash_customer"), fenced("Cash R")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    exec("DELETE FROM customers WHERE id > 10");
    exec("DELETE FROM sales_transactions");
    exec("UPDATE customers SET remote_id = 'c0', is_synced = 1 WHERE name = ?", {cash});
    exec(
        "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
        "(11, 'Nadia', 10, 'n1', 1), (12, 'Samir', 40, 's1', 1), (13, 'Lina', 0, NULL, 0)");
    exec(
        "INSERT INTO sales_transactions (customer_name, total_amount, remaining_debt, "
        "is_synced) VALUES ('Samir', 40, 40, 1)");
    list_customers(c.items);
    const QStringList lines = pull();
    QStringList want = c.want;
    want << "Samir|s1|40";
    EXPECT_EQ(held(), want);
    EXPECT_EQ(lines.count(c.line), 1) << qPrintable(lines.join('\n'));
    EXPECT_EQ(value("SELECT customer_name FROM sales_transactions").toString(), "Samir");
    EXPECT_EQ(value("SELECT name FROM customers WHERE remote_id = 'c0'").toString(), cash);
  }
}

// An id that is none the service gives goes with its item, in the list as in the upload's
// answer: no row takes it, the row of the item's name stays unlinked, and the shop is told.
TEST_F(CustomerPullRefusals, AnOddIdIsRefusedWithItsItem) {
  const QString odd_ids[] = {
      R"(" ")", R"("../../etc")", R"("\u202e")", R"("1e+308")",
      "1e308",  "true",           R"("a:b")",    "\"" + QString(2 * 1024 * 1024, 'a') + "\"",
  };
  for (const QString& odd : odd_ids) {
    SCOPED_TRACE(odd.left(20).toStdString());
    exec("DELETE FROM customers WHERE id > 10");
    exec(
        "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
        "(11, 'Walid', 3, NULL, 1), (12, 'Omar', 0, NULL, 0)");
    list_customers(
        QString(R"({"id": %1, "name": "Walid", "debt": 9}, {"id": %1, "name": "Newbie"})")
            .arg(odd));
    const QStringList lines = pull();
    EXPECT_EQ(held(), (QStringList{"Omar||0", "Walid||3"}));
    EXPECT_EQ(lines.count(_("log_customer_odd_id", {fenced("Walid")})), 1);
    EXPECT_EQ(lines.count(_("log_customer_odd_id", {fenced("Newbie")})), 1);

    cloud::SyncPayload payload;
    {
      auto conn = connect_db();
      payload = cloud::build_sync_payload(conn);
    }
    const QByteArray answer =
        QString(R"({"success": true, "customers": [{"id": 12, "remote_id": %1}]})")
            .arg(odd)
            .toUtf8();
    LogLines taken;
    {
      auto conn = connect_db();
      taken = cloud::pulls::take_uploaded_customer_ids(
          conn, cloud::pulls::read_upload_answer(*cloud::pulls::read_answer(answer)), payload);
    }
    EXPECT_EQ(value("SELECT COALESCE(remote_id, '') FROM customers WHERE id = 12").toString(), "");
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken.front().render(), _("log_customer_odd_id", {fenced("Omar")}));
  }
}

// A file the upload left split: its rows marked sent, the answer's ids never stored. Zed's half
// stands beside Samir's row, whose item the service now names Zed: the next pull makes them one
// Zed at 530, his sales and payment under him, and says so once.
TEST_F(CustomerPullRefusals, ASplitFileHealsOnItsNextPull) {
  exec(
      "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
      "(11, 'Samir', 400, 'c1', 1), (12, 'Zed', 130, NULL, 1)");
  exec(
      "INSERT INTO sales_transactions (customer_name, total_amount, remaining_debt, is_synced) "
      "VALUES ('Samir', 400, 400, 1), ('Zed', 150, 150, 1)");
  exec("INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (12, 20, 1)");
  list_customers(R"({"id": "c1", "name": "Zed", "debt": 530})");
  const QString healed = _("log_customers_split_healed", {fenced("Samir"), fenced("Zed")});
  EXPECT_EQ(pull().count(healed), 1);
  EXPECT_EQ(held(), QStringList{"Zed|c1|530"});
  EXPECT_EQ(value("SELECT id FROM customers WHERE name = 'Zed'").toInt(), 11);
  EXPECT_EQ(value("SELECT group_concat(customer_name) FROM sales_transactions").toString(),
            "Zed,Zed");
  EXPECT_EQ(value("SELECT customer_id FROM customer_payments").toInt(), 11);

  EXPECT_EQ(pull().count(healed), 0);
  EXPECT_EQ(held(), QStringList{"Zed|c1|530"});
}

// Only a row sent without an id is a half of the customer the service renamed: a new row here,
// or one the service knows by an id of its own, keeps its name and blocks the rename, and the
// line says what the shop can do.
TEST_F(CustomerPullRefusals, ARowUnderTheNewNameThatIsNoHalfBlocksTheRename) {
  struct Case {
    const char* zed;  // the row here under the new name
    QString items;
    QStringList want;
  };
  const Case cases[] = {
      {"(12, 'Zed', 130, NULL, 0)",
       R"({"id": "c1", "name": "Zed", "debt": 530})",
       {"Samir|c1|400", "Zed||130"}},
      {"(12, 'Zed', 130, 'c7', 1)",
       R"({"id": "c1", "name": "Zed", "debt": 530}, {"id": "c7", "name": "Zed", "debt": 130})",
       {"Samir|c1|400", "Zed|c7|130"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zed);
    exec("DELETE FROM customers WHERE id > 10");
    exec(QString("INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
                 "(11, 'Samir', 400, 'c1', 1), %1")
             .arg(c.zed));
    list_customers(c.items);
    for (int cycle = 0; cycle < 2; ++cycle) {
      const QStringList lines = pull();
      EXPECT_EQ(held(), c.want);
      EXPECT_EQ(lines.count(_("log_customer_rename_blocked", {fenced("Samir"), fenced("Zed")})), 1);
      EXPECT_EQ(lines.count(_("log_customers_split_healed", {fenced("Samir"), fenced("Zed")})), 0);
    }
  }
}

// A rename onto the name of a customer deleted elsewhere is no refusal: that customer goes first
// and the rename follows on the next pull.
TEST_F(CustomerPullRefusals, ARenameOntoTheNameOfACustomerGoneElsewhereWaitsOnePull) {
  exec(
      "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
      "(11, 'Samir', 400, 'c1', 1), (12, 'Zed', 130, 'c5', 1)");
  list_customers(R"({"id": "c1", "name": "Zed", "debt": 400})");
  QStringList lines = pull();
  EXPECT_EQ(held(), QStringList{"Samir|c1|400"});
  EXPECT_EQ(lines, QStringList{_("log_customers_removed_synced", {1})});
  lines = pull();
  EXPECT_EQ(held(), QStringList{"Zed|c1|400"});
  EXPECT_EQ(lines, QStringList());
}

// The customers the pull's lines tell the shop to rename, of these.
QStringList told_to_rename(const QStringList& lines) {
  QStringList out;
  for (const char* name : {"عميل نقدي", "Cash Customer", "Client Espèces", "Claire"})
    if (lines.contains(_("log_customer_to_rename", {fenced(QString::fromUtf8(name))})))
      out << QString::fromUtf8(name);
  return out;
}

// Nadia owes her sale of 360. The service renames her onto a name a built-in customer shows, in
// one language or another, as typed or as a lookalike: she keeps her name, her sale and her debt
// here, and each pull says so once.
TEST_F(CustomerPullRefusals, ARenameOntoANameABuiltInCustomerShowsIsRefused) {
  QStringList names = {
      "Cash Customer",      "cash  CUSTOMER",         "Client Espèces",
      "عميل نقدي",          "عميل\u200Fنقدي",         "العميـل النقدي",
      "Cash\u200BCustomer", "Dorvane (Online Store)", "Dorvane (Boutique en ligne)",
  };
  for (const char* lookalike : kReservedLookalikes) names << QString::fromUtf8(lookalike);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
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
      EXPECT_EQ(
          lines.count(_("log_customer_rename_shown_refused", {fenced("Nadia"), fenced(name)})), 1)
          << qPrintable(lines.join('\n'));
      EXPECT_EQ(value("SELECT group_concat(customer_name) FROM sales_transactions").toString(),
                "Nadia");
    }
  }
}

// The service renames Nadia, then lists new customers, under names that only hold a built-in
// customer's words: each is a name like any other, taken with no line.
TEST_F(CustomerPullRefusals, ANameOfItsOwnIsTakenAsARenameAndAsANewCustomer) {
  exec(
      "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES (11, 'Nadia', 0, 'n1', "
      "1)");
  QStringList items = {R"({"id": "n1", "name": "Nadia", "debt": 0})"};
  QStringList want = {"Nadia|n1|0"};
  int n = 0;
  for (const char* raw : kNamesOfTheirOwn) {
    const QString name = QString::fromUtf8(raw);
    SCOPED_TRACE(raw);
    list_customers(QString(R"({"id": "n1", "name": "%1", "debt": 0})").arg(name));
    EXPECT_EQ(pull(), QStringList());
    EXPECT_EQ(held(), QStringList{name + "|n1|0"});
    items << QString(R"({"id": "c%1", "name": "%2", "debt": 5})").arg(++n).arg(name);
    want << QString("%1|c%2|5").arg(name).arg(n);
  }
  list_customers(items.join(','));
  EXPECT_EQ(pull(), QStringList{_("log_customers_pulled_new", {3})});
  QStringList got = held();
  got.sort();
  want.sort();
  EXPECT_EQ(got, want);
}

// A customer made elsewhere under a name a screen draws as a built-in customer's, in another
// Unicode form, keeps her money; the pull tells the shop once to rename her, and the customers
// list marks her row, whatever the interface language.
TEST_F(CustomerPullRefusals, ANewCustomerUnderALookalikeIsToldOnceToRename) {
  // The rows pulled come after the ones a shop made here.
  exec("INSERT INTO customers (id, name, debt) VALUES (10, 'Omar', 0)");
  QStringList items;
  QStringList want;
  int n = 0;
  for (const char* raw : kReservedLookalikes) {
    const QString name = QString::fromUtf8(raw);
    ++n;
    items << QString(R"({"id": "c%1", "name": "%2", "debt": %3})").arg(n).arg(name).arg(10 * n);
    want << QString("%1|c%2|%3").arg(name).arg(n).arg(10 * n);
  }
  list_customers(items.join(','));
  const QStringList first = pull();
  want.sort();
  QStringList got = held();
  got.sort();
  EXPECT_EQ(got, want);
  for (const char* raw : kReservedLookalikes) {
    const QString line = _("log_customer_to_rename", {fenced(QString::fromUtf8(raw))});
    EXPECT_EQ(first.count(line), 1) << raw << "\n" << qPrintable(first.join('\n'));
  }
  EXPECT_EQ(pull(), QStringList());
  auto conn = connect_db();
  for (const char* lang : {"ar", "en", "fr"}) {
    SCOPED_TRACE(lang);
    const LanguageGuard language(QString::fromLatin1(lang));
    for (const customers::CustomerListRow& row :
         customers::load_customer_rows(conn, {"", "2000-01-01", "2100-01-01"})) {
      if (row.id <= 10) {
        EXPECT_FALSE(row.to_rename) << row.name.toStdString();
        continue;
      }
      EXPECT_TRUE(row.to_rename) << row.name.toStdString();
      EXPECT_EQ(customers::customer_cell(row, "name"), _("crm_customer_to_rename", {row.name}));
    }
  }
}

// A computer of the previous version made "عميل نقدي" and "Cash Customer" as ordinary credit
// customers, and the service lists a third, "Client Espèces", new here. Each keeps her money;
// the first pull tells the shop to rename each, once; the form and the service rename them away.
TEST_F(CustomerPullRefusals, OldCustomersUnderSuchNamesAreToldOnceAndMayLeaveThem) {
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
  EXPECT_EQ(told_to_rename(first), (QStringList{"عميل نقدي", "Cash Customer", "Client Espèces"}))
      << qPrintable(first.join('\n'));
  for (const QString& line : first) EXPECT_EQ(first.count(line), 1) << qPrintable(line);
  EXPECT_EQ(told_to_rename(pull()), QStringList());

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
  EXPECT_EQ(told_to_rename(after), QStringList()) << qPrintable(after.join('\n'));
  EXPECT_EQ(value("SELECT group_concat(customer_name, ',') FROM (SELECT customer_name FROM "
                  "sales_transactions ORDER BY id)")
                .toString(),
            QString::fromUtf8("عميل نقدي,Samira"));
}

}  // namespace
}  // namespace pos::test
