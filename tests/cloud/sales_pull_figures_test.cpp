// The sales pull takes no figures a sale may not hold: a sale of the service's list whose amounts
// are not finite numbers, are negative or do not add up is refused whole, the sale here keeping
// every value it has, and the sync log names it once a cycle, in the interface language.
#include <gtest/gtest.h>

#include "cloud/pulls/pulls.h"
#include "core/bidi_fence.h"
#include "core/format.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "customers/logic/customer_history.h"
#include "pulls_fixture.h"
#include "support/language_guard.h"

namespace pos {
namespace {

using test::SalesPullTest;

class SalesFigures : public SalesPullTest {
 protected:
  // A linked, synced credit sale of Karim's: 40, nothing paid, his debt 140 after it.
  void linked_sale(const QString& remote) {
    exec(
        "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, "
        "remaining_debt, payment_method, items_detail, date, customer_debt_after, remote_id, "
        "is_synced) VALUES ('Karim', 40, 0, 40, 'credit', 'Tea#1#40#40#T1', ?, 140, ?, 1)",
        {"d-" + remote, remote});
  }
  static QString row(const QString& remote) {
    return value(
               "SELECT customer_name || '|' || total_amount || '|' || paid_amount || '|' || "
               "remaining_debt || '|' || payment_method || '|' || items_detail || '|' || "
               "customer_debt_after || '|' || is_synced FROM sales_transactions WHERE "
               "remote_id = ?",
               {remote})
        .toString();
  }
  // The service's item for that sale, moved to Nadia with new lines and a cash payment.
  static QString item(const QString& remote, const QString& figures) {
    return QString(R"({"id": "%1", "customer_name": "Nadia", "date": "d-%1", %2,
        "payment_method": "cash", "items_detail": [{"name": "Tea", "quantity": 2, "price": 20,
        "total": 40, "barcode": "T1"}]})")
        .arg(remote, figures);
  }
  static QString refused(const QString& remote, const char* reason) {
    return _("log_sale_refused_figures", {fenced(remote), fenced("Nadia"), fenced("d-" + remote),
                                          _(QString::fromLatin1(reason))});
  }
};

struct OddFigures {
  const char* id;
  const char* figures;
  const char* reason;
};

TEST_F(SalesFigures, ALinkedSaleWithFiguresNoSaleMayHoldKeepsAllItsValues) {
  exec("INSERT INTO customers (name, debt, is_synced) VALUES ('Karim', 140, 1), ('Nadia', 0, 1)");
  const OddFigures cases[] = {
      {"neg", R"("total_amount": -1000, "paid_amount": 0, "remaining_debt": 0)",
       "log_sale_figures_negative"},
      {"nan", R"("total_amount": NaN, "paid_amount": 0, "remaining_debt": 40)",
       "log_sale_figures_not_a_number"},
      {"inf", R"("total_amount": Infinity, "paid_amount": 0, "remaining_debt": 40)",
       "log_sale_figures_out_of_range"},
      {"huge", R"("total_amount": 1e308, "paid_amount": 0, "remaining_debt": 1e308)",
       "log_sale_figures_out_of_range"},
      {"text", R"("total_amount": "forty", "paid_amount": 0, "remaining_debt": 40)",
       "log_sale_figures_not_a_number"},
      {"null", R"("total_amount": 40, "paid_amount": null, "remaining_debt": 40)",
       "log_sale_figures_not_a_number"},
      {"more", R"("total_amount": 40, "paid_amount": 0, "remaining_debt": 4000)",
       "log_sale_figures_do_not_add_up"},
      // More paid than the total leaves no debt.
      {"over", R"("total_amount": 40, "paid_amount": 50, "remaining_debt": 10)",
       "log_sale_figures_do_not_add_up"},
      // Alone, over what the sale holds here.
      {"alone", R"("remaining_debt": 4000)", "log_sale_figures_do_not_add_up"},
      {"paid", R"("paid_amount": -5)", "log_sale_figures_negative"},
  };
  QStringList items;
  for (const OddFigures& c : cases) {
    linked_sale(c.id);
    items << item(c.id, c.figures);
  }
  // Sound figures among them: a correction elsewhere, and an overpayment, which a sale may hold.
  linked_sale("fix");
  items << item("fix", R"("total_amount": 40, "paid_amount": 10.1, "remaining_debt": 29.9)");
  linked_sale("paid50");
  items << item("paid50", R"("total_amount": 40, "paid_amount": 50, "remaining_debt": 0)");
  answer("/customers/history/all",
         (R"({"success": true, "sales": [)" + items.join(", ") + "]}").toUtf8());
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  const QStringList lines = log_lines();
  for (const OddFigures& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(row(c.id), "Karim|40.0|0.0|40.0|credit|Tea#1#40#40#T1|140.0|1");
    EXPECT_EQ(lines.filter(refused(c.id, c.reason)).size(), 1);
  }
  EXPECT_EQ(row("fix"), "Nadia|40.0|10.1|29.9|cash|Tea#2#20#40#T1|129.9|1");
  EXPECT_EQ(row("paid50"), "Nadia|40.0|50.0|0.0|cash|Tea#2#20#40#T1|100.0|1");
  EXPECT_EQ(lines.filter("fix").size() + lines.filter("paid50").size(), 0);
  // The debt stored for Karim is the service's to give, by the customers pull.
  EXPECT_EQ(value("SELECT debt FROM customers WHERE name = 'Karim'").toDouble(), 140.0);
}

// A sale new here with such figures is not added; the sync log names the first ten refused and
// counts the rest.
TEST_F(SalesFigures, ANewSaleWithFiguresNoSaleMayHoldIsNotAdded) {
  QStringList items;
  for (int i = 0; i < 12; ++i)
    items << item(QString("n%1").arg(i),
                  R"("total_amount": 40, "paid_amount": 0, "remaining_debt": 4000)");
  items << item("good", R"("total_amount": 40, "paid_amount": 0, "remaining_debt": 40)");
  answer("/customers/history/all",
         (R"({"success": true, "sales": [)" + items.join(", ") + "]}").toUtf8());
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  EXPECT_EQ(value("SELECT group_concat(remote_id) FROM sales_transactions").toString(), "good");
  const QStringList lines = log_lines();
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(lines.filter(refused(QString("n%1").arg(i), "log_sale_figures_do_not_add_up")).size(),
              i < 10 ? 1 : 0)
        << i;
  EXPECT_TRUE(lines.contains(_("log_sales_refused_more", {2})));
  EXPECT_TRUE(lines.contains(_("log_sales_payments_pulled", {1, 0})));
}

// A cycle that settles an own sale's resend reads the sales list twice, before its upload and
// after it: the refused sale is named once, in the language the interface speaks.
TEST_F(SalesFigures, ARefusedSaleIsNamedOnceACycleInTheInterfaceLanguage) {
  exec("INSERT INTO customers (name, debt, is_synced) VALUES ('Karim', 140, 1), ('Nadia', 0, 1)");
  linked_sale("more");
  for (const char* lang : {"ar", "en", "fr"}) {
    SCOPED_TRACE(lang);
    const test::LanguageGuard language(lang);
    // An own sale a rename marked to go up again, which the list holds under its name here.
    const qint64 own = sale("Nadia", 10, 10, "d-own", {}, 2);
    answer("/customers/history/all",
           QString(R"({"success": true, "sales": [%1, {"id": "st_%2", "customer_name": "Nadia",
               "total_amount": 10, "paid_amount": 10, "remaining_debt": 0, "date": "d-own"}]})")
               .arg(item("more", R"("total_amount": 40, "paid_amount": 0, "remaining_debt": 4000)"))
               .arg(own)
               .toUtf8());
    forget_lines();
    cloud.clear_requests();
    cloud::pulls::settle_sale_resends(ctx());
    cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
    ASSERT_EQ(cloud.count("GET", "/stores/s1/customers/history/all"), 2);
    EXPECT_EQ(log_lines().filter(refused("more", "log_sale_figures_do_not_add_up")).size(), 1);
    EXPECT_EQ(row("more"), "Karim|40.0|0.0|40.0|credit|Tea#1#40#40#T1|140.0|1");
    exec("DELETE FROM sales_transactions WHERE id = ?", {own});
  }
}

