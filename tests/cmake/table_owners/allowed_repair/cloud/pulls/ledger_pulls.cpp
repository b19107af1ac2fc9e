// Replaces a customer's debt with a bound value, finding the row by id.
void f() { run("UPDATE customers SET debt = ? WHERE id = ?"); }
