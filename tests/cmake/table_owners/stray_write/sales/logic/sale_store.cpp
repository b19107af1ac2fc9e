// Sets the stock to zero for the bound barcode, whatever it held before.
void f() { run("UPDATE products SET stock = 0 WHERE barcode = ?"); }
