// Adds a product row from its barcode alone; the other columns take their defaults.
void f() { run("INSERT INTO products (barcode) VALUES (?)"); }
