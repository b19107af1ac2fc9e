#pragma once
// The pulls of remote changes: each brings one kind of record made away from this computer into
// the local tables. Unsent local changes win: a row waiting to be uploaded is neither
// overwritten nor deleted, and a record whose local deletion waits to reach the cloud is not
// brought back. Each pull catches its own failures.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "cloud/pulls/customers_answer.h"
#include "cloud/pulls/pull_frame.h"
#include "cloud/request_context.h"
#include "core/json.h"

namespace pos::cloud::pulls {

// The appliers: the decoded answer in, the sync-log lines of the counts out.
LogLines apply_products(PullWriter& w, const json::Value& answer);
// Whether a product's only change waiting for the upload is a stock move.
bool stock_moves_pending(db::Connection& conn);
// The same answer applied only to those products, which take the service's other fields and
// keep their stock; no sync-log line, the full products pull reports.
LogLines apply_products_under_stock_moves(PullWriter& w, const json::Value& answer);
LogLines apply_activity_log(PullWriter& w, const json::Value& answer);
LogLines apply_suppliers(PullWriter& w, const json::Value& answer);
LogLines apply_supplier_transactions(PullWriter& w, const json::Value& answer);
// A sale whose figures no sale may hold (sales::figures_fault) is refused whole: the sale here
// keeps its values, and a sync-log line names it.
LogLines apply_sales_and_payments(PullWriter& w, const json::Value& answer);
// The same before the upload (settle_sale_resends), which leaves the lines naming refused sales
// to the cycle's own sales pull after it.
LogLines apply_sales_before_upload(PullWriter& w, const json::Value& answer);
LogLines apply_customer_debts(PullWriter& w, const json::Value& answer);
// Whether a sale or payment of a customer the service knows waits to go up, hers here or, once
// deleted here, one that goes up under what her deletion keeps.
bool customer_records_pending(db::Connection& conn);
// The same answer applied to the names and details of the customers linked here by their ids,
// save those with an edit of their own waiting, the renames taken as one set; and a customer
// gone elsewhere whose sale or payment here waits goes up again with it. Nothing else; its only
// sync-log lines are those of the customers it made one, the full pull telling what it refuses.
LogLines apply_customer_renames(PullWriter& w, const json::Value& answer);
// What the service's answer to a bulk upload (service_answer) says of the customers, read once
// for the write that takes it.
struct UploadedCustomers {
  // A customer item the answer names ("customers": [{"id", "remote_id"}]), by its id here.
  struct Taken {
    qint64 id = 0;
    std::optional<QString> remote;  // the service's id; none when it is none the service gives
  };
  // In the answer's order; an entry without a whole id here, or without the service's, is left
  // out. Empty when the answer holds no such list.
  std::vector<Taken> taken;
  // The ids of the customers' deletions the service kept ("kept_customers"); none when the answer
  // holds no such list.
  std::optional<QSet<QString>> kept;
};
UploadedCustomers read_upload_answer(const json::Value& answer);
// After an accepted bulk upload, in one write transaction: the service's id of each customer item
// the upload carried, as the answer names it, stored on the row at once. Where the service took
// two rows here as one customer they become one row, their sales and payments under the name it
// holds; a built-in customer is never merged, and an id that is none the service gives is never
// stored. An answer without that list changes nothing: the customers pull links those rows by
// name. The sync-log lines of the rows made one and of what it refused, for the caller to write
// once the transaction has committed.
LogLines take_uploaded_customer_ids(db::Connection& conn, const UploadedCustomers& answer,
                                    const SyncPayload& payload);
// After an accepted bulk upload, in one write transaction, before its marks: each customer's
// deletion the upload carried that the service kept, because her debt there was not the one
// shown here, is kept here too, no longer sent, until the customers pull takes her back as the
// row she was. An answer without that list keeps every one for that pull to tell: one it lists
// was kept, one it does not was deleted. A deletion the service took is remembered by her service
// id: another computer that still held her may bring her back under it, and the customers pull
// then takes her back as the row she was too.
void keep_kept_customers(db::Connection& conn, const UploadedCustomers& answer,
                         const SyncPayload& payload);

// After an accepted bulk upload, inside its write: each customer deleted here before the service
// knew her whose item the upload carried is one it holds now. Her deletion keeps the id the answer
// gives her, by which her payments here go up before it and by which it goes, and her item goes
// no more; an answer that names none leaves her known by her name.
void take_introduced_customer_ids(db::Connection& conn, const UploadedCustomers& answer,
                                  const SyncPayload& payload);

// A customers row as the halves of a split customer name it.
struct CustomerRow {
  qint64 id = 0;
  QString name;
};
// The rows an upload marked sent before the service's id for each was stored (an answer whose
// ids were never kept leaves them so): the service took each as a customer it holds.
std::vector<CustomerRow> rows_sent_without_id(db::Connection& conn);
// Such a row `half` made one with the customer linked here as `into`, whom the service took it
// as: the payments, debts and sales of both on `into`, under her name, as the customers pull
// heals a half under the name of a rename. False, and nothing changed, when either row is gone
// or is no such row.
bool heal_split_half(db::Connection& conn, qint64 half, qint64 into);

LogLines apply_expenses(PullWriter& w, const json::Value& answer);
LogLines apply_production_orders(PullWriter& w, const json::Value& answer);
LogLines apply_wage_employees(PullWriter& w, const json::Value& answer);
LogLines apply_wage_transactions(PullWriter& w, const json::Value& answer);

// The lines of a sale as the stored line text ("name#qty#price#total#barcode | ..."); nullopt
// when the value holds no line object. BadRecord for a line whose quantity, price or total, given
// or worked out, is a number no amount holds: its sale is refused, so that no deletion of it
// puts such a quantity back in stock.
std::optional<QString> _items_detail_to_pipe_text(const json::Value* items);

void pull_products_from_cloud(const RequestContext& context);
// Before the upload: the products whose only pending change is a stock move take the service's
// other fields, so the upload carries them as the service holds them and never undoes an edit
// made elsewhere. No request when no such product waits.
void pull_products_under_stock_moves(const RequestContext& context);
void pull_activity_log_from_cloud(const RequestContext& context);
void pull_suppliers_from_server(const RequestContext& context);
void pull_supplier_transactions_from_cloud(const RequestContext& context);
void pull_sales_and_payments_from_cloud(const RequestContext& context);
void sync_customer_debts_from_cloud(const RequestContext& context);
// Before the pushes and the upload: the service knows a customer's sales and payments by the
// customer's name, so a rename made elsewhere is taken first and they go up under the new name.
// The answer is kept for the cycle's customers pull, which fetches the list again only once it
// no longer holds. No request when no sale or payment of a customer the service knows waits.
void take_customer_renames(const RequestContext& context, CustomersAnswer& kept);
// After it, before the upload: this computer's own sales that a rename taken from the service
// sends again go only where the service's sales list still holds them, so the sales pull runs
// first and removes those deleted elsewhere. No request when no such sale waits.
void settle_sale_resends(const RequestContext& context);
void pull_expenses_from_cloud(const RequestContext& context);
void pull_production_orders_from_cloud(const RequestContext& context);
void pull_wage_employees_from_cloud(const RequestContext& context);
void pull_wage_transactions_from_cloud(const RequestContext& context);

// The ten pulls in the order the sync cycle runs them, the customers' from the list kept
// before the upload while it holds; stops early when the manager stops.
void run_all_pulls(const RequestContext& context, const CustomersAnswer* kept = nullptr);
// What those ten ask for and how long each waits for its answer, in the same order: the one
// table every pull above reads.
std::vector<PullSpec> cycle_pull_specs();

}  // namespace pos::cloud::pulls
