// A customer deleted elsewhere comes back whole when this computer still holds records of hers:
// her debt on both computers and at the service is the count of every sale and payment under her
// name, as for a customer never deleted. And a sale corrected on one computer and deleted on the
// other ends the same everywhere, whichever reaches the service first.
#include <gtest/gtest.h>

#include "core/log_text.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "two_computers_fixture.h"

namespace pos {
namespace {

class TwoComputersComeback : public TwoComputers {
 protected:
  static void add(const test::TempProgramDir& computer, const QString& name,
                  const QString& opening = {}) {
    customers::CustomerForm form;
    form.name = name;
    form.opening_debt_text = opening;
    auto conn = on(computer);
    ASSERT_TRUE(customers::add_customer(conn, form, "Ali").ok()) << qPrintable(name);
  }
  void rounds(int n) {
    for (int i = 0; i < n; ++i) {
      cycle(a);
      cycle(b);
    }
  }
  // The customer once on each computer and at the service, at `debt` here and at it less her
  // opening debt there, her statement ending at it on both, and nothing waiting.
  void back_whole(const QString& name, double debt, double opening) {
    EXPECT_EQ(service.count("customers"), 1);
    EXPECT_DOUBLE_EQ(service.customer_debt(name), debt - opening);
    const QString figure = QString::number(debt);
    for (const auto* computer : {&a, &b}) {
      SCOPED_TRACE(computer == &a ? "A" : "B");
      EXPECT_EQ(
          rows(*computer, QString("SELECT name, debt FROM customers WHERE name = '%1'").arg(name)),
          (QSet<QString>{name + "|" + figure}));
      EXPECT_EQ(account(*computer, name), QString("%1 %1 %1 %1.00").arg(figure));
      EXPECT_EQ(waiting(*computer), 0);
    }
  }
};

// A sells Nadia 2 x 150 and B sells her 100, both synced (in one case with a payment taken on A
// before the deletion, in another with the debt she was added with); she is deleted on A (or at
// the service) while B, before it pulls, corrects its copy of A's sale to one piece and takes 30.
// A service that keeps each debt from falling below 0 swallows nothing of hers.
struct DeletedWhileBSells {
  const char* name;
  bool at_service;
  const char* paid_before;  // on A, synced before the deletion; empty: none
  const char* opening;      // her opening debt; empty: none
  double debt;
};

void PrintTo(const DeletedWhileBSells& c, std::ostream* os) { *os << c.name; }

class ACustomerDeletedElsewhere : public TwoComputersComeback,
                                  public ::testing::WithParamInterface<DeletedWhileBSells> {};

TEST_P(ACustomerDeletedElsewhere, ComesBackWithEveryRecordOfHers) {
  service.keep_debts_from_falling_below_zero();
  const DeletedWhileBSells& c = GetParam();
  add(a, "Nadia", c.opening);
  ASSERT_TRUE(sell_tea_on_credit(a, 2, 150, "Nadia"));
  rounds(1);
  ASSERT_TRUE(sell_tea_on_credit(b, 1, 100, "Nadia"));
  cycle(b);
  if (*c.paid_before) {
    ASSERT_TRUE(pay(a, "Nadia", c.paid_before));
  }
  cycle(a);
  cycle(b);

  if (c.at_service) {
    service.remove("customers", service.customer("Nadia")["id"].toString());
  } else {
    auto conn = on(a);
    ASSERT_TRUE(customers::delete_customer(conn, customer_id(a, "Nadia"), "Ali", true).ok());
    cycle(a);
  }
  ASSERT_EQ(service.count("customers"), 0);
  ASSERT_TRUE(correct(b, sale_of(b, 300), "1"));
  ASSERT_TRUE(pay(b, "Nadia", "30"));
  cycle(b);
  rounds(2);

  back_whole("Nadia", c.debt, QString(c.opening).toDouble());
  EXPECT_EQ(service.count("sales"), 2);
  EXPECT_EQ(service.count("customer_payments"), *c.paid_before ? 2 : 1);
  // Each computer says once why she is back: B for what it recorded, A for what another device
  // did.
  const auto said = [&](const test::TempProgramDir& computer, const char* key) {
    const QString line = log_text(key, {"Nadia"}).render();
    return value(computer,
                 QString("SELECT COUNT(*) FROM sync_log WHERE message LIKE '%%1%'").arg(line))
        .toInt();
  };
  EXPECT_EQ(said(a, "log_customer_back_for_records"), 0);
  EXPECT_EQ(said(a, "log_customer_back_for_records_elsewhere"), 1);
  EXPECT_EQ(said(b, "log_customer_back_for_records"), 1);
  EXPECT_EQ(said(b, "log_customer_back_for_records_elsewhere"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    TwoComputers, ACustomerDeletedElsewhere,
    ::testing::Values(DeletedWhileBSells{"OnTheOtherComputer", false, "", "", 220},
                      DeletedWhileBSells{"AtTheService", true, "", "", 220},
                      DeletedWhileBSells{"AfterAPaymentOnTheOtherComputer", false, "20", "", 200},
                      DeletedWhileBSells{"WithAnOpeningDebt", false, "", "50", 270}),
    [](const ::testing::TestParamInfo<DeletedWhileBSells>& info) { return info.param.name; });

// A sells Karim 3 x 100 on credit, B sells him 40, and both sync; then A's sale is corrected to
// one piece on one side and deleted on the other (or at the service) between two syncs. For a
// computer's own sale the one the service receives later stands; a correction of another computer's
// sale never brings a deleted one back.
struct CorrectionMeetsDeletion {
  const char* name;
  bool owner_corrects;  // A corrects its own sale and B deletes its copy; else the reverse
  bool at_service;      // the deletion is made at the service, before either uploads
  bool owner_uploads_first;
  bool stands;  // the sale is there at the end, corrected
};

void PrintTo(const CorrectionMeetsDeletion& c, std::ostream* os) { *os << c.name; }

class ACorrectionMeetsADeletion : public TwoComputersComeback,
                                  public ::testing::WithParamInterface<CorrectionMeetsDeletion> {};

TEST_P(ACorrectionMeetsADeletion, TheLaterOneStandsForAComputersOwnSale) {
  const CorrectionMeetsDeletion& c = GetParam();
  add(a, "Karim");
  ASSERT_TRUE(sell_tea_on_credit(a, 3, 100, "Karim"));
  rounds(1);
  ASSERT_TRUE(sell_tea_on_credit(b, 1, 40, "Karim"));
  rounds(1);
  const qint64 own = sale_of(a, 300), copy = sale_of(b, 300);
  ASSERT_GT(own, 0);
  ASSERT_GT(copy, 0);

  const auto* corrector = c.owner_corrects ? &a : &b;
  const auto* deleter = c.owner_corrects ? &b : &a;
  if (c.at_service) {
    service.remove(
        "sales_transactions",
        value(b, QString("SELECT remote_id FROM sales_transactions WHERE id = %1").arg(copy))
            .toString());
  } else {
    ASSERT_TRUE(remove_sale(*deleter, deleter == &a ? own : copy));
  }
  ASSERT_TRUE(correct(*corrector, corrector == &a ? own : copy, "1"));
  if (c.owner_uploads_first) {
    cycle(a);
    cycle(b);
  } else {
    cycle(b);
    cycle(a);
  }
  rounds(2);

  EXPECT_EQ(service.count("sales"), c.stands ? 2 : 1);
  const double debt = c.stands ? 140 : 40;
  EXPECT_DOUBLE_EQ(service.customer_debt("Karim"), debt);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    const QSet<QString> sales =
        c.stands ? QSet<QString>{"Karim|100|100", "Karim|40|40"} : QSet<QString>{"Karim|40|40"};
    EXPECT_EQ(rows(*computer,
                   "SELECT customer_name, total_amount, remaining_debt FROM "
                   "sales_transactions"),
              sales);
    EXPECT_EQ(rows(*computer, "SELECT name, debt FROM customers WHERE name = 'Karim'"),
              (QSet<QString>{"Karim|" + QString::number(debt)}));
    EXPECT_EQ(waiting(*computer), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    TwoComputers, ACorrectionMeetsADeletion,
    ::testing::Values(
        // A corrects its own sale, B deletes its copy.
        CorrectionMeetsDeletion{"OwnersCorrectionFirst", true, false, true, false},
        CorrectionMeetsDeletion{"OwnersCorrectionLast", true, false, false, true},
        // B corrects its copy, A deletes its own sale.
        CorrectionMeetsDeletion{"OwnersDeletionFirst", false, false, true, false},
        CorrectionMeetsDeletion{"OwnersDeletionLast", false, false, false, false},
        // Deleted at the service, then corrected on either computer.
        CorrectionMeetsDeletion{"AtTheServiceThenTheOwnerCorrects", true, true, true, true},
        CorrectionMeetsDeletion{"AtTheServiceThenTheOtherCorrects", false, true, false, false}),
    [](const ::testing::TestParamInfo<CorrectionMeetsDeletion>& info) { return info.param.name; });

}  // namespace
}  // namespace pos
