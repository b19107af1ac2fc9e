#pragma once
// A record the cloud may hold was removed here: the mark tells the sync to delete it there and
// keeps the next pull from bringing it back. Written inside the removal's transaction.

#include <QString>
#include <array>

#include "core/db.h"

namespace pos {

void write_tombstone(db::Connection& conn, const QString& table_name, const QString& remote_id);

// A column of a customers row that the upload carries of her, and the member it goes as.
struct CustomerItemColumn {
  const char* column;
  const char* member;
};
// Those columns, in the upload's order.
inline constexpr std::array<CustomerItemColumn, 16> kCustomerItem{{
    {"id", "id"},
    {"name", "name"},
    {"phone", "phone"},
    {"debt", "debt"},
    {"credit_limit", "credit_limit"},
    {"allow_credit", "allow_credit"},
    {"debt_status", "debt_status"},
    {"price_type", "default_price_type"},
    {"loyalty_points", "loyalty_points"},
    {"notes", "notes"},
    {"commercial_register_no", "commercial_register_no"},
    {"tax_id_no", "tax_id_no"},
    {"statistical_id_no", "statistical_id_no"},
    {"address", "address"},
    {"email", "email"},
    {"opening_debt", "opening_debt"},
}};
// Their names joined by ", ", for a statement's column list.
QString customer_item_columns();

// A customer's removal, by her service id (else her name), with her name, her row's id here and
// the debt this computer showed for her: another computer may have recorded a sale or payment of
// hers that this one never saw, and the service deletes her only at that debt. One it keeps comes
// back here as that row. Her payments here not yet sent go up before it, under the name the
// service holds her under, hers when she had no change waiting (else the service's list gives
// it). A customer the service never knew whose sale or payment here waits to go up keeps her row
// as it stood (the columns above, and whether she goes up again as brought back), for the upload
// to make her there first: her records there then have an owner. Before the row goes, inside the
// removal's transaction.
void write_customer_tombstone(db::Connection& conn, const QString& remote_id, const QString& name,
                              qint64 customer_id, double debt_seen);

}  // namespace pos
