#pragma once
// The sales rows the cloud service holds: linked to the service's id, inserted from another
// device, or removed once deleted there. A sale waiting to be uploaded is never removed.

#include <QString>
#include <QVariant>
#include <optional>

#include "core/db.h"
#include "sales/logic/sale_figures.h"

namespace pos::sales {

// is_synced of this computer's own sale after a rename taken from the service: it goes up again
// under the new name only once the service's sales list shows it still there under another one.
// Until the sales pull has looked, it counts as synced: one deleted elsewhere meanwhile is
// removed, never sent again.
constexpr int kResendOnceListed = 2;
// A sale with no edit waiting here: synced, or waiting only for that look.
inline const QString kSyncedSale = QStringLiteral("is_synced IN (1, 2)");
// The columns a linked sale's figures are read with, in the order take_service_figures reads.
inline constexpr const char* kFigureColumns =
    "total_amount, paid_amount, remaining_debt, items_detail, payment_method, due_date";

// The ids of a sale at the service. The service gives each sale made on another computer or
// the phone an id of its own, by which it knows it whichever computer names it; to the computer
// that uploaded a sale it gives that sale back under an id made of its local id ("st_" and the
// number), and knows it by its `service_key`. These functions alone make and read that form.

// Whether a sale's `remote_id` is an id the service gave it; none and an own upload's are not.
bool is_service_sale_id(const QString& remote_id);
// Whether the id has the form of an own upload's, its rest a number or not.
bool is_own_upload_id(const QString& remote_id);
// The id under which the service gives back this computer's upload of sale `id`.
QString own_upload_id(qint64 id);
// The sale here that an own upload's id names; nullopt for any other id, and for one of that
// form whose rest is no number, which names no sale.
std::optional<qint64> sale_of_own_upload_id(const QString& remote_id);
// A condition of SQL, true where `column` holds no id the service gave: NULL, empty or an own
// upload's, as is_service_sale_id tells it.
QString holds_no_service_sale_id(const QString& column);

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
// taken here carries the sale along when the customers pull takes it. With `left_its_customer`
// (the service still files other records under the sale's name here, so it did not rename that
// customer: the sale left her there, as the earlier sales of a customer deleted elsewhere stay
// under her last name) it takes a name no customer here holds too. A sale waiting to go up
// keeps its name, and so does one whose customer here waits with an edit of its own, which the
// service takes at its upload. Never onto a built-in or walk-in name, which a customer's sale
// is not. True when the row changed.
bool follow_remote_customer(db::Connection& conn, qint64 id, const QString& customer_name,
                            bool left_its_customer = false);

// Inserts the row synced; employee, shift and device stay null, so the drawer's expected cash
// counts only this till's own sales. Its stock and debt effects were taken where it was made.
void insert_remote_sale(db::Connection& conn, const RemoteSaleRow& row);

// Deletes sale `id` when it is synced; false when it is gone or waits to be uploaded.
bool delete_synced_sale(db::Connection& conn, qint64 id);

// A linked sale with no edit waiting here takes the figures and lines the service holds, as
// another computer or the phone corrected them; `stored` is its row, read with kFigureColumns
// from column `first`. Writes only where a value differs. True when the row changed.
bool take_service_figures(db::Connection& conn, qint64 id, const db::Row& stored, int first,
                          const SaleFigures& figures);
// The amounts of a row read with kFigureColumns from column `first`, for figures_fault.
StoredAmounts stored_amounts(const db::Row& stored, int first);

// Own sale `id`, waiting for the look at the service's list after a rename, is listed there
// under `listed_name`: under another name it goes up again, under its own it is synced.
void settle_rename_resend(db::Connection& conn, qint64 id, const QVariant& listed_name);

// Whether an own sale waits for that look.
bool rename_resends_waiting(db::Connection& conn);
// After the look: a sale still waiting for it was not listed, and stays as sent.
void end_rename_resends(db::Connection& conn);

}  // namespace pos::sales
