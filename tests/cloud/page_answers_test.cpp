// Something between this computer and the service (a proxy, a captive portal) may answer a
// request 200 or 201 with a page of its own, or with a status the service never answers with
// (202, 204), whether the service saw the request or not. A record counts as taken only on an
// answer the service gives, 200 or 201 with a JSON object: on any other, the bulk upload and
// every creating push leave what they carried unsent, and the next cycle sends it once more,
// under the same Idempotency-Key, so the service ends holding it once.
#include <gtest/gtest.h>

#include "core/log_text.h"
#include "support/language_guard.h"
#include "two_computers_fixture.h"

namespace pos {
namespace {

// A record that goes up by one request: made by `record` (its "%1" a number of its own), after
// `setup` has gone up; `path` is below "/stores/s1" unless it is the upload's, and may name the
// wage employee's service id as "%2".
struct Carried {
  const char* name;
  std::vector<const char*> setup;
  const char* record;
  const char* table;  // the record's table, its last row the record
  const char* path;
  const char* kind;   // what the service counts it as
  bool keyed = true;  // carries an Idempotency-Key
  // What tells the requests that carry it ("%1" its number), where others go there too.
  const char* marker = nullptr;
};

void PrintTo(const Carried& c, std::ostream* os) { *os << c.name; }

const Carried kCarried[] = {
    {"CustomerPayment",
     {"INSERT INTO customers (name, is_synced) VALUES ('Samir', 0)"},
     "INSERT INTO customer_payments (customer_id, amount, date, is_synced) SELECT id, %1, "
     "'2026-01-04 08:00:00', 0 FROM customers WHERE name = 'Samir'",
     "customer_payments",
     "/stores/s1/customer-payments",
     "customer_payments"},
    {"SupplierPayment",
     {},
     "INSERT INTO supplier_transactions (supplier_name, type, amount, date, is_synced) VALUES "
     "('Karim', 'سداد دين', %1, '2026-01-03 09:00:00', 0)",
     "supplier_transactions",
     "/stores/s1/supplier-payments",
     "supplier_transactions"},
    {"PurchaseReceipt",
     {},
     "INSERT INTO purchase_receipts (supplier_name, items_json, date) VALUES ('Karim', '[{\"qty\": "
     "1, \"cost\": %1}]', '2026-01-02 10:00:00')",
     "purchase_receipts",
     "/stores/s1/purchase-receipt",
     "receipts"},
    {"WageEmployee",
     {},
     "INSERT INTO wage_employees (name, monthly_salary, is_active) VALUES ('Worker %1', 1000, 1)",
     "wage_employees",
     "/stores/s1/wage-employees",
     "wage_employees"},
    {"WageEntry",
     {"INSERT INTO wage_employees (name, monthly_salary, is_active) VALUES ('Omar', 1000, 1)"},
     "INSERT INTO wage_transactions (employee_id, type, amount, date) SELECT id, 'due', %1, "
     "'2026-01-06 18:00:00' FROM wage_employees WHERE name = 'Omar'",
     "wage_transactions",
     "/stores/s1/wage-employees/%2/transactions",
     "wage_transactions"},
    {"Expense",
     {},
     "INSERT INTO expenses (title, amount, date, uuid, is_synced) VALUES ('Rent', %1, "
     "'2026-01-05 12:00:00', 'u-%1', 0)",
     "expenses",
     "/stores/s1/expenses",
     "expenses"},
    {"Upload",
     {},
     "INSERT INTO customers (name, is_synced) VALUES ('Lina %1', 0)",
     "customers",
     "/stores/sync",
     "customers",
     false,
     "Lina %1"},
};

// What answers in the service's place, each with a 2xx status; a 202 or a 204 is none the
// service answers with, whatever its body.
const test::CloudReply kPages[] = {
    {200, "<!DOCTYPE html><html><body>Sign in to use this network</body></html>", "text/html"},
    {201, "<html><body>Moved</body></html>", "text/html"},
    {200, "", "text/plain"},
    {200, "[]"},
    {201, "[{\"success\": true}]"},
    {200, "true"},
    {200, "\"ok\""},
    {200, "42"},
    {202, "{\"success\": true, \"customers\": []}"},
    {204, "{\"success\": true, \"customers\": []}"},
    {202, "", "text/plain"},
    {204, "", "text/plain"},
};

// One computer of the pair, A, alone.
class PageAnswers : public TwoComputers, public ::testing::WithParamInterface<Carried> {};

TEST_P(PageAnswers, APageInPlaceOfTheAnswerLeavesTheRecordToGoOnceMore) {
  const Carried& c = GetParam();
  const auto exec = [this](const QString& sql) {
    auto conn = on(a);
    conn.execute(sql);
    conn.commit();
  };
  const auto value_on_a = [this](const QString& sql) { return value(a, sql); };
  for (const char* sql : c.setup) exec(QString::fromUtf8(sql));
  cycle(a);
  QString path = QString::fromUtf8(c.path);
  if (path.contains("%2"))
    path = path.arg(
        value_on_a("SELECT remote_id FROM wage_employees WHERE name = 'Omar'").toString());
  ASSERT_FALSE(path.contains("//"));
  int n = 0;
  for (const test::CloudReply& page : kPages) {
    ++n;
    SCOPED_TRACE(testing::Message() << page.status << " " << page.body.toStdString());
    exec(QString::fromUtf8(c.record).arg(n + 10));
    const qint64 id =
        value_on_a(QString("SELECT MAX(id) FROM %1").arg(QString::fromUtf8(c.table))).toLongLong();
    const QString synced = QString("SELECT is_synced FROM %1 WHERE id = %2").arg(c.table).arg(id);
    const int held = service.count(c.kind);
    const auto carrying = [&] {
      auto requests = service.stand_in().requests_to("POST", path);
      if (c.marker) {
        const QByteArray marker = QString::fromUtf8(c.marker).arg(n + 10).toUtf8();
        std::erase_if(requests, [&](const auto& r) { return !r.body.contains(marker); });
      }
      return requests;
    };
    const size_t sent = carrying().size();

    service.answer_next_with_page("POST", path, page);
    cycle(a);
    EXPECT_EQ(value_on_a(synced).toInt(), 0) << "marked sent on a page";
    EXPECT_EQ(service.count(c.kind), held);

    cycle(a);
    EXPECT_EQ(value_on_a(synced).toInt(), 1);
    EXPECT_EQ(service.count(c.kind), held + 1);
    cycle(a);
    EXPECT_EQ(service.count(c.kind), held + 1) << "held twice";
    const auto requests = carrying();
    ASSERT_EQ(requests.size(), sent + 2) << "sent once more, and once only";
    if (c.keyed) {
      EXPECT_TRUE(requests[sent].header("Idempotency-Key").has_value());
      EXPECT_EQ(requests[sent].header("Idempotency-Key"),
                requests[sent + 1].header("Idempotency-Key"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Records, PageAnswers, ::testing::ValuesIn(kCarried),
                         [](const auto& info) { return std::string(info.param.name); });

// The upload answered in the service's place is told in the interface language as no answer of
// the service, whatever it may have taken, and as going again; never as the service's refusal.
class UploadPageLines : public TwoComputers, public ::testing::WithParamInterface<const char*> {
 protected:
  // How many of A's sync-log lines say `line`.
  int lines_saying(const LogText& line) {
    return on(a)
        .scalar("SELECT COUNT(*) FROM sync_log WHERE message LIKE ?", {"%" + line.render() + "%"})
        .toInt();
  }
};

TEST_P(UploadPageLines, SayNoAnswerOfTheServiceCameAndTheUploadGoesAgain) {
  const test::LanguageGuard language(GetParam());
  cycle(a);
  int n = 0;
  for (const test::CloudReply& page : kPages) {
    ++n;
    SCOPED_TRACE(testing::Message() << page.status << " " << page.body.toStdString());
    {
      auto conn = on(a);
      conn.execute("DELETE FROM sync_log");
      conn.execute("INSERT INTO customers (name, is_synced) VALUES (?, 0)",
                   {QString("Lina %1").arg(n)});
      conn.commit();
    }
    service.answer_next_with_page("POST", "/stores/sync", page);
    cycle(a);
    const LogText told = log_text("log_sync_no_answer", {page.status});
    EXPECT_FALSE(told.render().contains("log_sync_no_answer"));
    EXPECT_EQ(lines_saying(told), 1);
    EXPECT_EQ(lines_saying(log_text("log_sync_failed_code", {page.status})), 0);
    EXPECT_EQ(value(a, "SELECT COUNT(*) FROM customers WHERE is_synced = 0").toInt(), 1);
    cycle(a);
    EXPECT_EQ(value(a, "SELECT COUNT(*) FROM customers WHERE is_synced = 0").toInt(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, UploadPageLines, ::testing::Values("ar", "en", "fr"));

}  // namespace
}  // namespace pos
