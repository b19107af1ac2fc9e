/*
 * Parses an accepted upload's answer before the write transaction opens, then lets four ordered
 * steps share that one reading.
 */
#include "cloud/upload_answer.h"

#include "cloud/pulls/pulls.h"

namespace pos::cloud {

UploadAnswer take_upload_answer(db::Connection& conn, const SyncPayload& payload,
                                const json::Value& answer) {
  const pulls::UploadedCustomers customers = pulls::read_upload_answer(answer);
  db::WriteTransaction txn(conn);
  UploadAnswer out;
  // Before the marks, which remove the other deletions sent.
  pulls::keep_kept_customers(conn, customers, payload);
  // Also before the marks, since it works on deletions that mark_sent_rows would remove.
  pulls::take_introduced_customer_ids(conn, customers, payload);
  out.marked = mark_sent_rows(conn, payload);
  out.lines = pulls::take_uploaded_customer_ids(conn, customers, payload);
  txn.commit();
  return out;
}

}  // namespace pos::cloud
