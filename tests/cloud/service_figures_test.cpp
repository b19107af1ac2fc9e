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
      // Exactly the bound is taken.
      {"1000000000000", "1e+12", nullptr},
      {"-1000000000000", "-1e+12", nullptr},
      {"1000000000000.01", nullptr, "1000000000000.01"},
      {"-1000000000000.01", nullptr, "-1000000000000.01"},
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

// What a field's figure stands for, and so what the pull takes of it.
enum class Stands {
  amount,         // either side of zero, to the cent
  price,          // not below zero, as given (a price, cost, limit, salary or quantity made)
  product_price,  // the same, a text that is no number stored as 0, as the products pull does
  product_stock,  // either side of zero, as given, a text that is no number stored as 0
};

// One field of one pull: an answer of two records, the figure under test in the first and a
// sound one in the second, and the rows held after, the figure's column printed "%.3f".
struct FieldPull {
  const char* name;
  const char* path;
  const char* rows;    // held before; "" for none
  const char* answer;  // "%1" for the figure
  void (*pull)(const cloud::RequestContext&);
  Stands stands;
  const char* held;
  const char* refused;  // the rows when the first record is refused, "\n" between rows
  const char* taken;    // the rows when it is taken, "%1" for the figure as stored
};

constexpr const char* kHeldSupplier =
    "INSERT INTO suppliers (name, debt, opening_debt, is_synced) VALUES ('Karim', 10, 0, 1)";
constexpr const char* kHeldProduct =
    "INSERT INTO products (barcode, name, price, stock, last_updated, is_synced) VALUES ('p1', "
    "'Soda', 10, 10, '2026-01-01 10:00:00', 1)";

