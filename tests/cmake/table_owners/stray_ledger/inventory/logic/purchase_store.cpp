// Adds a supplier ledger row from the supplier's name alone; the other columns take their
// defaults.
void f() { run("INSERT INTO supplier_transactions (supplier_name) VALUES (?)"); }
