// Looks up a product's unit by its barcode, without writing.
void f() { run("SELECT unit FROM products WHERE barcode = ?"); }
