// A customer's deletion goes up with the debt shown here when the shop deleted her, and the
// upload's answer decides whether it is done: one the service kept stays here, no longer sent,
// until the customers pull takes her back; every other deletion sent goes.
#include <gtest/gtest.h>

#include "cloud/upload_answer.h"
#include "core/json.h"
#include "core/qstring_printer.h"
#include "customers/logic/customer_records.h"
#include "sync_fixture.h"

namespace pos::cloud {
namespace {

class KeptDeletions : public test::SyncFixture {
 protected:
  // Nadia ("c7", owing 120.5) and Omar ("c8", owing nothing) deleted here, beside a product's
  // deletion and a customer's from before deletions carried a debt ("c9").
  // Their rows' ids here.
  QStringList deleted_here() {
    QStringList rows;
    exec("INSERT INTO deleted_records (table_name, remote_id) VALUES ('products', 'P9')");
    exec("INSERT INTO deleted_records (table_name, remote_id) VALUES ('customers', 'c9')");
    for (const auto& [name, remote, debt] :
         {std::tuple{"Nadia", "c7", 120.5}, std::tuple{"Omar", "c8", 0.0}}) {
      const qint64 id =
          insert("INSERT INTO customers (name, remote_id, debt, is_synced) VALUES (?, ?, ?, 1)",
                 {name, remote, debt});
      auto conn = connect_db();
      EXPECT_TRUE(customers::delete_customer(conn, id, "Ali", true).ok()) << name;
      rows << QString::number(id);
    }
    return rows;
  }
  static QString deletions_sent(const SyncPayload& p) {
    const std::optional<json::Value> body = json::parse(QString::fromUtf8(p.body));
    return body ? json::dump(*body->find(QStringLiteral("deleted_records"))) : QString();
  }
  // The deletions left here, "table:id:kept".
  QString left() {
    return value(
               "SELECT group_concat(table_name || ':' || remote_id || ':' || kept, ' ') FROM "
               "(SELECT * FROM deleted_records ORDER BY id)")
        .toString();
  }
};

TEST_F(KeptDeletions, ACustomersDeletionCarriesTheDebtShownHereAndHerRow) {
  const QStringList rows = deleted_here();
  auto conn = connect_db();
  EXPECT_EQ(deletions_sent(build_sync_payload(conn)),
            R"([{"table": "products", "id": "P9"}, {"table": "customers", "id": "c9"}, )"
            R"({"table": "customers", "id": "c7", "debt_seen": 120.5}, )"
            R"({"table": "customers", "id": "c8", "debt_seen": 0.0}])");
  EXPECT_EQ(value("SELECT group_concat(local_id, ',') FROM deleted_records WHERE table_name = "
                  "'customers'")
                .toString(),
            rows.join(','));
}

TEST_F(KeptDeletions, TheAnswerKeepsOnlyTheCustomersItSaysItKept) {
  struct Case {
    const char* answer;
    const char* left;  // the deletions left after it, "table:id:kept"
  };
  const Case cases[] = {
      {R"({"success": true, "kept_customers": ["c7"]})", "customers:c7:1"},
      {R"({"success": true, "kept_customers": []})", ""},
      // A deletion without the debt, or not a customer's, is done whatever the answer says.
      {R"({"success": true, "kept_customers": ["c9", "P9", "c8"]})", "customers:c8:1"},
      // An answer that says nothing of them: the customers pull tells.
      {R"({"success": true})", "customers:c7:1 customers:c8:1"},
      {R"({"success": true, "kept_customers": null})", "customers:c7:1 customers:c8:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    exec("DELETE FROM deleted_records");
    deleted_here();
    auto conn = connect_db();
    const SyncPayload sent = build_sync_payload(conn);
    take_upload_answer(conn, sent, *json::parse(QString::fromUtf8(c.answer)));
    EXPECT_EQ(left(), c.left);
    // A kept deletion goes up no more.
    EXPECT_EQ(build_sync_payload(conn).deletions, 0);
  }
}

// A customer the service never knew, deleted while a sale or payment of hers waits to go up,
// goes among the upload's customers as she stood, before her records; the answer's id is then her
// deletion's, and she goes no more. One the service knows, one it knew by her name, and one with
// nothing waiting go as a deletion alone. Her deletion keeps the name the service holds her under
// when this computer knows it.
TEST_F(KeptDeletions, ACustomerTheServiceNeverKnewGoesUpBeforeHerRecords) {
  struct Case {
    const char* name;
    const char* remote;  // her service id; empty for none
    int synced;
    bool sold;  // a sale and a payment of hers wait to go up
    bool goes;  // as a customer item
    const char* service_name;
  };
  const Case cases[] = {
      {"never sent, her records waiting", "", 0, true, true, "Lina"},
      {"never sent, nothing waiting", "", 0, false, false, "Lina"},
      {"known by her id, renamed here", "c7", 0, true, false, ""},
      {"known by her id", "c7", 1, true, false, "Lina"},
      {"known by her name", "", 1, true, false, "Lina"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM deleted_records");
    exec("DELETE FROM sales_transactions");
    exec("DELETE FROM customer_payments");
    const qint64 id = insert(
        "INSERT INTO customers (name, phone, opening_debt, remote_id, is_synced) VALUES ('Lina', "
        "'0555', 20, NULLIF(?, ''), ?)",
        {c.remote, c.synced});
    if (c.sold) {
      exec(
          "INSERT INTO sales_transactions (customer_name, total_amount, remaining_debt, "
          "is_synced) VALUES ('Lina', 40, 40, 0)");
      exec("INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (?, 40, 0)",
           {id});
    }
    {
      auto conn = connect_db();
      ASSERT_TRUE(customers::delete_customer(conn, id, "Ali", true).ok());
    }
    EXPECT_EQ(value("SELECT COALESCE(service_name, '') FROM deleted_records").toString(),
              c.service_name);
    auto conn = connect_db();
    const SyncPayload sent = build_sync_payload(conn);
    const std::optional<json::Value> body = json::parse(QString::fromUtf8(sent.body));
    ASSERT_TRUE(body);
    const QString item = QString(R"([{"id": %1, "name": "Lina", "phone": "0555", "debt": 0.0, )"
                                 R"("credit_limit": 1000.0, "allow_credit": 1, "debt_status": )"
                                 R"("دين حي", "default_price_type": "تجزئة", "loyalty_points": 0, )"
                                 R"("notes": null, "commercial_register_no": null, "tax_id_no": )"
                                 R"(null, "statistical_id_no": null, "address": null, "email": )"
                                 R"(null, "opening_debt": 20.0}])")
                             .arg(id);
    EXPECT_EQ(json::dump(*body->find(QStringLiteral("customers"))), c.goes ? item : "[]");
    EXPECT_EQ(sent.introduced.size(), c.goes ? 1u : 0u);
    if (!c.goes) continue;
    take_upload_answer(
        conn, sent,
        *json::parse(
            QString(R"({"success": true, "customers": [{"id": %1, "remote_id": "c30"}]})")
                .arg(id)));
    // Her deletion waits for her payment, now under the id the service gave her.
    EXPECT_EQ(left(), "customers:c30:0");
    EXPECT_EQ(value("SELECT customer_item IS NULL FROM deleted_records").toInt(), 1);
    EXPECT_TRUE(build_sync_payload(conn).introduced.empty());
  }
}

}  // namespace
}  // namespace pos::cloud
