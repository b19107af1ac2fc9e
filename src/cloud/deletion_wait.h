#pragma once
// A deleted customer's deletion waits for her unsent payments. The service weighs a customer's
// deletion by her debt there (`debt_seen`), which a payment of hers taken here moves: so such a
// payment goes up first, under what her deletion keeps of her (her service id, and the name the
// service holds her under), her deletion is left out of the upload while one waits, and the sync
// cycle lets the payments it launched end before it reads the upload. A payment sent and taken,
// or refused for good, waits for nothing. The payments push, the upload and the cycle take this
// one rule.

#include <QSet>
#include <QString>

#include "core/db.h"

namespace pos::cloud {

class DeletionWaitsForPayments {
 public:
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
  // Whether a payment waits of a customer deleted here whom the service knows by an id: the
  // service's list then names her as it holds her, before the payments go.
  static bool payments_wait_for_a_listed_name(db::Connection& conn);
  // The name the service's list gives the customer of that service id, kept by her deletion here
  // for her payments. Inside the caller's write transaction.
  static void take_listed_name(db::Connection& conn, const QString& remote_id, const QString& name);
  // A whole list that does not name her id: the service no longer holds her, and her payments
  // go under her name here, to be answered as for any customer it does not hold. `listed` holds
  // the service ids the list names.
  static void take_unlisted(db::Connection& conn, const QSet<QString>& listed);
};

}  // namespace pos::cloud
