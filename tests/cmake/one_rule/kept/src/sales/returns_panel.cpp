// Labels closed by the helper; a console line names its place in English.
void ReturnsPanel::build(QWidget* card) {
  auto* qty_lbl = new QLabel(colon_label(_("quantity")), card);
  diff_->configure(colon_line(_(QStringLiteral("cash_register_difference_label")), amount));
  print_line(QStringLiteral("Error loading returns: ") + detail);
  show_error(this, _("error"), message);
  std::fprintf(stderr, "%s\n", (name + QStringLiteral(": ") + error).toUtf8().constData());
}
void ReturnsPanel::show_returned(const FoundSale& found) {
  show_warning(owner(), _("warning"), _("already_returned", {isolated_dates(found.last_return_date)}));
}
