// A customer deleted on one computer while another records a sale or payment of hers that the
// first never saw is kept at the service with every record, and the deleting computer takes her
// back as the row she was, her payments here with her, and says why; the other never loses
// her. A deletion made at the debt every computer shows stands everywhere.
#include <gtest/gtest.h>

#include "core/log_text.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "two_computers_fixture.h"

namespace pos {
namespace {

class TwoComputersDeletion : public TwoComputers {
 protected:
  static bool remove_customer(const test::TempProgramDir& computer, const QString& name,
                              bool confirmed) {
    auto conn = on(computer);
    return customers::delete_customer(conn, customer_id(computer, name), "Ali", confirmed).ok();
  }
  // How many of the computer's sync-log lines say that the customer was kept at the service.
  static int kept_lines(const test::TempProgramDir& computer, const QString& name) {
    const QString line = log_text("log_customer_kept_for_records", {name}).render();
    return value(computer, QString("SELECT COUNT(*) FROM sync_log WHERE message LIKE '%%1%'")
                               .arg(line))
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
};

// A sells Nadia 100 on credit; B takes her payment of 100, and both show her at 0. A deletes
// her there and does not sync; B takes 50 more and sells her 220 on credit, and syncs: the
// service has her at 170 when A's deletion, made at 0, reaches it.
struct DeletedUnseen {
  const char* name;
  bool answer_says_kept;  // the upload's answer lists her under "kept_customers"
};

void PrintTo(const DeletedUnseen& c, std::ostream* os) { *os << c.name; }

class ADeletionMadeWithoutKnowing : public TwoComputersDeletion,
                                    public ::testing::WithParamInterface<DeletedUnseen> {};

TEST_P(ADeletionMadeWithoutKnowing, KeepsHerWithEveryRecordOnBothComputersAndAtTheService) {
  if (!GetParam().answer_says_kept) service.answer_uploads_without_kept_customers();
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

  cycle(a);
  EXPECT_EQ(service.count("customers"), 2);
  EXPECT_EQ(customers_of(b), (QSet<QString>{"Karim|0", "Nadia|170"}));
  rounds(2);

  everywhere({"Karim|0", "Nadia|170"});
  EXPECT_EQ(service.count("sales"), 2);
  EXPECT_EQ(service.count("customer_payments"), 2);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(account(*computer, "Nadia"), "170 170 170 170.00");
    EXPECT_EQ(sales_of(*computer), (QStringList{"Nadia|100|100", "Nadia|220|220"}));
    // Each payment once, and hers: none left without a customer.
    EXPECT_EQ(payments_of(*computer), (QStringList{"Nadia|100", "Nadia|50"}));
  }
  // A says once why she is back; B never lost her.
  EXPECT_EQ(kept_lines(a, "Nadia"), 1);
  EXPECT_EQ(kept_lines(b, "Nadia"), 0);
  // She is the row she was on A.
  EXPECT_EQ(value(a, "SELECT COUNT(*) FROM deleted_records").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(TwoComputers, ADeletionMadeWithoutKnowing,
                         ::testing::Values(DeletedUnseen{"TheServiceSaysSheWasKept", true},
                                           DeletedUnseen{"TheServiceKeepsHerWithoutSaying", false}),
                         [](const auto& info) { return info.param.name; });

// A deletion the shop made at the debt every computer shows, confirmed where she still owed,
// stands: she is on neither computer nor at the service, and no line says she was kept.
struct DeletedSeen {
  const char* name;
  const char* opening;  // the debt she was added with
  const char* paid_on_b;  // taken on B and synced before the deletion; empty: none
  double debt;            // hers on A when deleted
};

void PrintTo(const DeletedSeen& c, std::ostream* os) { *os << c.name; }

class ADeletionMadeKnowing : public TwoComputersDeletion,
                             public ::testing::WithParamInterface<DeletedSeen> {};

TEST_P(ADeletionMadeKnowing, StandsEverywhere) {
  const DeletedSeen& c = GetParam();
  tea_and_karim_on_both();
  {
    customers::CustomerForm form;
    form.name = "Nadia";
    form.opening_debt_text = c.opening;
    auto conn = on(a);
    ASSERT_TRUE(customers::add_customer(conn, form, "Ali").ok());
  }
  ASSERT_TRUE(sell_tea_on_credit(a, 1, 100, "Nadia"));
  cycle(a);
  cycle(b);
  if (*c.paid_on_b) {
    ASSERT_TRUE(pay(b, "Nadia", c.paid_on_b));
    cycle(b);
  }
  cycle(a);
  ASSERT_EQ(customers_of(a), (QSet<QString>{"Karim|0", "Nadia|" + QString::number(c.debt)}));
  ASSERT_TRUE(remove_customer(a, "Nadia", c.debt > 0));
  rounds(2);

  everywhere({"Karim|0"});
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(kept_lines(*computer, "Nadia"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    TwoComputers, ADeletionMadeKnowing,
    ::testing::Values(DeletedSeen{"OwingNothingAfterAPaymentElsewhere", "", "100", 0},
                      DeletedSeen{"OwingAndConfirmed", "", "", 100},
                      DeletedSeen{"WithAnOpeningDebt", "50", "30", 120}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pos
