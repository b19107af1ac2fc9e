// Shows a found sale's id, formatted total and date, the date passed without formatting.
void ReturnsPanel::show_found(const FoundSale& found) {
  set_info(_("invoice_found", {found.id, format_amount(found.total_amount), found.date}),
           kInfoColor);
}
