// Hands the button's document and the system printers to print_receipt.
void ReprintButton::print() {
  printing::print_receipt(document(), platform::system_printers());
}
