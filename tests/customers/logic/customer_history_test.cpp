// A customer's history: the order of sales and payments, the running balance and its keys,
// the statement rows; and one sale as its pop-up reads it.
#include "customers/logic/customer_history.h"

#include <gtest/gtest.h>

#include "customers/logic/customers_fixture.h"
#include "platform/logic/print_recording.h"

namespace pos::test {
namespace {

using customers::EntryKind;

// Writes payments and sales straight into their tables with chosen ids and stamps, so that the
// order, the entry keys and the balances can be worked out by hand.
class CustomerHistoryTest : public CustomersTest {
 protected:
  // An id of 0 is bound as NULL, which leaves the choice of id to the database. A default QVariant
  // as the date is stored as NULL too, and that is how the tests make a payment without a date.
  void pay(qint64 customer, double amount, const QVariant& date, qint64 id = 0) {
    conn().execute(
        "INSERT INTO customer_payments (id, customer_id, amount, date) VALUES (?, ?, "
        "?, ?)",
        {id ? QVariant(id) : QVariant(), customer, amount, date});
    conn().commit();
  }
  // A sale is tied to its customer by name, not by id, so the text given here must match the
  // customer's name exactly.
  void sale_with_id(qint64 id, const QString& customer, const QString& date, double total,
                    double paid, double remaining) {
    conn().execute(
        "INSERT INTO sales_transactions (id, customer_name, date, total_amount, "
        "paid_amount, remaining_debt) VALUES (?, ?, ?, ?, ?, ?)",
        {id, customer, date, total, paid, remaining});
    conn().commit();
  }
};

TEST_F(CustomerHistoryTest, OrderBalanceAndKeys) {
  // The stored debt of 700 is out of step with the rows below on purpose: it is read back as it
  // stands, and the running balance takes nothing from it.
  const qint64 id = add_customer("Ali", "0555", 700.0);
  // Read in id order these would come out otherwise: the stamps decide.
  pay(id, 100, "2025-01-05 10:00:00", 1);
  // Same stamp as payment 1, so this pair shows the tie: the sale is listed before the payment.
  sale_with_id(12, "Ali", "2025-01-05 10:00:00", 300, 0, 300);
  sale_with_id(3, "Ali", "2025-01-01 09:00:00", 500, 500, 0);
  sale_with_id(7, "Ali", "2025-01-03 09:00:00", 0, 200, 0);  // a payment recorded as a sale
  pay(id, 50, QVariant(), 2);
  // The trailing space makes it a different name. Were it matched, a sixth entry would appear and
  // the balance would jump by 900.
  sale_with_id(8, "Ali ", "2025-01-02 09:00:00", 900, 0, 900);  // another customer's name

  const auto h = customers::customer_history(conn(), id);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->customer.debt, 700.0);
  QStringList keys;
  std::vector<double> balances;
  for (const auto& e : h->entries) {
    keys << e.key;
    balances.push_back(e.balance);
  }
  // A key is the kind, the id of the row and the place in the list counted from 1. Sale 7 has a
  // total of 0, so it is keyed as a payment though its id comes from the sales table; the kind and
  // the place keep it apart from a real payment 7.
  EXPECT_EQ(keys,
            QStringList({"payment_2_1", "sale_3_2", "payment_7_3", "sale_12_4", "payment_1_5"}));
  // Each entry adds its total and takes off what was paid, starting at 0: -50, then 500 - 500
  // leaves -50, -200 gives -250, +300 gives 50, -100 gives -50.
  EXPECT_EQ(balances, std::vector<double>({-50, -50, -250, 50, -50}));
  const auto& zero_total = h->entries[2];
  EXPECT_EQ(zero_total.kind, EntryKind::Payment);
  EXPECT_EQ(zero_total.sale_id, 7);
  EXPECT_FALSE(zero_total.total);
  EXPECT_FALSE(h->entries[4].sale_id);
  // The missing date sorts first and reads as empty text.
  EXPECT_EQ(h->entries[0].date, "");

