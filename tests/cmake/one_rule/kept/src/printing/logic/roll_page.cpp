// Opens the named printer for roll paper as the page is constructed.
RollPage::RollPage(PrinterSystem& printers, const QString& printer_name) {
  dc_ = printers.open_printer(printer_name, platform::Paper::Roll);
}
