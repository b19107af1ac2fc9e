// Joins sales to products to read the unit, and writes to neither table.
void f() { run("SELECT p.unit FROM sales_transactions s JOIN products p ON p.barcode = s.id"); }