const FieldPull kFields[] = {
    {"supplier_opening_debt_new", "/suppliers", "",
     R"({"suppliers": [{"name": "Omar", "opening_debt": %1}, {"name": "Ali", "debt": 12}]})",
     cloud::pulls::pull_suppliers_from_server, Stands::amount,
     "SELECT name, printf('%.3f', opening_debt), printf('%.3f', debt) FROM suppliers",
     "Ali|0.000|12.000", "Ali|0.000|12.000\nOmar|%1|%1"},
    {"supplier_opening_debt_held", "/suppliers", kHeldSupplier,
     R"({"suppliers": [{"name": "Karim", "debt": 0, "opening_debt": %1}, {"name": "Ali", "debt": 12}]})",
     cloud::pulls::pull_suppliers_from_server, Stands::amount,
     "SELECT name, printf('%.3f', opening_debt), printf('%.3f', debt) FROM suppliers",
     "Ali|0.000|12.000\nKarim|0.000|10.000", "Ali|0.000|12.000\nKarim|%1|%1"},
    {"supplier_payment", "/suppliers/history/all", "",
     R"({"success": true, "transactions": [
         {"id": "t1", "supplier_name": "Karim", "type": "payment", "amount": %1, "date": "2026-01-02"},
         {"id": "t2", "supplier_name": "Ali", "type": "payment", "amount": 12, "date": "2026-01-02"}]})",
     cloud::pulls::pull_supplier_transactions_from_cloud, Stands::amount,
     "SELECT remote_id, printf('%.3f', amount) FROM supplier_transactions", "t2|12.000",
     "t1|%1\nt2|12.000"},
    {"customer_payment", "/customers/history/all",
     "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES (11, 'Nadia', 0, 'n1', "
     "1)",
     R"({"success": true, "sales": [], "payments": [
         {"customer_name": "Nadia", "amount": %1, "date": "2026-01-02 10:00:00"},
         {"customer_name": "Nadia", "amount": 12, "date": "2026-01-03 10:00:00"}]})",
     cloud::pulls::pull_sales_and_payments_from_cloud, Stands::amount,
     "SELECT date, printf('%.3f', amount) FROM customer_payments", "2026-01-03 10:00:00|12.000",
     "2026-01-02 10:00:00|%1\n2026-01-03 10:00:00|12.000"},
    {"customer_opening_debt", "/customers", "",
     R"({"success": true, "customers": [{"id": "w1", "name": "Walid", "opening_debt": %1},
         {"id": "s1", "name": "Samir", "debt": 12}]})",
     cloud::pulls::sync_customer_debts_from_cloud, Stands::amount,
     "SELECT name, printf('%.3f', opening_debt), printf('%.3f', debt) FROM customers WHERE name "
     "IN ('Walid', 'Samir')",
     "Samir|0.000|12.000", "Samir|0.000|12.000\nWalid|%1|%1"},
    {"customer_credit_limit", "/customers", "",
     R"({"success": true, "customers": [{"id": "w1", "name": "Walid", "credit_limit": %1},
         {"id": "s1", "name": "Samir", "credit_limit": 12}]})",
     cloud::pulls::sync_customer_debts_from_cloud, Stands::price,
     "SELECT name, printf('%.3f', credit_limit) FROM customers WHERE name IN ('Walid', 'Samir')",
     "Samir|12.000", "Samir|12.000\nWalid|%1"},
    {"expense", "/expenses", "",
     R"({"success": true, "expenses": [
         {"uuid": "x1", "title": "Rent", "amount": %1, "date": "2026-01-02"},
         {"uuid": "x2", "title": "Power", "amount": 12, "date": "2026-01-02"}]})",
     cloud::pulls::pull_expenses_from_cloud, Stands::amount,
     "SELECT title, printf('%.3f', amount) FROM expenses", "Power|12.000", "Power|12.000\nRent|%1"},
    {"wage_entry", "/wage-employees/history/all",
     "INSERT INTO wage_employees (name, remote_id, is_active, is_synced) VALUES ('Lina', 'e1', 1, "
     "1)",
     R"({"success": true, "transactions": [
         {"employee_name": "Lina", "type": "payment", "amount": %1, "date": "2026-01-02"},
         {"employee_name": "Lina", "type": "due", "amount": 12, "date": "2026-01-02"}]})",
     cloud::pulls::pull_wage_transactions_from_cloud, Stands::amount,
     "SELECT type, printf('%.3f', amount) FROM wage_transactions", "due|12.000",
     "due|12.000\npayment|%1"},
    {"wage_salary", "/wage-employees", "",
     R"({"success": true, "employees": [{"id": "e1", "name": "Lina", "monthly_salary": %1},
         {"id": "e2", "name": "Sara", "monthly_salary": 12}]})",
     cloud::pulls::pull_wage_employees_from_cloud, Stands::price,
     "SELECT name, printf('%.3f', monthly_salary) FROM wage_employees", "Sara|12.000",
     "Lina|%1\nSara|12.000"},
    {"production_quantity", "/production-orders", "",
     R"({"success": true, "production_orders": [
         {"id": "o1", "finished_barcode": "p1", "produced_qty": %1},
         {"id": "o2", "finished_barcode": "p2", "produced_qty": 12}]})",
     cloud::pulls::pull_production_orders_from_cloud, Stands::price,
     "SELECT remote_id, printf('%.3f', produced_qty) FROM production_orders", "o2|12.000",
     "o1|%1\no2|12.000"},
    {"product_price_new", "/products", "",
     R"({"products": [{"barcode": "p1", "name": "Soda", "price": %1, "last_updated": "2026-01-02 10:00:00"},
         {"barcode": "p2", "name": "Tea", "price": 12, "last_updated": "2026-01-02 10:00:00"}]})",
     cloud::pulls::pull_products_from_cloud, Stands::product_price,
     "SELECT barcode, printf('%.3f', price) FROM products WHERE barcode IN ('p1', 'p2')",
     "p2|12.000", "p1|%1\np2|12.000"},
    {"product_price_held", "/products", kHeldProduct,
     R"({"products": [{"barcode": "p1", "name": "Soda", "price": %1, "stock": 10, "last_updated": "2026-01-02 10:00:00"},
         {"barcode": "p2", "name": "Tea", "price": 12, "last_updated": "2026-01-02 10:00:00"}]})",
     cloud::pulls::pull_products_from_cloud, Stands::product_price,
     "SELECT barcode, printf('%.3f', price) FROM products WHERE barcode IN ('p1', 'p2')",
     "p1|10.000\np2|12.000", "p1|%1\np2|12.000"},
    {"product_cost_held", "/products", kHeldProduct,
     R"({"products": [{"barcode": "p1", "name": "Soda", "price": 10, "cost": %1, "stock": 10, "last_updated": "2026-01-02 10:00:00"},
         {"barcode": "p2", "name": "Tea", "cost": 12, "last_updated": "2026-01-02 10:00:00"}]})",
     cloud::pulls::pull_products_from_cloud, Stands::product_price,
     "SELECT barcode, printf('%.3f', cost) FROM products WHERE barcode IN ('p1', 'p2')",
     "p1|0.000\np2|12.000", "p1|%1\np2|12.000"},
    {"product_stock_held", "/products", kHeldProduct,
     R"({"products": [{"barcode": "p1", "name": "Soda", "price": 10, "stock": %1, "last_updated": "2026-01-02 10:00:00"},
         {"barcode": "p2", "name": "Tea", "stock": 12, "last_updated": "2026-01-02 10:00:00"}]})",
     cloud::pulls::pull_products_from_cloud, Stands::product_stock,
     "SELECT barcode, printf('%.3f', stock) FROM products WHERE barcode IN ('p1', 'p2')",
     "p1|10.000\np2|12.000", "p1|%1\np2|12.000"},
};

