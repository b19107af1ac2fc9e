#include "cloud/pulls/customers_answer.h"

namespace pos::cloud::pulls {

void CustomersAnswer::keep(json::Value answer, QString sends_waiting) {
  answer_ = std::move(answer);
  sends_waiting_ = std::move(sends_waiting);
}

QString CustomersAnswer::sends_waiting(db::Connection& conn) {
  // The customer payments and the deletions waiting: the pushes and relays that change the list
  // when they go.
  return conn
      .scalar(QStringLiteral(
          "SELECT COALESCE((SELECT group_concat(id) FROM customer_payments WHERE is_synced = 0 OR "
          "is_synced IS NULL), '') || '/' || COALESCE((SELECT group_concat(id) FROM "
          "deleted_records), '')"))
      .toString();
}

void CustomersAnswer::upload_sent(const SyncPayload& payload) {
  // What the upload carried, taken or not, may stand at the service now.
  if (!payload.tombstone_ids.empty() ||
      carried_rows_of(payload, {"sales_transactions", "sales_returns", "customers"}))
    answer_.reset();
}

const json::Value* CustomersAnswer::still_holding(db::Connection& conn) const {
  // A payment or deletion sent since changed what the answer counts.
  if (!answer_ || sends_waiting(conn) != sends_waiting_) return nullptr;
  return &*answer_;
}

}  // namespace pos::cloud::pulls
