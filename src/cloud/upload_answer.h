#pragma once
// An accepted bulk upload's answer, taken in one write: the rows it marks sent and what it says
// of the customers. Above both the payload and the customers pull, which know nothing of each
// other's writes.

#include "cloud/sync_payload.h"
#include "core/db.h"
#include "core/json.h"
#include "core/log_text.h"

namespace pos::cloud {

// In one write transaction: the sent rows marked as mark_sent_rows marks them, the service's id
// of each customer the answer names stored as pulls::take_uploaded_customer_ids stores it, the
// customers' deletions the service kept kept here (pulls::keep_kept_customers), and the id of
// each customer deleted here before it knew her kept by her deletion
// (pulls::take_introduced_customer_ids), the answer (the service's, service_answer) read once for
// all. A stop leaves all or none: a row marked sent without its id would never go up again, while
// a row left pending goes up again and gets the same answer. Throws db::DbError; nothing is then
// kept.
struct UploadAnswer {
  int marked = 0;  // how many rows were marked
  LogLines lines;  // what the answer's ids did, for the sync log once the write has committed
};
UploadAnswer take_upload_answer(db::Connection& conn, const SyncPayload& payload,
                                const json::Value& answer);

}  // namespace pos::cloud
