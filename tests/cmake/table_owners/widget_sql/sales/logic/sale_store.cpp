// Reads the id of every sale, as the statement has no condition.
void f() { run("SELECT id FROM sales_transactions"); }
