// Opens the configured printer and draws the daily report on the surface it gets back.
void print_daily_report(const DailyReport& report, PrinterSystem& printers) {
  auto dc = printers.open_printer(configured_printer(printers, {}), platform::Paper::Roll);
  draw_a4_report(*dc, report);
}
