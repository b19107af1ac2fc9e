/*
 * Composes the SQL that ties an unsent payment to the deletion kept of its customer. The small
 * helpers take table aliases and return conditions, which the public methods set into larger
 * queries or hand to the caller as text. take_listed_names fills service_name in deleted_records,
 * and payments_with_their_customers later reads it as the name a deleted customer's payment goes
 * under. Nothing is held between calls.
 */
#include "cloud/deletion_wait.h"

#include "core/json.h"

namespace pos::cloud {

namespace {

// A payment `payment` (customer_payments) not yet taken by the service nor refused by it for
// good.
QString unsent(const QString& payment) {
  // In SQL a NULL mark is not equal to 0, so it needs its own test. The outer brackets keep the OR
  // whole when waiting() joins it with AND.
  return QStringLiteral("(%1.is_synced = 0 OR %1.is_synced IS NULL)").arg(payment);
}

// The deletion `deletion` (deleted_records) of the customer of payment `payment`: a customer's,
// made for her row, which is gone here. Older deletions kept no name and hold nothing back.
QString deletion_of(const QString& payment, const QString& deletion) {
  // Both arguments are aliases set into the text, not bound values, so they must be fixed names.
  // Once a customers row holds the id again, the deletion stops matching.
  return QStringLiteral(
             "%2.table_name = 'customers' AND %2.name IS NOT NULL AND %2.local_id = "
             "%1.customer_id AND NOT EXISTS (SELECT 1 FROM customers c WHERE c.id = "
             "%1.customer_id)")
      .arg(payment, deletion);
}

// Her service id as the deletion `deletion` keeps it: none when it went by her name.
QString kept_service_id(const QString& deletion) {
  // With remote_id '57' and name 'Mona' this gives '57'; with 'Mona' in both, or an empty
  // remote_id, it gives NULL.
  return QStringLiteral("NULLIF(NULLIF(%1.remote_id, %1.name), '')").arg(deletion);
}

}  // namespace

QString DeletionWaitsForPayments::payments_with_their_customers() {
  // The left joins keep a payment that has neither a customer row nor a deletion. LIMIT 1 takes
  // the newest matching deletion, so two deletions with one local_id do not list a payment twice.
  return QStringLiteral(
             "(SELECT p.id, p.amount, p.note, p.date, p.is_synced, p.service_refusal, "
             "p.refusal_told, CASE WHEN c.id IS NOT NULL "
             "THEN c.name ELSE d.service_name END AS customer, COALESCE(c.name, d.name) AS "
             "customer_here, CASE WHEN c.id IS NOT NULL THEN NULLIF(c.remote_id, '') ELSE %1 "
             "END AS customer_remote_id, c.id IS NOT NULL AS held, c.is_synced AS "
             "customer_synced, d.customer_item IS NOT NULL AS introduced_later FROM "
             "customer_payments p LEFT JOIN customers c ON c.id = p.customer_id LEFT JOIN "
             "deleted_records d ON d.id = (SELECT x.id FROM deleted_records x WHERE %2 ORDER BY "
             "x.id DESC LIMIT 1)) t")
      .arg(kept_service_id(QStringLiteral("d")),
           deletion_of(QStringLiteral("p"), QStringLiteral("x")));
}

QString DeletionWaitsForPayments::select_payments() {
  return QStringLiteral(
             "SELECT t.id, t.customer, t.amount, t.note, t.date, t.customer_remote_id, "
             "t.customer_here, t.held, t.service_refusal FROM ") +
         payments_with_their_customers();
}

PaymentWithItsCustomer DeletionWaitsForPayments::read_payment(const db::Row& row) {
  // Read by position: the indexes must follow the column order in select_payments.
  return {.id = row.integer(0),
          .customer = row.text(1),
          .amount = row[2],
          .note = row.text(3),
          .date = row[4],
          .customer_remote_id = row.text(5),
          .customer_here = row.text(6),
          .held = row.integer(7) != 0,
          .service_refusal = row.text(8)};
}

QString DeletionWaitsForPayments::waiting(const QString& deletion) {
  const QString payment = QStringLiteral("p");
  return QStringLiteral("EXISTS (SELECT 1 FROM customer_payments p WHERE %1 AND %2)")
      .arg(unsent(payment), deletion_of(payment, deletion));
}

bool DeletionWaitsForPayments::any_waits(db::Connection& conn) {
  return conn
      .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM deleted_records d WHERE %1)")
                  .arg(waiting(QStringLiteral("d"))))
      .toBool();
}

QString DeletionWaitsForPayments::a_payment_waits_for_a_listed_name() {
  const QString d = QStringLiteral("d");
  return QStringLiteral("EXISTS (SELECT 1 FROM deleted_records d WHERE %1 IS NOT NULL AND %2)")
      .arg(kept_service_id(d), waiting(d));
}

void DeletionWaitsForPayments::take_listed_names(
    db::Connection& conn, const std::vector<std::pair<QString, QString>>& listed, bool whole) {
  json::Object ids;
  for (const auto& [remote_id, name] : listed) ids.set(remote_id, json::Value(name));
  const QString d = QStringLiteral("deleted_records");
  // The first name found wins: the listed one, the one kept before, then her name here if the list
  // is whole. With 57 listed as 'Mona A', deletion 57 takes that name over an older one; an
  // unlisted 58 without a kept name takes its own only when whole is 1.
  conn.execute(QStringLiteral("UPDATE deleted_records SET service_name = COALESCE((SELECT "
                              "j.value FROM json_each(?) j WHERE j.key = %1), service_name, "
                              "CASE WHEN ? THEN name END) WHERE table_name = 'customers' AND "
                              "name IS NOT NULL AND %1 IS NOT NULL")
                   .arg(kept_service_id(d)),
               {json::dump(json::Value(std::move(ids))), whole ? 1 : 0});
}

}  // namespace pos::cloud
