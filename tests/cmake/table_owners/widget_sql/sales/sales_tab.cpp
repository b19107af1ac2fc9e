// Reads a sale by its id, in a statement with a line break before FROM.
void f() { run("SELECT id\n"
              "FROM sales_transactions WHERE id = ?"); }
