#pragma once
// One-time repairs of databases synchronised before debts travelled one record per call: the
// old purchase receipts, supplier debt payments and customer payments are set pending once, so
// the pushes replay them in the order they were made; and customers with an opening debt are
// set pending once, so the next upload carries that debt to the other computers.

namespace pos::cloud {

// Each runs on the caller's thread. A flag holding "1" means done; a flag that cannot be read
// skips the run. The re-marking and the flag are one transaction: a failure changes nothing
// and leaves the flag unset. Never throws.
void backfill_supplier_debt_sync_once();
void backfill_customer_debt_sync_once();
void backfill_customer_opening_debts_once();

}  // namespace pos::cloud
