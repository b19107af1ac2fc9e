#pragma once
// The sales rows the cloud service holds: linked to the service's id, inserted from another
// device, or removed once deleted there. A sale waiting to be uploaded is never removed.

#include <QString>
#include <QVariant>

#include "core/db.h"

namespace pos::sales {

// A sale made on another device, its values as the service sent them (null where it sent
// none).
struct RemoteSaleRow {
  QVariant customer_name;
  QVariant total_amount;
  QVariant paid_amount;
  QVariant remaining_debt;
  QVariant payment_method;
  QVariant items_detail;
  QVariant date;
  QVariant due_date;
  QVariant remote_id;
};

// Ties sale `id` to the service's id; with `only_unlinked`, only while it has none. True when
// the row changed.
bool link_remote_sale(db::Connection& conn, qint64 id, const QVariant& remote_id,
                      bool only_unlinked);

// A synced sale takes the customer the service now names it under, as after the service moved
// it to a customer renamed here. Only a customer here of that name takes it: a rename not yet
// taken here carries the sale along when the customers pull takes it. A sale waiting to go up
// keeps its name, and so does one whose customer here waits with an edit of its own, which the
// service takes at its upload. Never onto a built-in or walk-in name, which a customer's sale
// is not. True when the row changed.
bool follow_remote_customer(db::Connection& conn, qint64 id, const QString& customer_name);

// Inserts the row synced; employee, shift and device stay null, so the drawer's expected cash
// counts only this till's own sales. Its stock and debt effects were taken where it was made.
void insert_remote_sale(db::Connection& conn, const RemoteSaleRow& row);

// Deletes sale `id` when it is synced; false when it is gone or waits to be uploaded.
bool delete_synced_sale(db::Connection& conn, qint64 id);

}  // namespace pos::sales
