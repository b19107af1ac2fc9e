/*
 * Runs the pulls of remote changes from one static table that pairs each request's spec with the
 * function applying its answer. The named pull functions pick a row by its position, and
 * run_all_pulls walks the rows in order. Three further functions serve the time before the upload:
 * each first asks the local database whether anything pending needs it, then works on a copy of a
 * table spec with some reporting turned off. The customers answer fetched early can be handed to
 * run_all_pulls, which then applies it instead of fetching again.
 */
#include "cloud/pulls/pulls.h"
#include "sales/logic/remote_sales.h"

namespace pos::cloud::pulls {

namespace {

struct Entry {
  PullSpec spec;
  LogLines (*apply)(PullWriter&, const json::Value&);
};

// In the order the sync cycle runs them.
const std::vector<Entry>& entries() {
  // Positions matter: the wrappers below and kSales and kCustomers index this list by number, so a
  // row inserted or moved means renumbering them. Wage employees come before wage transactions
  // because an entry whose employee is not held here is skipped.
  static const std::vector<Entry> all{
      {{"/products", 180, false, "Error pulling products: ", "products", true}, apply_products},
      {{"/activity_log", 120, false, "Error pulling activity logs: ", "activity_log"},
       apply_activity_log},
      {{"/suppliers", 20, false, "Error pulling suppliers: ", "suppliers"}, apply_suppliers},
      {{"/suppliers/history/all", 120, true,
        "Error pulling supplier transactions: ", "supplier_transactions"},
       apply_supplier_transactions},
      {{"/customers/history/all", 120, true,
        "Error pulling sales/payments: ", "sales_transactions"},
       apply_sales_and_payments},
      {{"/customers", 60, true, "Error syncing customer debts: ", "customers"},
       apply_customer_debts},
      {{"/expenses", 120, true, "Error pulling expenses: ", "expenses"}, apply_expenses},
      {{"/production-orders", 120, true, "Error pulling production orders: ", "production_orders"},
       apply_production_orders},
      {{"/wage-employees", 60, true, "Error pulling wage employees: ", "wage_employees"},
       apply_wage_employees},
      {{"/wage-employees/history/all", 60, true,
        "Error pulling wage transactions: ", "wage_transactions"},
       apply_wage_transactions},
  };
  return all;
}

// The sales and customers pulls, which a cycle may run before its upload.
constexpr int kSales = 4;
constexpr int kCustomers = 5;

void run(const RequestContext& context, int i) {
  const Entry& e = entries().at(size_t(i));
  run_pull(context, e.spec, e.apply);
}

}  // namespace

void pull_products_from_cloud(const RequestContext& c) { run(c, 0); }
void pull_products_under_stock_moves(const RequestContext& c) {
  {
    // The inner block ends this connection's scope before the pull starts its request.
    auto conn = connect_db();
    if (!stock_moves_pending(conn)) return;
  }
  // Its start, failures and refusals stay out of the sync log: the full products pull tells them.
  PullSpec quiet = entries().front().spec;
  // The spec is a copy, so the full products pull still reports as the table says.
  quiet.reports_in_sync_log = false;
  quiet.tells_refusals = false;
  run_pull(c, quiet, apply_products_under_stock_moves);
}
void pull_activity_log_from_cloud(const RequestContext& c) { run(c, 1); }
void pull_suppliers_from_server(const RequestContext& c) { run(c, 2); }
void pull_supplier_transactions_from_cloud(const RequestContext& c) { run(c, 3); }
void pull_sales_and_payments_from_cloud(const RequestContext& c) { run(c, kSales); }
void sync_customer_debts_from_cloud(const RequestContext& c) { run(c, kCustomers); }
void take_customer_renames(const RequestContext& c, CustomersAnswer& kept) {
  QString sends_waiting;
  {
    auto conn = connect_db();
    if (!customer_records_pending(conn)) return;
    sends_waiting = CustomersAnswer::sends_waiting(conn);
  }
  // Its failures and refusals are the customers pull's.
  PullSpec spec = entries().at(kCustomers).spec;
  spec.tells_refusals = false;
  std::optional<json::Value> answer = fetch_pull(c, spec);
  // The answer is kept only when it was both fetched and applied, and it is moved away only after
  // apply_pull has read it. The waiting sends were noted before the request went out.
  if (answer && apply_pull(c, spec, apply_customer_renames, *answer))
    kept.keep(std::move(*answer), std::move(sends_waiting));
}
void settle_sale_resends(const RequestContext& c) {
  {
    auto conn = connect_db();
    if (!sales::rename_resends_waiting(conn)) return;
  }
  // Its refusals are the sales pull's after the upload.
  PullSpec spec = entries().at(kSales).spec;
  spec.tells_refusals = false;
  run_pull(c, spec, apply_sales_before_upload);
}
void pull_expenses_from_cloud(const RequestContext& c) { run(c, 6); }
void pull_production_orders_from_cloud(const RequestContext& c) { run(c, 7); }
void pull_wage_employees_from_cloud(const RequestContext& c) { run(c, 8); }
void pull_wage_transactions_from_cloud(const RequestContext& c) { run(c, 9); }

std::vector<PullSpec> cycle_pull_specs() {
  std::vector<PullSpec> specs;
  for (const Entry& e : entries()) specs.push_back(e.spec);
  return specs;
}

void run_all_pulls(const RequestContext& context, const CustomersAnswer* kept) {
  for (int i = 0; i < int(entries().size()); ++i) {
    if (context.stopped()) return;
    // Only row 5 can reuse an answer. When still_holding gives null, control falls through to run,
    // which fetches the list afresh.
    if (i == kCustomers && kept) {
      const json::Value* answer = nullptr;
      {
        auto conn = connect_db();
        answer = kept->still_holding(conn);
      }
      if (answer) {
        const Entry& e = entries().at(size_t(i));
        // The table's own spec is used here, so refusals left untold by take_customer_renames are
        // told now, and apply_customer_debts does the full work on the same answer.
        apply_pull(context, e.spec, e.apply, *answer);
        continue;
      }
    }
    run(context, i);
  }
}

}  // namespace pos::cloud::pulls
