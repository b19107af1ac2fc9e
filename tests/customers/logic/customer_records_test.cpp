// Writes of customer accounts: what each stores, what it refuses, and that a refusal or a row
// gone meanwhile leaves the database as it was.
#include "customers/logic/customer_records.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "customers/logic/customer_labels.h"
#include "customers/logic/customers_fixture.h"
#include "support/log_failure.h"

namespace pos::test {
namespace {

using customers::CustomerForm;
using customers::CustomerRefusal;

// The stored name of the cash customer. The fixture empties the customers table, so a test that
// needs this customer inserts it again under exactly this name.
const QString kCash = QStringLiteral("العميل النقدي");

// Adds counting helpers to the shared fixture. Its builders insert with plain SQL and write no
// activity log, so any log row found in a test comes from the write being tested.
class CustomerRecordsTest : public CustomersTest {
 protected:
  int count(const QString& sql, const db::Params& params = {}) {
    return conn().scalar(sql, params).toInt();
  }
  int log_rows() { return count("SELECT COUNT(*) FROM activity_log"); }
};

// Builds a form with only the name filled in, leaving the other fields at their defaults, so that
// a test sets just what it is about.
CustomerForm named(const QString& name) {
  CustomerForm f;
  f.name = name;
  return f;
}

TEST_F(CustomerRecordsTest, AddStoresTheTrimmedNameAndDefaults) {
  const auto out = customers::add_customer(conn(), named("  Ali "), "Sara");
  ASSERT_TRUE(out.ok());
  const auto row = conn().fetch_one(
      "SELECT name, phone, email, debt, opening_debt, credit_limit, allow_credit, debt_status, "
      "price_type, is_synced, remote_id, last_updated FROM customers WHERE id=?",
      {out.id});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(0), "Ali");
  // The second argument stands in for NULL, so getting an empty text back shows that an empty
  // string was stored, not NULL.
  EXPECT_EQ(row->text(1, "null"), "");
  EXPECT_EQ(row->text(2, "null"), "");
  EXPECT_EQ(row->real(3), 0.0);
  EXPECT_EQ(row->real(4), 0.0);
  // A blank limit on a new customer becomes 1000. Editing differs: there a blank limit is stored
  // as 0.
  EXPECT_EQ(row->real(5), 1000.0);
  EXPECT_EQ(row->integer(6), 1);
  EXPECT_EQ(row->text(7), "دين حي");
  EXPECT_EQ(row->text(8), "تجزئة");
  EXPECT_EQ(row->integer(9), 0);
  EXPECT_TRUE(row->is_null(10));
  EXPECT_FALSE(row->text(11).isEmpty());
  const auto log = conn().fetch_one(
      "SELECT user_name, action_type, entity_type, entity_name, details FROM activity_log");
  ASSERT_TRUE(log);
  // The log stores the user's name with "#computer" appended, not the bare name passed in.
  EXPECT_EQ(log->text(0), "Sara#computer");
  EXPECT_EQ(log->text(1), "إضافة");
  EXPECT_EQ(log->text(2), "عميل");
  EXPECT_EQ(log->text(3), "Ali");
  EXPECT_EQ(log->text(4), "إضافة عميل جديد: Ali");
}

// Covers how typed amounts are read. Minus signs, Arabic digits, outer spaces and exponents are
// accepted, so " 2.5e3 " gives 2500. Thousands commas, words, infinity and NaN are refused, and
// the refusal tells which of the two fields was at fault.
TEST_F(CustomerRecordsTest, AddReadsAmountsOrRefusesThem) {
  struct Case {
    const char* opening;
    const char* limit;
    std::optional<CustomerRefusal> refusal;
    double debt;
    double credit_limit;
  };
  const Case cases[] = {
      {"", "", std::nullopt, 0, 1000},
      {"-200", "500", std::nullopt, -200, 500},
      {"١٥٠", " 2.5e3 ", std::nullopt, 150, 2500},
      {"1,000", "", CustomerRefusal::InvalidOpeningDebt, 0, 0},
      {"abc", "", CustomerRefusal::InvalidOpeningDebt, 0, 0},
      {"inf", "", CustomerRefusal::InvalidOpeningDebt, 0, 0},
      {"0", "1,000", CustomerRefusal::InvalidCreditLimit, 0, 0},
      {"0", "nan", CustomerRefusal::InvalidCreditLimit, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case needs its own name, c1, c2 and so on, because adding a taken name throws.
    CustomerForm f = named(QStringLiteral("c%1").arg(++n));
    f.opening_debt_text = QString::fromUtf8(c.opening);
    f.credit_limit_text = QString::fromUtf8(c.limit);
    // Accepted cases add log rows as the loop goes on, so a refusal is compared with the count
    // just before it rather than with zero.
    const int before = log_rows();
    const auto out = customers::add_customer(conn(), f, {});
    EXPECT_EQ(out.refusal, c.refusal) << c.opening << " / " << c.limit;
    if (c.refusal) {
      EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE name=?", {f.name}), 0);
      EXPECT_EQ(log_rows(), before);
      continue;
    }
    const auto row = conn().fetch_one(
        "SELECT debt, opening_debt, credit_limit FROM customers WHERE id=?", {out.id});
    EXPECT_DOUBLE_EQ(row->real(0), c.debt) << c.opening;
    // The opening amount goes into both columns: debt moves with later payments, while
    // opening_debt remains as the starting point for a recalculation.
    EXPECT_DOUBLE_EQ(row->real(1), c.debt) << c.opening;
    EXPECT_DOUBLE_EQ(row->real(2), c.credit_limit) << c.limit;
  }
}

TEST_F(CustomerRecordsTest, AddRefusesABlankNameAndFailsOnATakenOne) {
  EXPECT_EQ(customers::add_customer(conn(), named("   "), {}).refusal,
            CustomerRefusal::NameRequired);
  ASSERT_TRUE(customers::add_customer(conn(), named("Ali"), {}).ok());
  // The name is trimmed before it is stored, so " Ali" collides with "Ali". A taken name surfaces
  // as a database exception, unlike a blank one, which comes back as a refusal. The counts below
  // show that the failed add left neither a customer nor a log row.
  EXPECT_THROW(customers::add_customer(conn(), named(" Ali"), {}), db::DbError);
  EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 1);
  EXPECT_EQ(log_rows(), 1);
}

TEST_F(CustomerRecordsTest, EditStoresTheFormAndCarriesARenameIntoSales) {
  const qint64 id = add_customer("Ali", "0555", 300.0, QVariant(), "حي دين", 0, 50.0);
  // One sale is under the name about to change and one under another name, to show that the rename
  // reaches the first and leaves the second alone.
  add_sale({.customer = "Ali", .date = "2025-01-01 10:00:00", .total = 300.0, .remaining = 300.0});
  add_sale({.customer = "Other", .date = "2025-01-01 10:00:00", .total = 10.0});
  const auto stored = customers::load_customer(conn(), id);
  ASSERT_TRUE(stored);
  // The form offers the stored words as its choices' keys, in the first word order.
  EXPECT_EQ(customers::debt_status_key(stored->debt_status), "دين حي");
  EXPECT_EQ(customers::debt_status_key("ميت دين"), "دين ميت");
  // The price type was stored as NULL, and the form still gets a choice to select: retail.
  EXPECT_EQ(customers::price_type_choices(stored->price_type).chosen, "تجزئة");
  EXPECT_FALSE(stored->allow_credit);

  CustomerForm f = named(" Ali Baba ");
  f.phone = " 0666 ";
  f.allow_credit = true;
  f.credit_limit_text = "";
  f.debt_status = "دين ميت";
  f.price_type = "جملة";
  ASSERT_TRUE(customers::update_customer(conn(), id, f, "Sara").ok());
  const auto row = conn().fetch_one(
      "SELECT name, phone, credit_limit, allow_credit, debt_status, price_type, debt, is_synced "
      "FROM customers WHERE id=?",
      {id});
  EXPECT_EQ(row->text(0), "Ali Baba");
  // Only the name is trimmed; the phone keeps the spaces it was typed with.
  EXPECT_EQ(row->text(1), " 0666 ");
  // The blank limit replaces the stored 50 with 0, not with the 1000 a new customer would get.
  EXPECT_EQ(row->real(2), 0.0);
  EXPECT_EQ(row->integer(3), 1);
  EXPECT_EQ(row->text(4), "دين ميت");
  EXPECT_EQ(row->text(5), "جملة");
  // Editing does not touch the debt: the 300 inserted above is still there although the form
  // carries no amount.
  EXPECT_EQ(row->real(6), 300.0);
  EXPECT_EQ(row->integer(7), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM sales_transactions WHERE customer_name='Ali Baba'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM sales_transactions WHERE customer_name='Other'"), 1);
  // Reading without an order is enough here, since the edit wrote the only log row.
  EXPECT_EQ(conn().scalar("SELECT details FROM activity_log").toString(),
            "تعديل بيانات العميل: Ali Baba");
}

TEST_F(CustomerRecordsTest, EditRefusals) {
  const qint64 cash = add_customer(kCash, "0000", 0.0);
  const qint64 ali = add_customer("Ali", "", 0.0);
  struct Case {
    qint64 id;
    const char* name;
    const char* limit;
    CustomerRefusal refusal;
  };
  // Each case reaches a different refusal: a name that is blank once trimmed, a limit with a
  // thousands comma, a new name for the built-in customer, and an id that belongs to no row.
  const Case cases[] = {
      {ali, "  ", "", CustomerRefusal::NameRequired},
      {ali, "Ali", "1,000", CustomerRefusal::InvalidCreditLimit},
      {cash, "Cash", "", CustomerRefusal::SeededRename},
      {ali + 100, "Ghost", "", CustomerRefusal::NotFound},
  };
  for (const Case& c : cases) {
    CustomerForm f = named(QString::fromUtf8(c.name));
    f.credit_limit_text = c.limit;
    EXPECT_EQ(customers::update_customer(conn(), c.id, f, {}).refusal, c.refusal) << c.name;
  }
  // Both names are still present and the log is empty, so none of the refused edits wrote
  // anything.
  EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE name IN (?, 'Ali')", {kCash}), 2);
  EXPECT_EQ(log_rows(), 0);
  // A seeded customer keeps its name but its other fields may change.
  CustomerForm f = named(kCash);
  f.phone = "0777";
  EXPECT_TRUE(customers::update_customer(conn(), cash, f, {}).ok());
}

TEST_F(CustomerRecordsTest, DeleteLeavesATombstoneAndAsksAboutADebt) {
  const qint64 cash = add_customer(kCash, "0000", 0.0);
  const qint64 local = add_customer("Local", "", 0.0);
  // The negative debt matters: this customer is deleted further down without confirmation, which
  // shows that only a debt owed by the customer raises the question.
  const qint64 linked = add_customer("Linked", "", -5.0);
  const qint64 owes = add_customer("Owes", "", 120.0);
  conn().execute("UPDATE customers SET remote_id='r-9' WHERE id=?", {linked});
  conn().commit();
  add_sale({.customer = "Owes", .date = "2025-01-01 10:00:00", .total = 120.0});

  EXPECT_EQ(customers::delete_customer(conn(), cash, {}).refusal, CustomerRefusal::SeededDelete);
  // Without the confirmation argument, a customer who owes is not deleted; the outcome carries the
  // debt so that the caller can show it. The same call with true, further down, goes through.
  const auto asked = customers::delete_customer(conn(), owes, {});
  EXPECT_EQ(asked.refusal, CustomerRefusal::DebtNeedsConfirmation);
  EXPECT_EQ(asked.debt, 120.0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM deleted_records"), 0);
  EXPECT_EQ(log_rows(), 0);

  EXPECT_TRUE(customers::delete_customer(conn(), local, {}).ok());
  EXPECT_TRUE(customers::delete_customer(conn(), linked, {}).ok());
  EXPECT_TRUE(customers::delete_customer(conn(), owes, {}, true).ok());
  // Deleting the same customer again finds no row and adds no tombstone, which is why the list
  // below has three entries and not four.
  EXPECT_EQ(customers::delete_customer(conn(), local, {}).refusal, CustomerRefusal::NotFound);
  QStringList tombs;
  for (const auto& r : conn().execute("SELECT table_name, remote_id FROM deleted_records ORDER "
                                      "BY id")) {
    tombs << r.text(0) + ":" + r.text(1);
  }
  // A tombstone holds the remote id when the customer has one, as with r-9, and otherwise the
  // name.
  EXPECT_EQ(tombs, QStringList({"customers:Local", "customers:r-9", "customers:Owes"}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 1);
  // The deleted customer's sale stays under the old name; only the account itself is removed. The
  // one customer left is the cash customer.
  EXPECT_EQ(count("SELECT COUNT(*) FROM sales_transactions WHERE customer_name='Owes'"), 1);
  // The oldest log row belongs to the first successful deletion, because the refused attempts
  // before it logged nothing.
  EXPECT_EQ(conn().scalar("SELECT details FROM activity_log ORDER BY id LIMIT 1").toString(),
            "حذف العميل: Local");
}

TEST_F(CustomerRecordsTest, PaymentLowersTheDebtAndLogsTheAmount) {
  const qint64 id = add_customer("Ali", "", 400.0);
  // Sets the flag beforehand so that the check below can tell whether the payment cleared it.
  conn().execute("UPDATE customers SET is_synced=1 WHERE id=?", {id});
  conn().commit();
  const auto out = customers::record_customer_payment(conn(), id, " 150 ", " cash ", "Sara");
  ASSERT_TRUE(out.ok());
  // The outcome reports the debt on both sides of the payment: 400 - 150 = 250.
  EXPECT_EQ(out.old_debt, 400.0);
  EXPECT_EQ(out.debt, 250.0);
  const auto c = conn().fetch_one("SELECT debt, is_synced, last_updated FROM customers");
  EXPECT_EQ(c->real(0), 250.0);
  EXPECT_EQ(c->integer(1), 1);  // the payment is what waits, not the customer's details
  const auto p =
      conn().fetch_one("SELECT customer_id, amount, note, date, is_synced FROM customer_payments");
  EXPECT_EQ(p->integer(0), id);
  EXPECT_EQ(p->real(1), 150.0);
  // The note is stored with its spaces, although the amount was read without them.
  EXPECT_EQ(p->text(2), " cash ");
  // The payment's date and the customer's last_updated hold the same text, so both rows carry one
  // moment.
  EXPECT_EQ(p->text(3), c->text(2));
  EXPECT_EQ(p->integer(4), 0);
  EXPECT_EQ(conn().scalar("SELECT details FROM activity_log").toString(),
            "تسجيل دفعة بقيمة 150.0 للعميل Ali");
  // Beyond the debt: no floor.
  ASSERT_TRUE(customers::record_customer_payment(conn(), id, "٣٠٠", "", {}).ok());
  // The second payment is typed in Arabic digits: 250 - 300 = -50, which is stored as an
  // overpayment.
  EXPECT_EQ(conn().scalar("SELECT debt FROM customers").toDouble(), -50.0);
}

// BlankAmount covers more than an empty field: zero and negative amounts get it as well.
// InvalidAmount is for text that does not read as a finite number, and AmountOutOfRange for a
// number above 1e12, even by a hundredth.
TEST_F(CustomerRecordsTest, PaymentRefusalsWriteNothing) {
  const qint64 id = add_customer("Ali", "", 400.0);
  const std::pair<const char*, CustomerRefusal> cases[] = {
      {"", CustomerRefusal::BlankAmount},
      {"   ", CustomerRefusal::BlankAmount},
      {"0.00", CustomerRefusal::BlankAmount},
      {"-5", CustomerRefusal::BlankAmount},
      {"inf", CustomerRefusal::InvalidAmount},
      {"1,5", CustomerRefusal::InvalidAmount},
      {"12 DA", CustomerRefusal::InvalidAmount},
      // Twice 1e308 would make the debt minus infinity.
      {"1e308", CustomerRefusal::AmountOutOfRange},
      {"1000000000000.01", CustomerRefusal::AmountOutOfRange},
  };
  for (const auto& [text, refusal] : cases) {
    EXPECT_EQ(customers::record_customer_payment(conn(), id, text, "", {}).refusal, refusal)
        << text;
  }
  EXPECT_EQ(customers::record_customer_payment(conn(), id + 1, "10", "", {}).refusal,
            CustomerRefusal::NotFound);
  EXPECT_EQ(count("SELECT COUNT(*) FROM customer_payments"), 0);
  EXPECT_EQ(log_rows(), 0);
  // The debt is unchanged after all the attempts, and no payment or log row exists.
  EXPECT_EQ(conn().scalar("SELECT debt FROM customers").toDouble(), 400.0);
}

TEST_F(CustomerRecordsTest, APaymentLeavingADebtBeyondTheLargestAmountIsRefused) {
  // The amount is small but the result is not: -999999999999 - 2 = -1000000000001, whose size is
  // beyond 1e12. The limit therefore applies to the resulting debt as well as to the payment.
  const qint64 id = add_customer("Ali", "", -999999999999.0);
  EXPECT_EQ(customers::record_customer_payment(conn(), id, "2", "", {}).refusal,
            CustomerRefusal::AmountOutOfRange);
  EXPECT_EQ(count("SELECT COUNT(*) FROM customer_payments"), 0);
  EXPECT_EQ(conn().scalar("SELECT debt FROM customers").toDouble(), -999999999999.0);
  // The largest amount itself is taken.
  const qint64 other = add_customer("Omar", "", 0.0);
  // Here 0 - 1e12 lands exactly on the limit, which is still allowed.
  EXPECT_TRUE(customers::record_customer_payment(conn(), other, "1e12", "", {}).ok());
}

// The debt becomes the opening debt plus what the sales leave unpaid, minus the payments, and
// never less than zero. With 500 unpaid, 50 + 500 - 100 gives 450, while 0 + 500 - 600 would be
// -100 and is stored as 0. Recording a payment has no such floor.
TEST_F(CustomerRecordsTest, RecalculationRebuildsTheDebtFromTheRecords) {
  struct Case {
    double opening;
    double payments;
    double want;
    double refused = 0;  // a payment the service refused for good, which counts for nothing
  };
  // Two sales leave 300 and 200 unpaid.
  const Case cases[] = {
      {0, 600, 0}, {0, 100, 400}, {50, 100, 450}, {-20, 0, 480}, {0, 100, 400, 250}};
  int n = 0;
  for (const Case& c : cases) {
    const QString name = QStringLiteral("r%1").arg(++n);
    // The starting debt of 999 matches no expected result, so a recalculation that leaned on the
    // stored debt would be noticed.
    const qint64 id = add_customer(name, "", 999.0);
    // The flag and the text 'x' are markers: the checks below expect both unchanged, so a
    // recalculation does not count as an edit of the customer.
    conn().execute("UPDATE customers SET opening_debt=?, is_synced=1, last_updated='x' WHERE id=?",
                   {c.opening, id});
    conn().execute(
        "INSERT INTO customer_payments (customer_id, amount, date) VALUES (?, ?, "
        "'2025-01-03 00:00:00')",
        {id, c.payments});
    // Only the last case gets this extra payment of 250. Its filled service_refusal column keeps
    // it out of the sum, so the result is 400 and not 150.
    if (c.refused != 0)
      conn().execute(
          "INSERT INTO customer_payments (customer_id, amount, date, service_refusal) VALUES (?, "
          "?, '2025-01-04 00:00:00', '422')",
          {id, c.refused});
    conn().commit();
    add_sale({.customer = name, .date = "2025-01-01 10:00:00", .total = 300.0, .remaining = 300.0});
    // The total is 0 while 200 remains unpaid, which shows that the sum uses the remaining debt
    // column and not the total less the paid amount.
    add_sale({.customer = name, .date = "2025-01-02 10:00:00", .total = 0.0, .remaining = 200.0});
    const auto out = customers::recalculate_customer_debt(conn(), id, {});
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.old_debt, 999.0);
    EXPECT_DOUBLE_EQ(out.debt, c.want) << c.opening << " " << c.payments;
    const auto row =
        conn().fetch_one("SELECT debt, is_synced, last_updated FROM customers WHERE id=?", {id});
    EXPECT_DOUBLE_EQ(row->real(0), c.want);
    EXPECT_EQ(row->integer(1), 1);
    EXPECT_EQ(row->text(2), "x");
  }
  EXPECT_EQ(customers::recalculate_customer_debt(conn(), 9999, {}).refusal,
            CustomerRefusal::NotFound);
  // An added opening debt survives a recalculation with no records.
  CustomerForm f = named("Opening");
  f.opening_debt_text = "500";
  const auto added = customers::add_customer(conn(), f, {});
  // With no sales and no payments the sum is just the opening 500 that the add stored.
  EXPECT_EQ(customers::recalculate_customer_debt(conn(), added.id, {}).debt, 500.0);
}

// Every write keeps its log row: a refused one fails the whole write, with nothing stored.
TEST_F(CustomerRecordsTest, ARefusedLogRowFailsEveryWrite) {
  const qint64 id = add_customer("Ali", "", 400.0);
  // Condenses the stored state into one text: name, debt and phone of the customers, then the
  // numbers of payments and tombstones. COALESCE is needed because joining with NULL gives NULL,
  // and group_concat would then skip that customer.
  const auto fingerprint = [this] {
    return conn()
               .scalar(
                   "SELECT group_concat(name || ':' || debt || ':' || COALESCE(phone, ''), ';') "
                   "FROM customers")
               .toString() +
           QString::number(count("SELECT COUNT(*) FROM customer_payments")) +
           QString::number(count("SELECT COUNT(*) FROM deleted_records"));
  };
  const QString before = fingerprint();
  // Changes the name and the phone together, so that a half-stored edit would show in the
  // fingerprint.
  CustomerForm edit = named("Ali2");
  edit.phone = "1";
  // The writes are kept as callables so that the whole set can be repeated for each kind of log
  // failure. The deletion passes true because Ali owes 400: without it the call would return a
  // question instead of getting as far as the log.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"add", [&] { customers::add_customer(conn(), named("New"), {}); }},
      {"edit", [&] { customers::update_customer(conn(), id, edit, {}); }},
      {"delete", [&] { customers::delete_customer(conn(), id, {}, true); }},
      {"payment", [&] { customers::record_customer_payment(conn(), id, "10", "", {}); }},
      {"recalculation", [&] { customers::recalculate_customer_debt(conn(), id, {}); }},
  };
  for (const QString& kind : log_refusal_kinds()) {
    refuse_activity_log(kind);
    for (const auto& [what, write] : writes) {
      EXPECT_THROW(write(), db::DbError) << what << " " << kind.toStdString();
      // Checked after each write rather than once at the end, since the next write counts on
      // finding Ali under the same id and unchanged.
      EXPECT_EQ(fingerprint(), before) << what << " " << kind.toStdString();
    }
  }
  allow_activity_log();
}

}  // namespace
}  // namespace pos::test