// A figure as an answer may send it, and what each kind of field takes of it.
struct SentFigure {
  const char* figure;
  const char* as_amount;   // stored by an amount; none when refused
  const char* as_given;    // stored by a field that keeps it as given; none when refused
  bool negative = false;   // refused where a field is not below zero
  bool no_number = false;  // stored as 0 by a product, refused elsewhere
};

const SentFigure kSent[] = {
    {"40.004", "40.000", "40.004"},
    {R"("40.004")", "40.000", "40.004"},
    {"-0.004", "0.000", "-0.004", true},
    {"-5", "-5.000", "-5.000", true},
    {"1000000000000", "1000000000000.000", "1000000000000.000"},
    {"1000000000000.01", nullptr, nullptr},
    {"1e308", nullptr, nullptr},
    {"-1e308", nullptr, nullptr},
    {"1e999", nullptr, nullptr},
    {"-1e999", nullptr, nullptr},
    {R"("1e999")", nullptr, nullptr},
    {R"("inf")", nullptr, nullptr},
    {"NaN", nullptr, nullptr},
    {R"("forty")", nullptr, nullptr, false, true},
};

const char* stored(const SentFigure& f, Stands stands) {
  const bool product = stands == Stands::product_price || stands == Stands::product_stock;
  if (f.no_number) return product ? "0.000" : nullptr;
  if (f.negative && stands != Stands::amount && stands != Stands::product_stock) return nullptr;
  return stands == Stands::amount ? f.as_amount : f.as_given;
}

// The name a refusal of the field's first record tells it by; none for a record the shop names
// by nothing of its own.
const char* told_name(const FieldPull& p) {
  const std::pair<const char*, const char*> names[] = {
      {"supplier_opening_debt_new", "Omar"}, {"supplier_opening_debt_held", "Karim"},
      {"supplier_payment", "Karim"},         {"customer_payment", "Nadia"},
      {"customer_opening_debt", "Walid"},    {"customer_credit_limit", "Walid"},
      {"expense", "Rent"},                   {"wage_entry", "Lina"},
      {"wage_salary", "Lina"},               {"product_price_new", "Soda"},
      {"product_price_held", "Soda"},        {"product_cost_held", "Soda"},
      {"product_stock_held", "Soda"}};
  for (const auto& [field, name] : names)
    if (std::string_view(field) == p.name) return name;
  return nullptr;
}

