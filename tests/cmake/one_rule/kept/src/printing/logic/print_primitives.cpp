// Provides printing helpers: values such as money are fenced so surrounding text does not reorder
// them, and a page is opened for A4 paper.
QString money(double value) { return isolated(format_currency(value)); }
A4Page _create_a4_dc(PrinterSystem& printers, const QString& printer_name) {
  A4Page page;
  page.dc = printers.open_printer(printer_name, platform::Paper::A4);
  return page;
}
QString isolated(const QString& value) { return fenced(value); }
