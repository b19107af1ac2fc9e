// A payment taken here reaches the service for the customer it was taken for, whatever either
// computer did to her name before it went up, and her deletion made after it stands everywhere;
// a payment the service refuses for good is told once, counted on no computer, and keeps a
// customer deleted here as such, and an answer that only turns it away for a moment keeps her
// deletion waiting for it.
#include <gtest/gtest.h>

#include "cloud/pushes.h"
#include "core/format.h"
#include "support/language_guard.h"
#include "two_computers_deletion.h"

namespace pos {
namespace {

class TwoComputersPayments : public TwoComputersDeletion {
 protected:
  // The payment's request as the service received it, "name|amount|id" (id empty for none).
  QStringList payments_sent() const {
    QStringList out;
    for (const auto& r : service.stand_in().requests_to("POST", "/stores/s1/customer-payments"))
      out << r.json()["customer_name"].toString() + "|" +
                 r.json()["amount"].toVariant().toString() + "|" +
                 r.json()["customer_remote_id"].toString();
    return out;
  }
  // The line that tells the refusal of Samir's payment of 40 with that answer, while he is here
  // or once he is deleted here.
  static LogText refused_line(const QString& answer, bool deleted = false) {
    return log_text(
        deleted ? "log_customer_payment_refused_deleted" : "log_customer_payment_refused",
        {"Samir", format_amount(40.0), answer});
  }
};

// Samir owes 40 everywhere; on A he pays the 40 and the shop deletes him before A syncs, while
// his name changes: on B, which syncs first, or on A itself before the payment, with no sync
// between.
struct NameChange {
  const char* name;
  bool on_b;                     // else on A, before the payment
  bool service_weighs_the_debt;  // it knows debt_seen
  bool service_knows_the_id;     // it knows customer_remote_id
  const char* service_name;      // the name the service holds him under when the payment goes
};

void PrintTo(const NameChange& c, std::ostream* os) { *os << c.name; }

class APaymentBeforeADeletion : public TwoComputersPayments,
                                public ::testing::WithParamInterface<NameChange> {};

TEST_P(APaymentBeforeADeletion, GoesUpForHimWhateverHisNameDidAndTheDeletionStands) {
  const NameChange& c = GetParam();
  if (!c.service_weighs_the_debt) service.ignore_debt_seen();
  if (!c.service_knows_the_id) service.ignore_customer_remote_id();
  ASSERT_NO_FATAL_FAILURE(samir_owes_40_on_both());
  ASSERT_EQ(customers_of(b), (QSet<QString>{"Karim|0", "Samir|40"}));
  const QString id = service.customer("Samir")["id"].toString();
  ASSERT_FALSE(id.isEmpty());
  if (c.on_b) {
    rename(b, "Samir", "Samir K");
    cycle(b);
    ASSERT_EQ(service.customer("Samir K")["id"].toString(), id);
  } else {
    rename(a, "Samir", "Samir X");
  }
  const QString here = c.on_b ? "Samir" : "Samir X";
  ASSERT_TRUE(pay(a, here, "40"));
  ASSERT_TRUE(remove_customer(a, here, true));

  cycle(a);
  EXPECT_EQ(payments_sent(), QStringList{QString("%1|40|%2").arg(c.service_name, id)});
  EXPECT_DOUBLE_EQ(service.customer_debt(c.service_name), 0);
  rounds(2);

  everywhere({"Karim|0"});
  EXPECT_EQ(service.count("sales"), 1);
  EXPECT_EQ(service.count("customer_payments"), 1);
  EXPECT_EQ(payments_sent().size(), 1);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(payments_of(*computer), QStringList{"-|40"});
    EXPECT_EQ(
        value(*computer, "SELECT COUNT(*) FROM sales_transactions WHERE total_amount = 40").toInt(),
        1);
    for (const char* name : {"Samir", "Samir K", "Samir X"}) {
      EXPECT_EQ(kept_lines(*computer, name), 0) << name;
      EXPECT_EQ(lines_saying(*computer, log_text("log_customer_back_for_records", {name})), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    TwoComputers, APaymentBeforeADeletion,
    ::testing::Values(
        NameChange{"RenamedElsewhere", true, true, true, "Samir K"},
        NameChange{"RenamedElsewhereWithAServiceBlindToTheDebt", true, false, true, "Samir K"},
        NameChange{"RenamedElsewhereWithAServiceBlindToTheId", true, true, false, "Samir K"},
        NameChange{"RenamedHere", false, true, true, "Samir"},
        NameChange{"RenamedHereWithAServiceBlindToTheId", false, true, false, "Samir"}),
    [](const auto& info) { return info.param.name; });

// Samir, known to both computers, is renamed "Samir X" on A, pays his 40 there and is deleted,
// before A syncs, with a service that goes by names; the customers list answers 503 all through
// A's next cycle. His payment goes under the name the service holds him under, "Samir", never
// under the one he had here: it waits for that name, and the next cycle, the list answering,
// sends it, then his deletion.
TEST_F(TwoComputersPayments, ADeletedCustomersPaymentWaitsForHisNameAtTheServiceWithoutTheList) {
  service.ignore_customer_remote_id();
  ASSERT_NO_FATAL_FAILURE(samir_owes_40_on_both());
  const QString id = service.customer("Samir")["id"].toString();
  ASSERT_FALSE(id.isEmpty());
  rename(a, "Samir", "Samir X");
  ASSERT_TRUE(pay(a, "Samir X", "40"));
  ASSERT_TRUE(remove_customer(a, "Samir X", true));
  service.refuse_next("GET", "/customers", 503, 1000);
  cycle(a);
  // One refusal more, which the next read's retry passes.
  service.refuse_next("GET", "/customers", 503, 1);
  EXPECT_TRUE(service.stand_in().requests_to("GET", "/stores/s1/customers").size() > 0);
  EXPECT_DOUBLE_EQ(service.customer_debt("Samir"), 40);
  rounds(2);

  EXPECT_EQ(payments_sent(), QStringList{"Samir|40|" + id});
  everywhere({"Karim|0"});
  EXPECT_EQ(service.count("customer_payments"), 1);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(payments_of(*computer), QStringList{"-|40"});
    for (const char* name : {"Samir", "Samir X"}) {
      EXPECT_EQ(kept_lines(*computer, name), 0) << name;
      EXPECT_EQ(value(*computer,
                      "SELECT COUNT(*) FROM customer_payments WHERE service_refusal IS NOT NULL")
                    .toInt(),
                0);
    }
  }
}

// The service refuses Samir's payment of 40 every time, for what it is; the shop deletes him
// after it, or keeps him. It is told once with his name, the amount and the answer, sent once,
// and counted nowhere: he owes 40 on both computers and at the service, A's statement showing it
// as not counted, and a deletion made at 0 is undone by the refusal, which A says, not by another
// computer.
struct Refused {
  const char* name;
  int status;
  bool deleted;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class APaymentRefusedForGood : public TwoComputersPayments,
                               public ::testing::WithParamInterface<Refused> {};

TEST_P(APaymentRefusedForGood, IsToldOnceAndCountedNowhere) {
  const Refused& c = GetParam();
  service.refuse_next("POST", "/customer-payments", c.status, 1000);
  ASSERT_NO_FATAL_FAILURE(samir_owes_40_on_both());
  ASSERT_TRUE(pay(a, "Samir", "40"));
  if (c.deleted) {
    ASSERT_TRUE(remove_customer(a, "Samir", false));
  }
  rounds(3);

  everywhere({"Karim|0", "Samir|40"});
  EXPECT_EQ(service.count("customer_payments"), 0);
  EXPECT_EQ(payments_sent().size(), 1);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(account(*computer, "Samir"), "40 40 40 40.00");
    EXPECT_EQ(kept_lines(*computer, "Samir"), 0);
  }
  EXPECT_EQ(payments_of(a), QStringList{"Samir|40"});
  EXPECT_EQ(payments_of(b), QStringList());
  {
    auto conn = on(a);
    const auto history = customers::customer_history(conn, customer_id(a, "Samir"));
    ASSERT_TRUE(history);
    const printing::CustomerStatement statement = history->statement();
    ASSERT_EQ(statement.rows.size(), 2u);
    EXPECT_TRUE(statement.rows.back().not_counted);
    EXPECT_EQ(statement.rows.back().paid, format_amount(40.0));
    EXPECT_EQ(statement.rows.back().remaining, format_amount(40.0));
    EXPECT_FALSE(statement.rows.front().not_counted);
  }
  const QString answer = QString::number(c.status) + ": refused";
  EXPECT_EQ(lines_saying(a, refused_line(answer, c.deleted)), 1);
  EXPECT_EQ(lines_saying(a, refused_line(answer, !c.deleted)), 0);
  EXPECT_EQ(lines_saying(b, refused_line(answer, c.deleted)), 0);
  const LogText kept = log_text("log_customer_kept_for_refused_payment", {"Samir"});
  EXPECT_EQ(lines_saying(a, kept), c.deleted ? 1 : 0);
  EXPECT_EQ(lines_saying(b, kept), 0);
}

INSTANTIATE_TEST_SUITE_P(TwoComputers, APaymentRefusedForGood,
                         ::testing::Values(Refused{"AfterHisDeletion", 422, true},
                                           Refused{"AsARequestInFault", 400, true},
                                           Refused{"WhileHeIsKept", 422, false}),
                         [](const auto& info) { return info.param.name; });

// The service refuses Samir's payment of 40 for good after the shop deleted him on A, and takes
// his deletion whatever debt it carries: he is gone everywhere. A's line, in the interface
// language, says what holds there: the payment stays on A, counted in no debt, Samir deleted;
// no line says that he is back or that the payment is left out of a debt of his.
class ARefusalAfterADeletionThatStands : public TwoComputersPayments,
                                         public ::testing::WithParamInterface<const char*> {};

TEST_P(ARefusalAfterADeletionThatStands, IsToldAsWhatHoldsOnTheComputerThatTellsIt) {
  const test::LanguageGuard language(GetParam());
  service.ignore_debt_seen();
  service.refuse_next("POST", "/customer-payments", 422, 1000);
  ASSERT_NO_FATAL_FAILURE(samir_owes_40_on_both());
  ASSERT_TRUE(pay(a, "Samir", "40"));
  ASSERT_TRUE(remove_customer(a, "Samir", false));
  rounds(3);

  everywhere({"Karim|0"});
  EXPECT_EQ(service.count("customer_payments"), 0);
  EXPECT_EQ(payments_sent().size(), 1);
  EXPECT_EQ(payments_of(a), QStringList{"-|40"});
  EXPECT_EQ(payments_of(b), QStringList());
  const LogText deleted = refused_line("422: refused", true);
  EXPECT_FALSE(deleted.render().contains("log_customer_payment_refused"));
  EXPECT_EQ(lines_saying(a, deleted), 1);
  EXPECT_EQ(lines_saying(a, refused_line("422: refused")), 0);
  EXPECT_EQ(lines_saying(a, log_text("log_customer_kept_for_refused_payment", {"Samir"})), 0);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(kept_lines(*computer, "Samir"), 0);
    EXPECT_EQ(lines_saying(*computer, log_text("log_customer_back_for_records", {"Samir"})), 0);
  }
  EXPECT_EQ(lines_saying(b, deleted), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ARefusalAfterADeletionThatStands,
                         ::testing::Values("ar", "en", "fr"));

// An answer that turns Samir's payment away for the key or a busy moment is no refusal: his
// deletion waits for the payment, and both go once the service takes it.
class APaymentTurnedAway : public TwoComputersPayments,
                           public ::testing::WithParamInterface<int> {};

TEST_P(APaymentTurnedAway, KeepsHisDeletionWaiting) {
  samir_pays_and_is_deleted_on_a(false);
  if (HasFatalFailure()) return;
  service.refuse_next("POST", "/customer-payments", GetParam(), 2);
  cycle(a);
  cycle(a);
  {
    auto conn = on(a);
    EXPECT_EQ(waiting_rows(conn), QStringList{"customer_payments"});
  }
  EXPECT_EQ(value(a, "SELECT COUNT(*) FROM deleted_records").toInt(), 1);
  EXPECT_EQ(service.count("customers"), 2);
  EXPECT_EQ(service.count("customer_payments"), 0);
  EXPECT_EQ(value(a, "SELECT COUNT(*) FROM sync_log WHERE message LIKE '%Samir%'").toInt(), 0);
  samir_gone_with_his_payment_sent();
}

INSTANTIATE_TEST_SUITE_P(TwoComputers, APaymentTurnedAway, ::testing::Values(401, 403, 408, 429),
                         [](const auto& info) { return "Status" + std::to_string(info.param); });

// Samir's payment is answered after the moment A's upload would be read: the cycle lets it end
// first, so his deletion goes up in that same cycle, after the service took the payment.
TEST_F(TwoComputersPayments, ADeletionGoesInTheCycleOfAPaymentAnsweredLate) {
  samir_pays_and_is_deleted_on_a(false);
  if (HasFatalFailure()) return;
  push_timeout = 5;
  service.delay_next_answer("POST", "/customer-payments", std::chrono::milliseconds(600));
  cycle(a);
  EXPECT_EQ(value(a, "SELECT COUNT(*) FROM deleted_records").toInt(), 0);
  EXPECT_EQ(service.count("customers"), 1);
  EXPECT_EQ(service.count("customer_payments"), 1);
  samir_gone_with_his_payment_sent();
}

// The service deleted Nadia (from the phone) while A holds her; A takes 30 of hers and sends it at
// once, before it has heard: the service answers that it holds no such customer, which refuses
// nothing while she is here. A sends her up again with her records, and the payment goes then.
TEST_F(TwoComputersPayments, APaymentForACustomerTheServiceDeletedGoesOnceSheIsBack) {
  tea_and_karim_on_both();
  add(a, "Nadia");
  ASSERT_TRUE(sell_tea_on_credit(a, 1, 100, "Nadia"));
  cycle(a);
  cycle(b);
  service.remove("customers", service.customer("Nadia")["id"].toString());
  ASSERT_TRUE(pay(a, "Nadia", "30"));
  set_app_base_dir_for_tests(a.path());
  cloud::run_push(cloud::PushKind::CustomerPayments, manager.request_context());
  ASSERT_EQ(payments_sent().size(), 1);
  EXPECT_EQ(value(a, "SELECT is_synced FROM customer_payments").toInt(), 0);
  rounds(2);

  everywhere({"Karim|0", "Nadia|70"});
  EXPECT_EQ(service.count("customer_payments"), 1);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(account(*computer, "Nadia"), "70 70 70 70.00");
    EXPECT_EQ(payments_of(*computer), QStringList{"Nadia|30"});
    EXPECT_EQ(value(*computer,
                    "SELECT COUNT(*) FROM customer_payments WHERE service_refusal IS "
                    "NOT NULL")
                  .toInt(),
              0);
  }
}

}  // namespace
}  // namespace pos