class RecordFigures : public PullTest, public ::testing::WithParamInterface<FieldPull> {};

// Every figure a pull takes is read by one rule: one that is no number, not finite, beyond the
// bound, or below zero where the field may not be refuses its record alone (a product keeps what
// it had), and the rest of the answer is taken; an amount is stored to the cent. Exactly the
// bound is taken.
TEST_P(RecordFigures, AreTakenOnlyWithinTheirBoundsAndRefuseTheirRecordAlone) {
  const FieldPull& p = GetParam();
  for (const SentFigure& f : kSent) {
    SCOPED_TRACE(f.figure);
    for (const char* table :
         {"suppliers", "supplier_transactions", "customer_payments", "expenses",
          "wage_transactions", "wage_employees", "production_orders", "products"})
      exec(QStringLiteral("DELETE FROM ") + table);
    exec("DELETE FROM customers WHERE name IN ('Nadia', 'Walid', 'Samir')");
    if (*p.rows) exec(QString::fromUtf8(p.rows));
    answer(p.path, QString::fromUtf8(p.answer).arg(QString::fromUtf8(f.figure)).toUtf8());
    p.pull(ctx());
    const char* taken = stored(f, p.stands);
    QStringList want = taken ? QString::fromUtf8(p.taken).arg(QString::fromUtf8(taken)).split('\n')
                             : QString::fromUtf8(p.refused).split('\n');
    want.sort();
    auto conn = connect_db();
    EXPECT_EQ(row_texts(conn, QString::fromUtf8(p.held)), want);
    // A refused record is told by its own name, never only counted.
    const QStringList lines = log_lines();
    if (const char* name = told_name(p); name && !taken) {
      EXPECT_EQ(row_texts(conn, "SELECT record FROM pull_refusals_told"),
                QStringList{QString::fromUtf8(name)});
      EXPECT_TRUE(lines.filter(QString::fromUtf8(name)).size() == 1) << qPrintable(lines.join('\n'));
    }
    exec("DELETE FROM pull_refusals_told");
    forget_lines();
  }
}

