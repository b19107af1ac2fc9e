// Reads the units for two barcodes, in a statement with a line break before WHERE.
void f() {
  run("SELECT unit FROM products\n"
      "WHERE barcode IN (?, ?)");
}
