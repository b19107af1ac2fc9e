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
    return lines_saying(computer, log_text("log_customer_kept_for_records", {name}));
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
  // her there and does not sync; B takes 50 more (unless `b_pays` is false) and sells her 220 on
  // credit, and syncs: the service has her at 170 (220) when A's deletion, made at 0, reaches it.
  void deleted_on_a_while_b_records(bool b_pays = true) {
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
    if (b_pays) {
      ASSERT_TRUE(pay(b, "Nadia", "50"));
    }
    ASSERT_TRUE(sell_tea_on_credit(b, 1, 220, "Nadia"));
    cycle(b);
    ASSERT_DOUBLE_EQ(service.customer_debt("Nadia"), b_pays ? 170 : 220);
  }
  // How many of the computer's sync-log lines say `line`.
  static int lines_saying(const test::TempProgramDir& computer, const LogText& line) {
    // Bound, as a line may hold a quote.
    return on(computer)
        .scalar("SELECT COUNT(*) FROM sync_log WHERE message LIKE ?", {"%" + line.render() + "%"})
        .toInt();
  }

  // Samir, known to both computers, owes 40 on both and at the service: A sold him 40 on credit
  // and both synced.
  void samir_owes_40_on_both() {
    tea_and_karim_on_both();
    add(a, "Samir");
    ASSERT_TRUE(sell_tea_on_credit(a, 0.4, 100));
    cycle(a);
    cycle(b);
  }
  // Samir, known to both computers, owes 40 on both and at the service, or owes nothing and A
  // sells him 40 on credit; either way, on A, he pays the 40 and the shop deletes him, before A
  // syncs.
  void samir_pays_and_is_deleted_on_a(bool sold_in_the_same_cycle) {
    tea_and_karim_on_both();
    add(a, "Samir");
    if (!sold_in_the_same_cycle) {
      ASSERT_TRUE(sell_tea_on_credit(a, 0.4, 100));
    }
    cycle(a);
    cycle(b);
    const QString owed = sold_in_the_same_cycle ? "0" : "40";
    ASSERT_EQ(customers_of(b), (QSet<QString>{"Karim|0", "Samir|" + owed}));
    ASSERT_EQ(customers_of(a), (QSet<QString>{"Karim|0", "Samir|" + owed}));
    if (sold_in_the_same_cycle) {
      ASSERT_TRUE(sell_tea_on_credit(a, 0.4, 100));
    }
    ASSERT_TRUE(pay(a, "Samir", "40"));
    ASSERT_TRUE(remove_customer(a, "Samir", true));
  }
  // After the next cycles: Samir on neither computer nor at the service, his sale and payment
  // once at the service and on each computer, and no line saying he was kept or is back.
  void samir_gone_with_his_payment_sent() {
    rounds(2);
    everywhere({"Karim|0"});
    EXPECT_EQ(service.count("sales"), 1);
    EXPECT_EQ(service.count("customer_payments"), 1);
    EXPECT_DOUBLE_EQ(service.customer_debt("Samir"), 0);
    for (const auto* computer : {&a, &b}) {
      SCOPED_TRACE(computer == &a ? "A" : "B");
      EXPECT_EQ(sales_of(*computer), QStringList{"Samir|40|40"});
      EXPECT_EQ(payments_of(*computer), QStringList{"-|40"});
      EXPECT_EQ(kept_lines(*computer, "Samir"), 0);
      EXPECT_EQ(lines_saying(*computer, log_text("log_customer_back_for_records", {"Samir"})), 0);
    }
  }

  // A sells Nadia 100 on credit, B takes her payment of 100, and both show her at 0; then A
  // deletes her. Gives A's row id for her.
  qint64 nadia_deleted_on_a_first() {
    tea_and_karim_on_both();
    const qint64 nadia = add(a, "Nadia");
    EXPECT_TRUE(sell_tea_on_credit(a, 1, 100, "Nadia"));
    cycle(a);
    cycle(b);
    EXPECT_TRUE(pay(b, "Nadia", "100"));
    cycle(b);
    cycle(a);
    EXPECT_EQ(customers_of(a), (QSet<QString>{"Karim|0", "Nadia|0"}));
    EXPECT_TRUE(remove_customer(a, "Nadia", false));
    return nadia;
  }
  // B, not knowing, renames her "Nadia K" (and sells her 40 on credit) and sends her under her
  // old id.
  void nadia_renamed_on_b(bool sells) {
    rename(b, "Nadia", "Nadia K");
    if (sells) {
      ASSERT_TRUE(sell_tea_on_credit(b, 0.4, 100, "Nadia K"));
    }
  }
  // After the next cycles: Nadia K on both computers and at the service at 40 (0 without the
  // sale), A's row the one it had for her, each sale and payment once and hers, and A has said
  // once that she is back under that name (at most once after a kill).
  void nadia_back_on_a_as_nadia_k(qint64 row, bool sold, bool killed = false) {
    rounds(2);
    const QString figure = sold ? "40" : "0";
    everywhere({"Karim|0", "Nadia K|" + figure});
    EXPECT_EQ(customer_id(a, "Nadia K"), row);
    EXPECT_EQ(service.count("sales"), sold ? 2 : 1);
    EXPECT_EQ(service.count("customer_payments"), 1);
    const QStringList sales =
        sold ? QStringList{"Nadia K|100|100", "Nadia K|40|40"} : QStringList{"Nadia K|100|100"};
    for (const auto* computer : {&a, &b}) {
      SCOPED_TRACE(computer == &a ? "A" : "B");
      EXPECT_EQ(account(*computer, "Nadia K"), QString("%1 %1 %1 %1.00").arg(figure));
      EXPECT_EQ(sales_of(*computer), sales);
      EXPECT_EQ(payments_of(*computer), QStringList{"Nadia K|100"});
      EXPECT_EQ(kept_lines(*computer, "Nadia"), 0);
    }
    const LogText back = log_text("log_customer_back_renamed", {"Nadia", "Nadia K"});
    if (killed)
      EXPECT_LE(lines_saying(a, back), 1);
    else
      EXPECT_EQ(lines_saying(a, back), 1);
    EXPECT_EQ(lines_saying(b, back), 0);
    EXPECT_EQ(value(a, "SELECT COUNT(*) FROM customer_deletions_taken").toInt(), 0);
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