INSTANTIATE_TEST_SUITE_P(Pulls, RecordFigures, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

// A sale's line keeps its figures as the text they came as, but one no amount holds, given or
// worked out, refuses the sale alone: its deletion would put such a quantity back in stock.
// A row pulled before amounts were read to the cent keeps the figure the service gave (40.004);
// the same record listed again still finds it, and is not taken a second time.
TEST_F(PullTest, ARowPulledWithItsFigureAsGivenStillStandsForItsRecord) {
  struct Case {
    const char* name;
    const char* rows;
    const char* path;
    const char* answer;
    void (*pull)(const cloud::RequestContext&);
    const char* count;
  };
  const Case cases[] = {
      {"expense",
       "INSERT INTO expenses (title, amount, date, is_synced) VALUES ('Rent', 40.004, "
       "'2026-01-02', 1)",
       "/expenses",
       R"({"success": true, "expenses": [{"title": "Rent", "amount": 40.004, "date": "2026-01-02"}]})",
       cloud::pulls::pull_expenses_from_cloud, "SELECT COUNT(*) FROM expenses"},
      {"wage_entry",
       "INSERT INTO wage_employees (id, name, remote_id, is_active, is_synced) VALUES (5, 'Lina', "
       "'e1', 1, 1); INSERT INTO wage_transactions (employee_id, type, amount, date) VALUES (5, "
       "'payment', 40.004, '2026-01-02')",
       "/wage-employees/history/all",
       R"({"success": true, "transactions": [{"employee_name": "Lina", "type": "payment", "amount": 40.004, "date": "2026-01-02"}]})",
       cloud::pulls::pull_wage_transactions_from_cloud, "SELECT COUNT(*) FROM wage_transactions"},
      {"supplier_entry",
       "INSERT INTO supplier_transactions (supplier_name, type, amount, date, is_synced) VALUES "
       "('Karim', 'سداد دين', 40.004, '2026-01-02', 1)",
       "/suppliers/history/all",
       R"({"success": true, "transactions": [{"supplier_name": "Karim", "type": "payment", "amount": 40.004, "date": "2026-01-02"}]})",
       cloud::pulls::pull_supplier_transactions_from_cloud,
       "SELECT COUNT(*) FROM supplier_transactions"},
      {"customer_payment",
       "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES (11, 'Nadia', 0, "
       "'n1', 1); INSERT INTO customer_payments (customer_id, amount, date, is_synced) VALUES "
       "(11, 40.004, '2026-01-02 10:00:00', 1)",
       "/customers/history/all",
       R"({"success": true, "sales": [], "payments": [{"customer_name": "Nadia", "amount": 40.004, "date": "2026-01-02 10:00:00"}]})",
       cloud::pulls::pull_sales_and_payments_from_cloud, "SELECT COUNT(*) FROM customer_payments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& statement : QString::fromUtf8(c.rows).split(QStringLiteral("; ")))
      exec(statement);
    answer(c.path, QByteArray(c.answer));
    c.pull(ctx());
    c.pull(ctx());
    EXPECT_EQ(value(c.count).toInt(), 1);
  }
}

TEST_F(PullTest, ASaleLineFigureNoAmountHoldsRefusesItsSaleAlone) {
  struct Case {
    const char* line;  // "%1" for the figure
    const char* figure;
    bool taken;
  };
  const char* qty = R"({"name": "Tea", "quantity": %1, "price": 40, "total": 40, "barcode": "T1"})";
  const char* price =
      R"({"name": "Tea", "quantity": 1, "price": %1, "total": 40, "barcode": "T1"})";
  const char* total =
      R"({"name": "Tea", "quantity": 1, "price": 40, "total": %1, "barcode": "T1"})";
  const char* worked = R"({"name": "Tea", "quantity": %1, "price": 1000000000, "barcode": "T1"})";
  const Case cases[] = {
      {qty, "1e999", false},         {qty, R"("1e999")", false},
      {qty, "1e308", false},         {qty, "NaN", false},
      {qty, R"("inf")", false},      {qty, "1000000000000.01", false},
      {qty, "1000000000000", true},  {qty, R"("x")", true},
      {price, "1e308", false},       {price, "1000000000000", true},
      {total, "-1e999", false},      {total, "40", true},
      {worked, "1000000000", false}, {worked, "1000", true},
  };
  exec(
      "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES (11, 'Karim', 0, "
      "'c1', 1)");
  for (const Case& c : cases) {
    const QString line = QString::fromUtf8(c.line).arg(QString::fromUtf8(c.figure));
    SCOPED_TRACE(line.toStdString());
    exec("DELETE FROM sales_transactions");
    answer("/customers/history/all", QString(R"({"success": true, "sales": [
               {"id": "k1", "customer_name": "Karim", "date": "2026-01-02 10:00:00", "total_amount": 40,
                "paid_amount": 40, "remaining_debt": 0, "payment_method": "cash", "items_detail": [%1]},
               {"id": "k2", "customer_name": "Karim", "date": "2026-01-02 11:00:00", "total_amount": 40,
                "paid_amount": 40, "remaining_debt": 0, "payment_method": "cash",
                "items_detail": [{"name": "Tea", "quantity": 1, "price": 40, "total": 40}]}]})")
                                         .arg(line)
                                         .toUtf8());
    cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
    auto conn = connect_db();
    const QStringList want = c.taken ? QStringList{"k1", "k2"} : QStringList{"k2"};
    EXPECT_EQ(row_texts(conn, "SELECT remote_id FROM sales_transactions"), want);
  }
}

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
