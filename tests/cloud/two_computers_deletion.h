#pragma once
// Two computers of one store where a customer is deleted on one of them: her records on each,
// and the deletion made on A at 0 while B records a sale and a payment of hers that A has not
// seen.
#include <gtest/gtest.h>

#include "core/log_text.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "two_computers_fixture.h"

namespace pos {

class TwoComputersDeletion : public TwoComputers {
 public:
  static bool remove_customer(const test::TempProgramDir& computer, const QString& name,
                              bool confirmed) {
    auto conn = on(computer);
    return customers::delete_customer(conn, customer_id(computer, name), "Ali", confirmed).ok();
  }
  // How many of the computer's sync-log lines say that the customer was kept at the service.
  static int kept_lines(const test::TempProgramDir& computer, const QString& name) {
    const QString line = log_text("log_customer_kept_for_records", {name}).render();
    return value(computer,
                 QString("SELECT COUNT(*) FROM sync_log WHERE message LIKE '%%1%'").arg(line))
        .toInt();
  }
  // A computer's sales, and its payments with the customer each belongs to ("-" for none), in
  // the order of their texts.
  static QStringList sales_of(const test::TempProgramDir& computer) {
    auto conn = on(computer);
    QStringList out = test::row_texts(
        conn, "SELECT customer_name, total_amount, remaining_debt FROM sales_transactions");
    out.sort();
    return out;
  }
  static QStringList payments_of(const test::TempProgramDir& computer) {
    auto conn = on(computer);
    QStringList out = test::row_texts(conn,
                                      "SELECT COALESCE(c.name, '-'), p.amount FROM "
                                      "customer_payments p LEFT JOIN customers c ON c.id = "
                                      "p.customer_id");
    out.sort();
    return out;
  }
  // Tea on both computers, and Karim, who owes nothing, known to both and to the service: a
  // customers list that names no one at all deletes no one.
  void tea_and_karim_on_both() {
    tea_on_a();
    add(a, "Karim");
    cycle(a);
    cycle(b);
  }
  // A sells Nadia 100 on credit; B takes her payment of 100, and both show her at 0. A deletes
  // her there and does not sync; B takes 50 more and sells her 220 on credit, and syncs: the
  // service has her at 170 when A's deletion, made at 0, reaches it.
  void deleted_on_a_while_b_records() {
    tea_and_karim_on_both();
    add(a, "Nadia");
    ASSERT_TRUE(sell_tea_on_credit(a, 1, 100, "Nadia"));
    cycle(a);
    cycle(b);
    ASSERT_TRUE(pay(b, "Nadia", "100"));
    cycle(b);
    cycle(a);
    ASSERT_EQ(customers_of(a), (QSet<QString>{"Karim|0", "Nadia|0"}));
    ASSERT_TRUE(remove_customer(a, "Nadia", false));
    ASSERT_TRUE(pay(b, "Nadia", "50"));
    ASSERT_TRUE(sell_tea_on_credit(b, 1, 220, "Nadia"));
    cycle(b);
    ASSERT_DOUBLE_EQ(service.customer_debt("Nadia"), 170);
  }
  // After the next cycles: Nadia at 170 on both computers and at the service, her statement
  // ending at it, each sale and payment once and hers, and A has said once why she is back (at
  // most once after a kill, which may end it before its line is written).
  void nadia_kept_whole(bool killed = false) {
    rounds(2);
    everywhere({"Karim|0", "Nadia|170"});
    EXPECT_EQ(service.count("sales"), 2);
    EXPECT_EQ(service.count("customer_payments"), 2);
    for (const auto* computer : {&a, &b}) {
      SCOPED_TRACE(computer == &a ? "A" : "B");
      EXPECT_EQ(account(*computer, "Nadia"), "170 170 170 170.00");
      EXPECT_EQ(sales_of(*computer), (QStringList{"Nadia|100|100", "Nadia|220|220"}));
      EXPECT_EQ(payments_of(*computer), (QStringList{"Nadia|100", "Nadia|50"}));
    }
    if (killed)
      EXPECT_LE(kept_lines(a, "Nadia"), 1);
    else
      EXPECT_EQ(kept_lines(a, "Nadia"), 1);
    EXPECT_EQ(kept_lines(b, "Nadia"), 0);
    EXPECT_EQ(value(a, "SELECT COUNT(*) FROM deleted_records").toInt(), 0);
  }
};

}  // namespace pos
