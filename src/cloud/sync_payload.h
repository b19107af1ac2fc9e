#pragma once
// The bulk upload: every pending row of the tables the service takes in one request, every
// named category and every employee, and the deletions it must apply. What was read is kept, so
// after an accepted answer a row is marked synced only while it still holds what was sent.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/json.h"

namespace pos::cloud {

// The rows of one table that went into the payload, with what each held when it was read.
struct SentRows {
  const char* table = "";
  const char* columns = "";  // the columns compared
  std::vector<qint64> rowids;
  // Per row, the columns' stored values byte for byte, as read.
  std::vector<std::string> values;
};

struct SyncPayload {
  QByteArray body;  // JSON as UTF-8: the 17 keys in order
  // In marking order: categories (by name), products, customers, suppliers, sales, ledger rows,
  // returns, production orders.
  std::vector<SentRows> sent;
  std::vector<qint64> tombstone_ids;  // local ids of the deletions sent
  // The deletions here of customers the service never knew whose items went among the
  // customers, each with her row's id here, which the item carries.
  struct Introduced {
    qint64 tombstone = 0;
    qint64 row_id = 0;
  };
  std::vector<Introduced> introduced;
  int products = 0;
  int customers = 0;
  int suppliers = 0;
  int deletions = 0;
  int users = 0;

  // Nothing to send at all (no category, no employee, nothing pending).
  bool empty() const;
};

// Reads everything in one read transaction on `conn` and writes nothing. Leaves out what other
// roads carry: the tombstones the deletion relays send and the deleted expenses kept here, and
// the phone purchases edited here that wait for their edit relay; a customer's deletion the
// service kept, and one that waits for a payment of hers (DeletionWaitsForPayments,
// cloud/deletion_wait.h). A customer's deletion carries `debt_seen`, and a customer deleted here
// before the service knew her goes among the customers as she stood, so that the service makes
// her before her records. Throws db::DbError.
SyncPayload build_sync_payload(db::Connection& conn);

// After an accepted upload, in one write transaction: marks synced the sent rows that still
// hold what was sent, found by row id (a row put in a deleted one's place counts only when it
// holds the very same), and deletes the sent tombstones but the customers' the service kept.
// Long lists go in several statements.
// Returns how many rows were marked. Throws db::DbError; nothing is then kept. An accepted
// upload's answer marks them through take_upload_answer (cloud/upload_answer.h).
int mark_sent_rows(db::Connection& conn, const SyncPayload& payload);

// Whether the upload carried rows of one of these tables.
bool carried_rows_of(const SyncPayload& payload, std::initializer_list<const char*> tables);

}  // namespace pos::cloud