  set_language("en");
  const auto rows = h->statement_rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1].date, "2025-01-01 09:00:00");
  EXPECT_EQ(rows[1].total, "500.00");
  EXPECT_EQ(rows[1].paid, "500.00");
  // The running balance after the sale, not the sale's own remaining_debt, which is 0.
  EXPECT_EQ(rows[1].remaining, "-50.00");
  EXPECT_EQ(rows[2].total, "");
  EXPECT_EQ(rows[2].paid, "200.00");
}

TEST_F(CustomerHistoryTest, OpeningDebtComesFirstAndStartsTheBalance) {
  const qint64 id = add_customer("Ali", "", 0.0);
  // The opening debt has its own column, apart from the debt of 0 the customer was added with.
  conn().execute("UPDATE customers SET opening_debt=250 WHERE id=?", {id});
  conn().commit();
  sale_with_id(12, "Ali", "2025-01-05 10:00:00", 300, 100, 200);
  pay(id, 100, QVariant());  // an empty date sorts before every dated entry, not before this
  const auto h = customers::customer_history(conn(), id);
  ASSERT_EQ(h->entries.size(), 3u);
  EXPECT_EQ(h->entries[0].kind, EntryKind::Opening);
  // The opening entry has no row of its own, so its id is 0. It still takes place 1, which moves
  // the sale to place 3.
  EXPECT_EQ(h->entries[0].key, "opening_0_1");
  EXPECT_EQ(h->entries[0].total, 250.0);
  EXPECT_EQ(h->entries[0].balance, 250.0);
  // 250 - 100 = 150 after the payment, then 150 + 300 - 100 = 350 after the sale.
  EXPECT_EQ(h->entries[1].balance, 150.0);
  EXPECT_EQ(h->entries[2].key, "sale_12_3");
  EXPECT_EQ(h->entries[2].balance, 350.0);
  // The statement prints only the opening debt under its label: the payment without a date is
  // no opening debt.
  std::vector<bool> opening;
  for (const printing::StatementRow& row : h->statement_rows()) opening.push_back(row.opening_debt);
  EXPECT_EQ(opening, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(customers::customer_history(conn(), id + 1));
}

// The header, the running balance and the printed statement read one figure: the account's last
// balance, which counts what a sale paid beyond its total off the debt, as the till did.
TEST_F(CustomerHistoryTest, TheHeaderTheRunningBalanceAndTheStatementAgree) {
  // 999 agrees with no sum of the rows, so a figure taken from the stored debt would show at once.
  const qint64 id = add_customer("Ali", "0555", 999.0);
  conn().execute("UPDATE customers SET opening_debt=100 WHERE id=?", {id});
  conn().commit();
  sale_with_id(12, "Ali", "2025-01-05 10:00:00", 300, 0, 300);
  sale_with_id(13, "Ali", "2025-01-06 10:00:00", 50, 150, 0);  // 100 off the debt
  pay(id, 50, "2025-01-07 10:00:00");
  const auto h = customers::customer_history(conn(), id);
  ASSERT_TRUE(h);
  std::vector<double> balances;
  for (const auto& e : h->entries) balances.push_back(e.balance);
  // Opening 100, then 100 + 300 = 400, 400 + 50 - 150 = 300 and 300 - 50 = 250. Reading
  // remaining_debt instead would leave the third at 400, since sale 13 stores 0 there.
  EXPECT_EQ(balances, std::vector<double>({100, 400, 300, 250}));
  EXPECT_EQ(h->balance(), 250.0);
  set_language("en");
  const printing::CustomerStatement statement = h->statement();
  EXPECT_EQ(statement.customer_name, "Ali");
  EXPECT_EQ(statement.customer_phone, "0555");
  EXPECT_EQ(statement.total_debt, 250.0);
  ASSERT_EQ(statement.rows.size(), 4u);
  EXPECT_EQ(statement.rows.back().remaining, "250.00");
  // The full 150 handed over is printed, not cut down to the sale's total of 50.
  EXPECT_EQ(statement.rows[2].paid, "150.00");

  // Without entries the balance is 0, even though this customer's stored debt is 40.
  const qint64 empty = add_customer("Nobody", "", 40.0);
  EXPECT_EQ(customers::customer_history(conn(), empty)->balance(), 0.0);
}

// A payment the service refused for good is listed where it falls, its balance unmoved, and the
// statement prints it with the words that it does not count.
TEST_F(CustomerHistoryTest, ARefusedPaymentIsListedAndNotCounted) {
  const qint64 id = add_customer("Ali", "", 250.0);
  sale_with_id(12, "Ali", "2025-01-05 10:00:00", 300, 0, 300);
  pay(id, 50, "2025-01-06 10:00:00", 1);
  pay(id, 100, "2025-01-07 10:00:00", 2);
  // Any payment with a refusal here stops counting. The stored debt is already 250, which is 300
  // less the first payment alone.
  conn().execute("UPDATE customer_payments SET service_refusal = '422' WHERE id = 2");
  conn().commit();
  const auto h = customers::customer_history(conn(), id);
  ASSERT_TRUE(h);
  std::vector<double> balances;
  std::vector<bool> counted;
  for (const auto& e : h->entries) {
    balances.push_back(e.balance);
    counted.push_back(e.counted);
  }
  // The refused 100 repeats the balance before it: 250 stays 250 and doesn't become 150.
  EXPECT_EQ(balances, std::vector<double>({300, 250, 250}));
  EXPECT_EQ(counted, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(h->balance(), 250.0);
  set_language("en");
  const printing::CustomerStatement statement = h->statement();
  EXPECT_EQ(statement.total_debt, 250.0);
  ASSERT_EQ(statement.rows.size(), 3u);
  EXPECT_EQ(statement.rows[2].paid, "100.00");
  EXPECT_EQ(statement.rows[2].remaining, "250.00");
  std::vector<bool> not_counted;
  for (const printing::StatementRow& row : statement.rows) not_counted.push_back(row.not_counted);
  EXPECT_EQ(not_counted, (std::vector<bool>{false, false, true}));
  QStringList printed;
  for (const printing::StatementLine& line : printing::statement_lines(statement))
    printed << line.text;
  const qsizetype refused = printed.indexOf("Total: - / Paid: 100.00 / Remaining: 250.00");
  // Needed before the next check: indexOf gives -1 for a missing line, and refused + 1 would then
  // quietly read the first line.
  ASSERT_GE(refused, 0);
  EXPECT_EQ(printed.value(refused + 1), "Refused by the server: not counted");
  // Exactly once, so the payment that does count carries no such words.
  EXPECT_EQ(printed.count("Refused by the server: not counted"), 1);
}

TEST_F(CustomerHistoryTest, SalePopupLinesAndPreviousDebt) {
  add_sale({.customer = "Ali", .date = "2025-01-01 10:00:00", .remaining = 100.0});
  add_sale({.customer = "Ali", .date = "2025-01-02 10:00:00", .remaining = 40.0});
  add_sale({.customer = "Other", .date = "2025-01-01 10:00:00", .remaining = 999.0});
  add_sale({.customer = "Ali", .date = "2025-01-03 10:00:00", .remaining = 7.0});  // same stamp
  // Fields are split by # and entries by a bar. Tea, with a fifth field, and Soda, with four, are
  // both read. Bad is too short and is passed over, but the price x in Cake ends the reading: Milk
  // after it is well formed and still isn't listed, which leaves two lines.
  const qint64 id = add_sale({.customer = "Ali",
                              .date = "2025-01-03 10:00:00",
                              .total = 90.0,
                              .paid = 60.0,
                              .remaining = 30.0,
                              .items = "Tea#2#15.0#30.0#111 | Bad#1 | Soda#3.5#10#35 | "
                                       "Cake#1#x#5 | Milk#1#2#2"});
  conn().execute(
      "INSERT INTO customer_payments (customer_id, amount, date) VALUES (1, 500, "
      "'2025-01-02 12:00:00')");
  conn().commit();
  const auto p = customers::sale_popup(conn(), id);
  ASSERT_TRUE(p);
  // 100 + 40 from Ali's strictly earlier sales. The 7 with the same stamp, the other customer's
  // 999 and the payment of 500 play no part. The sale's own 30 then makes 170.
  EXPECT_EQ(p->previous_debt, 140.0);
  EXPECT_EQ(p->new_total_debt(), 170.0);
  EXPECT_EQ(p->total, 90.0);
  ASSERT_EQ(p->lines.size(), 2u);
  EXPECT_EQ(p->lines[0].name, "Tea");
  EXPECT_EQ(p->lines[0].quantity, "2");
  EXPECT_EQ(p->lines[0].line_total, 30.0);
  EXPECT_EQ(p->lines[1].quantity, "3.5");
  EXPECT_FALSE(customers::sale_popup(conn(), id + 50));

  // The first sale added: Ali has none before it, and it was stored without items.
  const auto first = customers::sale_popup(conn(), 1);
  EXPECT_EQ(first->previous_debt, 0.0);
  EXPECT_TRUE(first->lines.empty());

  const auto invoice = customers::popup_invoice_sale(conn(), *p);
  EXPECT_EQ(invoice.id, QString::number(id));
  ASSERT_EQ(invoice.lines.size(), 2u);
  EXPECT_EQ(invoice.lines[1].quantity, 3.5);
  EXPECT_EQ(invoice.totals.previous_debt, 140.0);
  // On the invoice, remaining is the customer's whole new debt, 140 + 30, not the 30 left on this
  // sale.
  EXPECT_EQ(invoice.totals.remaining, 170.0);
}

// The statement prints the table's rows as the details window shows them, and the pop-up's
// receipt is the sale's own: both land on the printer as text.
TEST_F(CustomerHistoryTest, StatementAndReceiptReachThePrinter) {
  const qint64 id = add_customer("Ali", "0555", 300.0);
  sale_with_id(12, "Ali", "2025-01-05 10:00:00", 300, 0, 300);
  pay(id, 100, "2025-01-06 10:00:00");
  // sale_with_id writes no items, so the line the receipt needs is added afterwards.
  conn().execute("UPDATE sales_transactions SET items_detail='Tea#2#150.0#300.0' WHERE id=12");
  conn().commit();
  platform::RecordingPrinters printers({{"XP-80", 203}}, "XP-80");
  const auto h = customers::customer_history(conn(), id);
  // The statement has to be printed before the receipt, because the documents are told apart below
  // by the order in which they were opened.
  printing::print_customer_statement(h->customer.name, h->customer.phone, h->customer.debt,
                                     h->statement_rows(), printers);
  ASSERT_EQ(printers.opened().size(), 1u);
  const auto& statement = *printers.opened()[0];
  EXPECT_TRUE(statement.find_text("Total: 300.00 / Paid: 0.00 / Remaining: 300.00"));
  EXPECT_TRUE(statement.find_text("2025-01-06 10:00:00"));
  // A payment has no total and prints a dash; its remaining is the running balance, 300 - 100.
  EXPECT_TRUE(statement.find_text("Total: - / Paid: 100.00 / Remaining: 200.00"));

  const auto popup = customers::sale_popup(conn(), 12);
  printing::print_receipt(
      printing::build_invoice_document(customers::popup_invoice_sale(conn(), *popup)), printers);
  // The receipt may open more than one document; the one right after the statement is read.
  ASSERT_GE(printers.opened().size(), 2u);
  const auto& receipt = *printers.opened()[1];
  EXPECT_TRUE(receipt.find_text("Tea"));
  EXPECT_TRUE(receipt.find_text("12"));
  // Prices as the first print wrote them.
  EXPECT_TRUE(receipt.find_text("2.0 x 150.00 = 300.00"));
}

}  // namespace
}  // namespace pos::test