// The service lists Karim's linked sale of 40 at another remaining debt, and counts his debt
// from it. The sales pull refuses figures a few mills off in what they print; the customers pull
// then gives him the debt his statement prints, to the cent, not the count those mills make. A
// count a cent or more away is the service's: a record of his may still be on its way here.
TEST_F(SalesFigures, ADebtTakenFromTheServicePrintsWhatTheStatementPrints) {
  struct Case {
    const char* name;
    double opening;
    const char* remaining;  // the sale's, as the service lists it
    double counted;         // his debt there, without the opening debt
    const char* debt;       // his debt here after both pulls, as printed
    const char* statement;  // where his statement ends, as printed
  };
  const Case cases[] = {
      {"mills over", 0, "40.006", 40.006, "40.00", "40.00"},
      {"mills under", 0, "39.994", 39.994, "40.00", "40.00"},
      {"mills over with an opening debt", 10, "40.006", 40.006, "50.00", "50.00"},
      // Taken with the sale: its mills print as its total less what was paid.
      {"mills that print the same", 0, "40.004", 40.004, "40.00", "40.00"},
      {"a cent away", 0, "40", 40.01, "40.01", "40.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM customers WHERE name = 'Karim'");
    exec("DELETE FROM sales_transactions");
    exec(
        "INSERT INTO customers (name, debt, opening_debt, remote_id, is_synced) VALUES ('Karim', "
        "?, ?, 'c1', 1)",
        {40 + c.opening, c.opening});
    linked_sale("k1");
    exec("UPDATE sales_transactions SET customer_debt_after = NULL");
    answer("/customers/history/all",
           QString(R"({"success": true, "sales": [{"id": "k1", "customer_name": "Karim",
               "date": "d-k1", "total_amount": 40, "paid_amount": 0, "remaining_debt": %1,
               "payment_method": "credit", "items_detail": [{"name": "Tea", "quantity": 1,
               "price": 40, "total": 40, "barcode": "T1"}]}]})")
               .arg(c.remaining)
               .toUtf8());
    list_customers(QString(R"({"id": "c1", "name": "Karim", "debt": %1, "opening_debt": %2})")
                       .arg(c.counted, 0, 'g', 17)
                       .arg(c.opening));
    cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
    cloud::pulls::sync_customer_debts_from_cloud(ctx());
    auto conn = connect_db();
    const qint64 karim = value("SELECT id FROM customers WHERE name = 'Karim'").toLongLong();
    const auto history = customers::customer_history(conn, karim);
    ASSERT_TRUE(history);
    EXPECT_EQ(format_amount(value("SELECT debt FROM customers WHERE id = ?", {karim}).toDouble()),
              QString(c.debt));
    EXPECT_EQ(format_amount(history->balance()), QString(c.statement));
  }
}

}  // namespace
}  // namespace pos
