// Adds to the debt inside the statement, so the stored value need not be read first.
void f() { run("UPDATE customers SET debt = debt + ? WHERE name = ?"); }
