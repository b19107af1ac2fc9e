// What each kind of push sends for a pending row: method, address, body byte for byte, and the
// rows it leaves alone.
#include <gtest/gtest.h>

#include "core/qstring_printer.h"
#include "pushes_fixture.h"

namespace pos::cloud {
namespace {

using PushRowsTest = test::PushesTest;

// One pending row and the single request it must turn into. The values are plain C strings, so a
// case is added by writing a table entry, with no new test code.
struct BodyCase {
  const char* name;
  PushKind kind;
  // Run in the order written, so a customer or recipe comes before the rows that refer to it.
  // Order can also be the point of a case: in CustomerPaymentUnderTheCurrentName the customer is
  // inserted as 'Old', the payment is added, and then the rename runs, so the body must show the
  // name held at push time.
  std::vector<const char*> setup;  // statements run before the push
  const char* method;
  // The path with the store id in it. For a row that already has a remote_id, as with '17' for a
  // receipt, the path ends in that id and the method is PUT.
  const char* target;
  // Compared as text, so key order, the space after each colon and comma, and the way a number is
  // written all count.
  const char* body;  // "" for none
};

// Joins the fixture, which supplies exec, run and service, with the gtest interface that supplies
// GetParam, so one test body serves the whole table.
class PushBodiesTest : public test::PushesTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(PushBodiesTest, SendsTheRowAsTheServiceReadsIt) {
  const BodyCase& c = GetParam();
  // Read as UTF-8 because some statements hold Arabic text, such as the payment type and the new
  // customer name. The expected body is decoded the same way below, so this source must stay saved
  // as UTF-8.
  for (const char* sql : c.setup) exec(QString::fromUtf8(sql));
  const PushRun r = run(c.kind);
  ASSERT_TRUE(r.opened);
  const auto requests = service.requests();
  // An ASSERT, because the lines below index requests[0], which would be out of range if nothing
  // was sent. It also fails a push that sends the row twice or adds a request of its own.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, c.method);
  EXPECT_EQ(requests[0].target, c.target);
  // Parsing both sides would hide differences that matter here: 150 and 150.0 are the same JSON
  // number but not the same bytes.
  EXPECT_EQ(requests[0].text(), QString::fromUtf8(c.body));
}

// The first receipt covers three line shapes. A line of 2 packs with unit_factor 12 goes out as 2
// * 12 = 24 pieces at the piece_cost of 0.5, not the pack cost of 6. A line with no unit_factor
// keeps qty 3 and cost 7, and its stored total is not sent. A unit_factor of 0 does not multiply:
// qty 4 and cost 2.5 stay. Absent texts become "" and absent prices 0, while an absent employee_id
// is sent as null.
const BodyCase kBodies[] = {
    {"ReceiptInPiecesWithDefaults",
     PushKind::PurchaseReceipts,
     {"INSERT INTO purchase_receipts (supplier_name, items_json, date, created_by_name) VALUES "
      "('Karim', '[{\"qty\": 2, \"unit_factor\": 12, \"piece_cost\": 0.5, \"cost\": 6, "
      "\"price\": 1}, {\"name\": \"X\", \"qty\": 3, \"cost\": 7, \"total\": 21}, {\"qty\": 4, "
      "\"unit_factor\": 0, \"cost\": 2.5, \"barcode\": \"B1\", \"expiry_date\": "
      "\"2027-01-01\"}]', '2026-01-02 10:00:00', 'Sara')"},
     "POST",
     "/stores/s1/purchase-receipt",
     "{\"supplier_name\": \"Karim\", \"items\": [{\"barcode\": \"\", \"name\": \"\", \"qty\": 24, "
     "\"cost\": 0.5, \"price\": 1, \"special\": 0, \"wholesale\": 0, \"semi\": 0, "
     "\"expiry_date\": \"\"}, {\"barcode\": \"\", \"name\": \"X\", \"qty\": 3, \"cost\": 7, "
     "\"price\": 0, \"special\": 0, \"wholesale\": 0, \"semi\": 0, \"expiry_date\": \"\"}, "
     "{\"barcode\": \"B1\", \"name\": \"\", \"qty\": 4, \"cost\": 2.5, \"price\": 0, \"special\": "
     "0, \"wholesale\": 0, \"semi\": 0, \"expiry_date\": \"2027-01-01\"}], \"paid_amount\": 0, "
     "\"employee_id\": null, \"date\": \"2026-01-02 10:00:00\", \"device_type\": \"computer\", "
     "\"created_by_name\": \"Sara\"}"},
    {"KnownReceiptGoesAgainByPut",
     PushKind::PurchaseReceipts,
     {"INSERT INTO purchase_receipts (supplier_name, paid_amount, items_json, date, employee_id, "
      "device_type, remote_id) VALUES ('Karim', 150.0, '[{\"name\": \"X\", \"qty\": 1.5, \"cost\": "
      "2}]', '2026-01-02 10:00:00', 3, 'phone', '17')"},
     "PUT",
     "/stores/s1/purchase-receipt/17",
     "{\"supplier_name\": \"Karim\", \"items\": [{\"barcode\": \"\", \"name\": \"X\", \"qty\": "
     "1.5, \"cost\": 2, \"price\": 0, \"special\": 0, \"wholesale\": 0, \"semi\": 0, "
     "\"expiry_date\": \"\"}], \"paid_amount\": 150.0, \"employee_id\": 3, \"date\": \"2026-01-02 "
     "10:00:00\", \"device_type\": \"phone\", \"created_by_name\": null}"},
    {"SupplierPaymentWithoutNote",
     PushKind::SupplierPayments,
     {"INSERT INTO supplier_transactions (supplier_name, type, amount, date, created_by_name) "
      "VALUES ('Karim', 'سداد دين', 500.0, '2026-01-03 09:00:00', 'Sara')"},
     "POST",
     "/stores/s1/supplier-payments",
     "{\"supplier_name\": \"Karim\", \"amount\": 500.0, \"note\": \"\", \"date\": \"2026-01-03 "
     "09:00:00\", \"device_type\": \"computer\", \"created_by_name\": \"Sara\"}"},
    {"CustomerPaymentUnderTheCurrentName",
     PushKind::CustomerPayments,
     {"INSERT INTO customers (id, name) VALUES (4, 'Old')",
      "INSERT INTO customer_payments (customer_id, amount, date, is_synced) VALUES (4, -20.5, "
      "'2026-01-04 08:00:00', 0)",
      "UPDATE customers SET name = 'سمير' WHERE id = 4"},
     "POST",
     "/stores/s1/customer-payments",
     "{\"customer_name\": \"سمير\", \"amount\": -20.5, \"note\": \"\", \"date\": \"2026-01-04 "
     "08:00:00\"}"},
    {"CustomerPaymentWithTheServicesIdOfItsCustomer",
     PushKind::CustomerPayments,
     {"INSERT INTO customers (id, name, remote_id) VALUES (4, 'Samir', 'c9')",
      "INSERT INTO customer_payments (customer_id, amount, date, is_synced) VALUES (4, 15.0, "
      "'2026-01-04 08:00:00', 0)"},
     "POST",
     "/stores/s1/customer-payments",
     "{\"customer_name\": \"Samir\", \"amount\": 15.0, \"note\": \"\", \"date\": \"2026-01-04 "
     "08:00:00\", \"customer_remote_id\": \"c9\"}"},
    // Renamed here, not yet uploaded, then deleted: the name the service holds her under.
    {"DeletedCustomersPaymentUnderTheNameTheServiceHolds",
     PushKind::CustomerPayments,
     {"INSERT INTO deleted_records (table_name, remote_id, name, local_id, debt_seen, "
      "service_name) VALUES ('customers', 'c5', 'Samir X', 5, 0, 'Samir')",
      "INSERT INTO customer_payments (customer_id, amount, date, is_synced) VALUES (5, 40.0, "
      "'2026-01-04 09:00:00', 0)"},
     "POST",
     "/stores/s1/customer-payments",
     "{\"customer_name\": \"Samir\", \"amount\": 40.0, \"note\": \"\", \"date\": \"2026-01-04 "
     "09:00:00\", \"customer_remote_id\": \"c5\"}"},
    {"ExpenseWithItsUuid",
     PushKind::Expenses,
     {"INSERT INTO expenses (title, amount, note, date, uuid, is_synced) VALUES ('Rent', 3000.0, "
      "'Jan', '2026-01-05 12:00:00', 'u-1', 0)"},
     "POST",
     "/stores/s1/expenses",
     "{\"title\": \"Rent\", \"amount\": 3000.0, \"note\": \"Jan\", \"date\": \"2026-01-05 "
     "12:00:00\", \"uuid\": \"u-1\"}"},
    {"ActiveRecipeWithItsLinesAndNullNote",
     PushKind::Recipes,
     {"INSERT INTO recipes (id, finished_barcode, name) VALUES (6, 'F1', 'Bread')",
      "INSERT INTO recipe_items (recipe_id, raw_barcode, qty_per_unit) VALUES (6, 'R1', 0.25)",
      "INSERT INTO recipe_items (recipe_id, raw_barcode, qty_per_unit) VALUES (6, 'R2', 2.0)"},
     "POST",
     "/stores/s1/recipes",
     "{\"id\": 6, \"finished_barcode\": \"F1\", \"name\": \"Bread\", \"note\": null, \"items\": "
     "[{\"raw_barcode\": \"R1\", \"qty_per_unit\": 0.25}, {\"raw_barcode\": \"R2\", "
     "\"qty_per_unit\": 2.0}]}"},
    {"RecipeWithNullActiveIsDeleted",
     PushKind::Recipes,
     {"INSERT INTO recipes (id, finished_barcode, is_active) VALUES (8, 'F1', NULL)"},
     "DELETE",
     "/stores/s1/recipes/8",
     ""},
    {"NewWageEmployeeWithDefaults",
     PushKind::WageEmployees,
     {"INSERT INTO wage_employees (name, email, monthly_salary) VALUES ('Ali', '', NULL)"},
     "POST",
     "/stores/s1/wage-employees",
     "{\"name\": \"Ali\", \"phone\": \"\", \"email\": \"\", \"monthly_salary\": 0, \"notes\": "
     "\"\"}"},
    {"KnownWageEmployeeByPut",
     PushKind::WageEmployees,
     {"INSERT INTO wage_employees (name, phone, monthly_salary, notes, remote_id) VALUES ('Ali', "
      "'0555', 45000.0, 'n', '17')"},
     "PUT",
     "/stores/s1/wage-employees/17",
     "{\"name\": \"Ali\", \"phone\": \"0555\", \"email\": \"\", \"monthly_salary\": 45000.0, "
     "\"notes\": \"n\"}"},
    {"WagePaymentNotNegated",
     PushKind::WageTransactions,
     {"INSERT INTO wage_employees (id, name, remote_id, is_active) VALUES (2, 'Ali', '17', 0)",
      "INSERT INTO wage_transactions (employee_id, type, amount, date) VALUES (2, 'payment', "
      "1200.0, '2026-01-06 18:00:00')"},
     "POST",
     "/stores/s1/wage-employees/17/transactions",
     "{\"type\": \"payment\", \"amount\": 1200.0, \"note\": \"\", \"date\": \"2026-01-06 "
     "18:00:00\"}"},
};

// The case name becomes the last part of the test name, so gtest needs it to be unique within the
// table and made of letters, digits or underscores. A space or hyphen in a name is rejected when
// the tests are registered.
INSTANTIATE_TEST_SUITE_P(Kinds, PushBodiesTest, ::testing::ValuesIn(kBodies),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Rows that are never sent ----------------------------------------------------------------

struct SkipCase {
  // Also used as the gtest name, under the same limits as in BodyCase.
  const char* name;
  PushKind kind;
  // Where the last inserted row lives, so that its synced state can be looked up by id.
  const char* table;
  std::vector<const char*> setup;  // the last one inserts the row that stays pending
};

class PushSkipsTest : public test::PushesTest, public ::testing::WithParamInterface<SkipCase> {};

// A skipped row must stay pending, not be marked as done, so that a later push can still send it
// once what it lacks has been filled in.
TEST_P(PushSkipsTest, LeavesTheRowPendingAndSendsNothing) {
  const SkipCase& c = GetParam();
  qint64 id = 0;
  // Each insert overwrites id, which leaves the id of the last one. In CustomerPaymentOfZero the
  // customer 50 goes in first and the payment second, so the check below looks at the payment.
  for (const char* sql : c.setup) id = insert(QString::fromUtf8(sql));
  run(c.kind);
  // The second run shows that the first left nothing behind that would let the row through, such
  // as a filled-in default or a changed state.
  run(c.kind);
  EXPECT_EQ(service.requests().size(), 0u);
  EXPECT_EQ(synced(c.table, id).toInt(), 0);
}

// Entries are built so that one thing holds the row back. CustomerPaymentOfZero has a real
// customer, so the amount is the reason; CustomerPaymentOfGoneCustomer has a good amount, but
// customer 99 is neither in customers nor in deleted_records. In WageTransactionOfUnknownEmployee
// employee 1 exists here but has no remote_id, which the request path needs. The ledger purchase
// differs from a sendable supplier payment by its type. Keep to this when adding a case, or a pass
// will not show which rule worked.
const SkipCase kSkips[] = {
    {"ReceiptWithoutSupplier",
     PushKind::PurchaseReceipts,
     "purchase_receipts",
     {"INSERT INTO purchase_receipts (supplier_name, items_json) VALUES ('', '[{\"qty\": 1}]')"}},
    {"ReceiptWithoutLines",
     PushKind::PurchaseReceipts,
     "purchase_receipts",
     {"INSERT INTO purchase_receipts (supplier_name, items_json) VALUES ('K', '[]')"}},
    {"ReceiptWithUnreadableLines",
     PushKind::PurchaseReceipts,
     "purchase_receipts",
     {"INSERT INTO purchase_receipts (supplier_name, items_json) VALUES ('K', 'not json')"}},
    {"ReceiptWithALineThatIsNoObject",
     PushKind::PurchaseReceipts,
     "purchase_receipts",
     {"INSERT INTO purchase_receipts (supplier_name, items_json) VALUES ('K', '[3]')"}},
    {"SupplierPaymentOfZero",
     PushKind::SupplierPayments,
     "supplier_transactions",
     {"INSERT INTO supplier_transactions (supplier_name, type, amount) VALUES ('K', 'سداد دين', "
      "0)"}},
    {"LedgerPurchaseIsNoPayment",
     PushKind::SupplierPayments,
     "supplier_transactions",
     {"INSERT INTO supplier_transactions (supplier_name, type, amount) VALUES ('K', 'purchase', "
      "10)"}},
    {"CustomerPaymentOfGoneCustomer",
     PushKind::CustomerPayments,
     "customer_payments",
     {"INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (99, 10, 0)"}},
    // Renamed here and deleted before the service's list named her: the name to send is not
    // known yet.
    {"DeletedCustomersPaymentBeforeTheServicesNameIsKnown",
     PushKind::CustomerPayments,
     "customer_payments",
     {"INSERT INTO deleted_records (table_name, remote_id, name, local_id, debt_seen) VALUES "
      "('customers', 'c5', 'Samir X', 5, 0)",
      "INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (5, 40, 0)"}},
    // Never known to the service: the upload makes her there first.
    {"DeletedCustomersPaymentBeforeTheUploadMakesHer",
     PushKind::CustomerPayments,
     "customer_payments",
     {"INSERT INTO deleted_records (table_name, remote_id, name, local_id, debt_seen, "
      "service_name, customer_item) VALUES ('customers', 'Lina', 'Lina', 6, 0, 'Lina', '{}')",
      "INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (6, 40, 0)"}},
    {"CustomerPaymentOfZero",
     PushKind::CustomerPayments,
     "customer_payments",
     {"INSERT INTO customers (id, name) VALUES (50, 'C')",
      "INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (50, 0, 0)"}},
    {"ExpenseWithoutTitle",
     PushKind::Expenses,
     "expenses",
     {"INSERT INTO expenses (title, amount, is_synced) VALUES ('', 10, 0)"}},
    {"WageEmployeeWithoutName",
     PushKind::WageEmployees,
     "wage_employees",
     {"INSERT INTO wage_employees (name) VALUES ('')"}},
    {"WageTransactionOfUnknownEmployee",
     PushKind::WageTransactions,
     "wage_transactions",
     {"INSERT INTO wage_employees (id, name) VALUES (1, 'Ali')",
      "INSERT INTO wage_transactions (employee_id, type, amount) VALUES (1, 'due', 10)"}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PushSkipsTest, ::testing::ValuesIn(kSkips),
                         [](const auto& info) { return std::string(info.param.name); });

// The insert leaves uuid NULL, and a push that skips the row must not fill it in. For an expense
// that is sent, the uuid goes out both in the body and as the Idempotency-Key.
TEST_F(PushRowsTest, AnExpenseWithoutTitleGetsNoUuid) {
  const qint64 id = insert("INSERT INTO expenses (title, amount, is_synced) VALUES ('', 5, 0)");
  run(PushKind::Expenses);
  EXPECT_TRUE(value("SELECT uuid FROM expenses WHERE id = ?", {id}).isNull());
}

// --- Success codes and the ids the service gives --------------------------------------------

struct AnswerCase {
  // Also used as the gtest name, under the same limits as in BodyCase.
  const char* name;
  PushKind kind;
  const char* table;
  // A single statement, unlike the lists above: the id it yields is the one both checks look up.
  const char* insert;
  // Method and path tell the fake service which request gets the prepared answer, so they must
  // match what the push sends for this row.
  const char* method;
  const char* path;
  int status;
  const char* body;
  // 1 when the answer counts as success for this kind, 0 when the row has to stay pending.
  int synced_after;
  const char* remote_id_after;  // nullptr: NULL
};

class PushAnswersTest : public test::PushesTest,
                        public ::testing::WithParamInterface<AnswerCase> {};

// The synced state and the remote_id are checked apart because they can differ: an employee
// answered 200 with JSON but no id is marked as synced while its remote_id stays NULL.
TEST_P(PushAnswersTest, MarksOnlyWhatTheKindAccepts) {
  const AnswerCase& c = GetParam();
  const qint64 id = insert(QString::fromUtf8(c.insert));
  // Has to be set before run, since the push meets the answer during that call.
  service.on(c.method, c.path, {c.status, c.body});
  run(c.kind);
  EXPECT_EQ(synced(c.table, id).toInt(), c.synced_after);
  // The table name is put into the text because SQL cannot bind an identifier; the id is bound as
  // usual.
  const QVariant remote =
      value(QString("SELECT remote_id FROM %1 WHERE id = ?").arg(c.table), {id});
  // NULL has its own branch because toString turns it into "", which could not be told from a
  // stored empty string.
  if (c.remote_id_after) {
    EXPECT_EQ(remote.toString(), c.remote_id_after);
  } else {
    // Prints the value found, as a failed isNull alone would report no more than false.
    EXPECT_TRUE(remote.isNull()) << remote.toString().toStdString();
  }
}

// About the least a receipt needs to be sent: a supplier name and one line that is a JSON object.
const char* const kReceipt =
    "INSERT INTO purchase_receipts (supplier_name, items_json) VALUES ('K', '[{\"qty\": 1}]')";
// The remote_id '17' turns the push into a PUT, and the same 17 ends the path in the cases that
// use this row.
const char* const kKnownReceipt =
    "INSERT INTO purchase_receipts (supplier_name, items_json, remote_id) VALUES ('K', "
    "'[{\"qty\": 1}]', '17')";
const char* const kEmployee = "INSERT INTO wage_employees (name) VALUES ('Ali')";
const char* const kKnownEmployee =
    "INSERT INTO wage_employees (name, remote_id) VALUES ('Ali', '17')";
// Sets no is_active, and the expected POST shows that such a recipe counts as active. An explicit
// NULL there leads to a DELETE instead, as in RecipeWithNullActiveIsDeleted.
const char* const kRecipe = "INSERT INTO recipes (finished_barcode) VALUES ('F')";

// Accepted codes differ by kind and method, so they cannot be merged into one rule for 2xx. A 201
// completes the POST of a receipt or an employee and the PUT of a receipt, but not the PUT of an
// employee, which needs 200, nor the POST of a recipe. The code alone is not enough either: a new
// receipt or employee answered 200 with "ok" stays pending. For a known receipt the receipt_id 99
// in the answer is ignored and 17 is kept.
const AnswerCase kAnswers[] = {
    {"ReceiptIdStoredAsText", PushKind::PurchaseReceipts, "purchase_receipts", kReceipt, "POST",
     "/stores/s1/purchase-receipt", 201, "{\"receipt_id\": 42}", 1, "42"},
    // A page in place of the service's answer: the receipt goes again.
    {"ReceiptAnsweredWithoutJson", PushKind::PurchaseReceipts, "purchase_receipts", kReceipt,
     "POST", "/stores/s1/purchase-receipt", 200, "ok", 0, nullptr},
    {"ReceiptRefused", PushKind::PurchaseReceipts, "purchase_receipts", kReceipt, "POST",
     "/stores/s1/purchase-receipt", 400, "{}", 0, nullptr},
    {"KnownReceiptKeepsItsId", PushKind::PurchaseReceipts, "purchase_receipts", kKnownReceipt,
     "PUT", "/stores/s1/purchase-receipt/17", 201, "{\"receipt_id\": 99}", 1, "17"},
    {"EmployeeIdStored", PushKind::WageEmployees, "wage_employees", kEmployee, "POST",
     "/stores/s1/wage-employees", 201, "{\"id\": 42}", 1, "42"},
    {"EmployeeAnswerWithoutId", PushKind::WageEmployees, "wage_employees", kEmployee, "POST",
     "/stores/s1/wage-employees", 200, "{\"ok\": true}", 1, nullptr},
    {"EmployeeAnswerNotJson", PushKind::WageEmployees, "wage_employees", kEmployee, "POST",
     "/stores/s1/wage-employees", 200, "ok", 0, nullptr},
    {"KnownEmployeePutAnswered201", PushKind::WageEmployees, "wage_employees", kKnownEmployee,
     "PUT", "/stores/s1/wage-employees/17", 201, "{}", 0, "17"},
    {"KnownEmployeePutAnswered200", PushKind::WageEmployees, "wage_employees", kKnownEmployee,
     "PUT", "/stores/s1/wage-employees/17", 200, "{}", 1, "17"},
    {"RecipeAnswered201", PushKind::Recipes, "recipes", kRecipe, "POST", "/stores/s1/recipes", 201,
     "{}", 0, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PushAnswersTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// With no remote_id there is nothing to update at the service, so the row is marked without a
// request and drops out of the pending rows.
TEST_F(PushRowsTest, InactiveEmployeeUnknownToTheServiceIsMarkedUnsent) {
  const qint64 id = insert("INSERT INTO wage_employees (name, is_active) VALUES ('Ali', 0)");
  run(PushKind::WageEmployees);
  EXPECT_EQ(service.requests().size(), 0u);
  EXPECT_EQ(synced("wage_employees", id).toInt(), 1);
}

// --- Order and identity headers -------------------------------------------------------------

TEST_F(PushRowsTest, RowsGoInIdOrder) {
  // Inserted out of order on purpose, so that sending in insertion order would give 5, 3, 9 and
  // fail.
  for (int id : {5, 3, 9}) {
    // The employees get ids 105, 103 and 109 but share the remote_id 'r', so the three
    // transactions reach one path and can be read back as one list.
    exec("INSERT INTO wage_employees (id, name, remote_id) VALUES (?, 'E', 'r')", {id + 100});
    // The amount equals the transaction id, which lets the body reveal the row it came from.
    exec("INSERT INTO wage_transactions (id, employee_id, type, amount) VALUES (?, ?, 'due', ?)",
         {id, id + 100, id});
  }
  run(PushKind::WageTransactions);
  QStringList amounts;
  for (const QString& body : service.bodies("POST", "/stores/s1/wage-employees/r/transactions"))
    amounts << QString::number(QJsonDocument::fromJson(body.toUtf8())["amount"].toDouble());
  EXPECT_EQ(amounts, QStringList({"3", "5", "9"}));
}

// Covers the three forms in one go: a new receipt with a key built from the row, a known receipt
// without a key, and an expense keyed by its uuid.
TEST_F(PushRowsTest, CreatingPostsCarryTheDeviceAndAnIdempotencyKey) {
  // The id is fixed at 3 because it is the last part of the expected key.
  exec(
      "INSERT INTO purchase_receipts (id, supplier_name, items_json) VALUES (3, 'K', "
      "'[{\"qty\": 1}]')");
  // Has a remote_id, so it goes by PUT. Its id of 4 places it after the new receipt, which the
  // indexes below rely on.
  exec(
      "INSERT INTO purchase_receipts (id, supplier_name, items_json, remote_id) VALUES (4, 'K', "
      "'[{\"qty\": 1}]', '17')");
  exec("INSERT INTO expenses (title, amount, uuid, is_synced) VALUES ('T', 1, 'u-9', 0)");
  run(PushKind::PurchaseReceipts);
  run(PushKind::Expenses);
  run(PushKind::Expenses);  // nothing pending any more
  const QString device = value("SELECT value FROM settings WHERE key = 'device_id'").toString();
  // Also guards the header comparisons below: a missing setting would read as an empty string, and
  // an empty X-Device-ID could then match it.
  EXPECT_EQ(device.size(), 36);
  const auto requests = service.requests();
  // Two receipts and one expense; a fourth request would mean that the last run sent the expense
  // again.
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.header("X-Device-ID"), device);
    EXPECT_EQ(r.header("X-Store-ID"), "s1");
    EXPECT_EQ(r.header("X-API-Key"), "key-1");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
  }
  // Built from the device id, the table and the local row id, none of which depends on the answer,
  // so a receipt that has to go again can be recognised as the same one.
  EXPECT_EQ(requests[0].header("Idempotency-Key"), device + ":purchase_receipts:3");
  EXPECT_FALSE(requests[1].has_header("Idempotency-Key"));  // the PUT
  // The expense's own uuid serves as it is, without the device or table in front.
  EXPECT_EQ(requests[2].header("Idempotency-Key"), "u-9");
}

}  // namespace
}  // namespace pos::cloud
