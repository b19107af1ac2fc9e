// Reads a product's name and unit by barcode and writes nothing.
void f() { run("SELECT name, unit FROM products WHERE barcode = ?"); }
