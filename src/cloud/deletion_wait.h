#pragma once
// A deleted customer's deletion waits for her unsent payments. The service weighs a customer's
// deletion by her debt there (`debt_seen`), which a payment of hers taken here moves: so such a
// payment goes up first, under what her deletion keeps of her (her service id, and the name the
// service holds her under), her deletion is left out of the upload while one waits, and the sync
// cycle lets the payments it launched end before it reads the upload. A payment sent and taken,
// or refused for good, waits for nothing. The payments push, the upload and the cycle take this
// one rule.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "core/db.h"

namespace pos::cloud {

// A payment with the customer it goes up for, as the payments push reads it.
struct PaymentWithItsCustomer {
  qint64 id = 0;
  QString customer;  // the name it goes under; empty while unknown
  QVariant amount;   // as stored, sent as it is
  QString note;
  QVariant date;               // as stored, sent as it is
  QString customer_remote_id;  // her service id; empty without one
  QString customer_here;       // her name here
  bool held = false;           // whether her row is here
  QString service_refusal;     // the service's answer when it refused the payment for good
};

class DeletionWaitsForPayments {
 public:
  // "SELECT <columns> FROM <payments_with_their_customers> t": the columns read_payment reads,
  // t.id first. The caller adds its conditions on `t`.
  static QString select_payments();
  // A row of select_payments.
  static PaymentWithItsCustomer read_payment(const db::Row& row);
  // Every payment here with the customer it goes up for, as a table `t` for the payments push:
  // t.id, t.amount, t.note, t.date, t.is_synced, t.service_refusal and t.refusal_told of the
  // payment; t.customer, the name it goes under
  // (her row's, else the service's name her deletion keeps, NULL while unknown); t.customer_here,
  // her name here (her sales are filed under it); t.customer_remote_id, her service id (NULL
  // without one); t.held, whether her row is here; t.customer_synced, her row's mark; and
  // t.introduced_later, whether her deletion still carries her for the service to make first.
  static QString payments_with_their_customers();
  // The condition on a row of deleted_records, as `deletion`, while her deletion waits.
  static QString waiting(const QString& deletion);
  // Whether any deletion waits now: the cycle then lets the payments it launched end first.
  static bool any_waits(db::Connection& conn);
  // The condition that a payment waits of a customer deleted here whom the service knows by an
  // id: the service's list then names her as it holds her, before the payments go.
  static QString a_payment_waits_for_a_listed_name();
  // The names the service's list gives the customers it holds, by their service ids: each
  // customer deleted here that it names keeps hers for her payments. From a list whole in every
  // place (`whole`), one it does not name is no longer held there: her payments go under her name
  // here, to be answered as for any customer it does not hold. One statement, inside the
  // caller's write transaction.
  static void take_listed_names(db::Connection& conn,
                                const std::vector<std::pair<QString, QString>>& listed, bool whole);
};

}  // namespace pos::cloud
