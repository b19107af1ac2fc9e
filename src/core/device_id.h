#pragma once
// This computer's id towards the cloud service: the setting "device_id". The service knows each
// record by the identity it was given when it was made here, the device id of that moment and
// its local id, so a computer whose ids start again is a new device, and a record keeps its
// identity through backups, restores and resets.

#include <QString>
#include <optional>

#include "core/db.h"

namespace pos {

// Stores a new id (a random UUID, in lower case without braces) inside the caller's transaction
// and returns it.
QString renew_device_id(db::Connection& conn);

// The device id stored on this computer, none when it has none yet.
std::optional<QString> stored_device_id(db::Connection& conn);
// The stored id; a new one is stored, inside the caller's transaction, when there is none.
QString current_device_id(db::Connection& conn);

// The records the service knows by the identity made here.
enum class ServiceTable {
  SalesTransactions,
  CustomerPayments,
  SupplierTransactions,
  PurchaseReceipts,
  WageEmployees,
  WageTransactions,
  ProductionOrders,
  ActivityLog,
};

// Each table of ServiceTable by its name.
const char* service_table_name(ServiceTable table);

// Gives the row just inserted its identity at the service ("device:table:id") in the caller's
// write transaction, the transaction that makes the row, and returns it. Throws db::DbError
// when no row has that id.
QString stamp_service_key(db::Connection& conn, ServiceTable table, qint64 id);

// The INSERT of a new row of `table` that makes its identity at the service in the same
// statement: `columns` lists the other columns ("a, b"), `values` their SQL ("?, 0"). Made once
// by its caller and kept.
struct IdentifiedInsert {
  ServiceTable table;
  QString sql;
  QString unkeyed_sql;  // a row of the id when it has no identity yet
};
IdentifiedInsert identified_insert(ServiceTable table, const QString& columns,
                                   const QString& values);
// Runs it in the caller's write transaction with `params` for the values; returns the new row's
// id.
qint64 insert_identified_row(db::Connection& conn, const IdentifiedInsert& insert,
                             const db::Params& params);

// Gives every row of the table without one the identity it would have had (the device id that
// holds now); the schema's start-up step. Returns how many rows took one.
int backfill_service_keys(db::Connection& conn, ServiceTable table);

}  // namespace pos
